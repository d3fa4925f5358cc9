// The room session over the TCP client: the client's network thread hands
// it connection events, frames and idle ticks, and it sends through the
// client. Nothing here reads or writes the protocol.
#pragma once

#include "room_session.h"
#include "tcp_client.h"

class CRoomSessionSocket final : private IRoomTransport {
public:
    explicit CRoomSessionSocket(const QuilletSettings& settings);
    ~CRoomSessionSocket();

    CRoomSession& Session() { return m_session; }
    CTcpClient& Client() { return m_client; }

    // Closes the session and stops the network thread, waiting for a sink
    // call under way: once it returns, no sink call runs and none starts.
    static void Destroy(CRoomSessionSocket* socket);

private:
    BOOL Connect(DWORD address, int port) override;
    BOOL Send(const BYTE* bytes, int length, LONG id) override;
    void Redirect(DWORD address, int port) override;
    void Disconnect() override;

    static void OnReceive(void* context, const BYTE* frame, int length, LONG id);
    static void OnIdle(void* context);

    CRoomSession m_session;
    // Last, so it stops before the session it calls goes away.
    CTcpClient m_client{TcpClientForm::Room};
};
