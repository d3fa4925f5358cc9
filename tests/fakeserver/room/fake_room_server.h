// The room side of the fake community server: one TCP room server on a
// loopback address that takes several clients into its rooms. It answers
// the enter sequence (with a scripted result per room), keeps the members
// of every room, tells the others who came and went, relays chat lines to
// the other members and answers keep-alives. Tests can drop connections,
// stall the server and send it any bytes to pass on.
#pragma once

#include "room_wire.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace fake {

// Message ids the fake reads or writes.
enum : int32_t {
    kRoomJoin = 0x2000,
    kRoomLeave = 0x2001,
    kRoomKeepAlive = 0x2002,
    kRoomChat = 0x2003,
    kRoomAfterEnter = 0x2008,
    kRoomLogin = 0x200B,
    kRoomQuit = 0x200C,
    kRoomNotify = 0x200E,
    kRoomFindUser = 0x2016,
    kRoomJoinNames = 0x2018,
    kRoomState = 0x1FFD,
    kRoomRequest1FFF = 0x1FFF,
};

// Enter results of a login reply.
constexpr int32_t kRoomFull = 4100;
constexpr int32_t kRoomPasswordRequired = 4103;
constexpr int32_t kRoomKickedRecently = 4113;
constexpr int32_t kRoomBlackList = 4118;
constexpr int32_t kRoomTicketRequired = 4122;
constexpr int32_t kRoomIpBanned = -1009;
constexpr int32_t kRoomIpBannedToo = -1010;

struct RoomReceived {
    int connection = 0;    // 1 for the first connection accepted, and so on
    int32_t userId = 0;    // of the join on that connection; 0 before it
    uint64_t atMs = 0;     // since the server started
    RoomFrame frame;
};

class FakeRoomServer {
public:
    struct Options {
        std::string host = "127.0.0.1"; // must be inside 127.0.0.0/8
        uint16_t port = 0;              // 0: the system picks
    };

    FakeRoomServer();
    explicit FakeRoomServer(Options options);
    ~FakeRoomServer();
    FakeRoomServer(const FakeRoomServer&) = delete;
    FakeRoomServer& operator=(const FakeRoomServer&) = delete;

    bool Start(std::string* error = nullptr);
    void Stop();

    uint32_t address() const { return m_address; } // network order
    uint16_t port() const { return m_port; }

    // The result word of the login reply for a room; 0 (the default) lets users in.
    void SetEnterResult(int32_t roomId, int32_t result);
    // Locks a room: an entry whose login record's 64-byte password field
    // (byte 8 of the login body) is not the text, zero-padded, gets 4103.
    void SetRoomPassword(int32_t roomId, const std::string& passwordField);
    // Closes every connection, or the ones of one user; their users leave their rooms.
    void DropConnections();
    void DropUser(int32_t userId);
    // A stalled server neither reads nor answers; connections stay open.
    void SetStalled(bool stalled);
    // Sends bytes as they are to every connection of the user.
    bool SendToUser(int32_t userId, const std::string& bytes);
    // Items to add to the next keep-alive reply to the user.
    void QueueKeepAliveItems(int32_t userId, const std::string& items);

    std::vector<RoomReceived> Received() const;
    std::vector<RoomReceived> ReceivedOf(int32_t id) const;
    size_t CountOf(int32_t id) const;
    bool WaitFor(int32_t id, size_t count, int timeoutMs = 5000) const;
    std::vector<int32_t> Members(int32_t roomId) const;
    bool WaitMembers(int32_t roomId, size_t count, int timeoutMs = 5000) const;
    int Connections() const { return m_accepted; }

private:
    struct Connection {
        int fd = -1;
        int index = 0;
        std::string in;
        WireUser user;
        bool joined = false;
        int32_t roomId = 0; // 0: not in a room
        std::string keepAliveItems;
    };

    void Loop();
    void Accept();
    // False when the connection is to be closed.
    bool Read(Connection& c);
    void Handle(Connection& c, const RoomFrame& frame);
    void HandleLogin(Connection& c, const RoomFrame& frame);
    void HandleChat(Connection& c, const RoomFrame& frame);
    void HandleFindUser(Connection& c, const RoomFrame& frame);
    // Takes the connection's user out of its room and tells the others.
    void LeaveRoom(Connection& c);
    void SendTo(const Connection& c, const std::string& bytes);
    void SendToOthers(const Connection& c, const std::string& bytes);
    void Close(Connection& c);
    uint64_t NowMs() const;

    Options m_options;
    uint32_t m_address = 0;
    uint16_t m_port = 0;
    int m_listen = -1;
    std::atomic<bool> m_stopping{false};
    std::atomic<bool> m_stalled{false};
    std::atomic<int> m_accepted{0};
    std::thread m_thread;
    uint64_t m_startMs = 0;

    mutable std::mutex m_lock;
    mutable std::condition_variable m_changed;
    std::vector<Connection> m_connections;
    std::map<int32_t, int32_t> m_enterResults;
    std::map<int32_t, std::string> m_passwords; // 64 bytes each
    std::vector<RoomReceived> m_received;
    bool m_dropRequested = false;
    int32_t m_dropUser = 0; // 0: every connection
};

} // namespace fake
