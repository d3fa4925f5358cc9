// The room session over the TCP client: the client's network thread hands
// it connection events, frames and idle ticks, and it sends through the
// client. Nothing here reads or writes the protocol.
#pragma once

#include "room_session.h"
#include "tcp_client.h"

#include <memory>
#include <mutex>

class CRoomSessionSocket final : public CTcpClient, private IRoomTransport {
public:
    explicit CRoomSessionSocket(const QuilletSettings& settings);
    ~CRoomSessionSocket() override;

    CRoomSession& Session() { return m_session; }

    // Closes the session and stops the network thread, which is woken and
    // joined. A thread that does not come back from a sink call in time is
    // left to finish it: the session is freed when it does.
    static void Destroy(CRoomSessionSocket* socket);

private:
    // Whether the network thread is inside the session, shared so that a
    // thread left behind by Destroy can still look.
    struct Life {
        std::mutex lock;
        int inside = 0;
        bool orphaned = false;
    };
    class Inside;

    BOOL Connect(DWORD address, int port) override;
    BOOL Send(const BYTE* bytes, int length, LONG id) override;
    void Redirect(DWORD address, int port) override;
    void Disconnect() override;

    void OnReceive(const BYTE* frame, int length, LONG id) override;
    void OnIdle() override;

    std::shared_ptr<Life> m_life = std::make_shared<Life>();
    CRoomSession m_session;
};
