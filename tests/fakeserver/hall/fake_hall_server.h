// The hall side of the fake community server: the login server (UDP and
// its TCP fallback), the service server, the channel keep-alive and the
// channel server, all on one loopback address. It answers the client login,
// the account login, the refresh and the periodic polls from scripted
// accounts, and can be told to stay silent or send garbage.
#pragma once

#include "hall_stream_server.h"
#include "hall_wire.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace fake {

struct FakeAccount {
    int32_t accountId = 0; // for a login by id; 0: by name only
    std::string name;
    std::string password;
    int32_t userId = 0;
    std::string nick;
    std::string token = "token";
    std::string avatar;
    int32_t roleWord = 0;
    int32_t money = 0;
    int32_t dotMoney = 0;    // tag 16
    int32_t lockedMoney = 0; // tag 17
    int32_t coins = 0;
    int32_t experience = 0;
    std::string sign = "sign";
    int32_t infoValid = 1; // tag 66
};

// Results the fake gives in word 3 of a failed account login, as the
// community's servers do.
constexpr int32_t kNoSuchAccount = -1004;
constexpr int32_t kWrongPassword = -1005;

// What the fake does with a request.
enum class Behaviour {
    Answer,
    Silent,
    Garbage,           // random bytes
    WrongLength,       // a reply whose word 0 is not its length
    StrayFirst,        // a reply from another port first (with result 99), then the answer
    OtherCommandFirst, // a reply to another command first, then the answer
};

struct ClientLoginScript {
    int32_t serverVersion = -1; // -1: echo the client's version
    int32_t loginFlags = 0;     // tag 28
    int32_t outdatedFlags = -1; // tag 28 to a client whose version is not serverVersion; -1: loginFlags
    int32_t listValue = 1;      // tag 43
    int32_t loginValue = 0;     // tag 48
    uint32_t diyWordSum = 0;     // tag 24
    uint32_t updaterWordSum = 0; // tag 25
    uint32_t streamWordSum = 0;  // tag 26
    std::string text42 = "欢迎";
    std::string text44;
    std::vector<std::pair<int32_t, std::string>> partnerSites = {{1, "测试站"}};
};

struct ReceivedRequest {
    bool tcp = false;
    uint16_t port = 0; // the fake's port it arrived on
    HallMessage message;
};

class FakeHallServer {
public:
    struct Options {
        std::string host = "127.0.0.1"; // must be inside 127.0.0.0/8
        uint16_t loginUdpPort = 0;      // 0: the system picks
        uint16_t loginTcpPort = 0;
        uint16_t serviceUdpPort = 0;
        uint16_t keepAlivePort = 0;
        uint16_t channelPort = 0;
        uint16_t streamPort = 0;            // TCP: room list, events, packages, account
        uint16_t serviceConnectionPort = 0; // TCP: the service connection
    };
    // The reply to a UDP request, in place of the fake's own; empty for none.
    using ReplyScript = std::function<std::string(const HallMessage& request)>;

    FakeHallServer();
    explicit FakeHallServer(Options options);
    ~FakeHallServer();
    FakeHallServer(const FakeHallServer&) = delete;
    FakeHallServer& operator=(const FakeHallServer&) = delete;

    bool Start(std::string* error = nullptr);
    void Stop();

    uint32_t address() const { return m_address; } // network order
    uint16_t loginUdpPort() const { return m_ports[0]; }
    uint16_t loginTcpPort() const { return m_ports[1]; }
    uint16_t serviceUdpPort() const { return m_ports[2]; }
    uint16_t keepAlivePort() const { return m_ports[3]; }
    uint16_t channelPort() const { return m_ports[4]; }
    uint16_t streamPort() const { return m_streams.streamPort(); }
    uint16_t serviceConnectionPort() const { return m_streams.servicePort(); }
    // The TCP streams and the service connection, to script them.
    // Rooms the text query (8454) knows besides the listed ones.
    void SetTextQueryRooms(std::vector<FakeRoom> rooms);
    // The room server the room-server query (8453) names for a room whose
    // server failed: the answer is {int32 port, int32 room id, uint32 address
    // in network order} with word 3 set. Without one (address 0, the
    // default), and for room 0, word 3 is zero and the body empty.
    void SetSecondRoomServer(uint32_t address, uint16_t port);
    // The JSON object the activity query (8457) answers with; empty: no body.
    void SetActivityJson(std::string json);
    HallStreamServer& streams() { return m_streams; }

    void AddAccount(const FakeAccount& account);
    void SetBehaviour(int32_t command, Behaviour behaviour, bool tcp = false);
    void SetClientLogin(const ClientLoginScript& script);
    // Words 5 and 6 of the status poll reply (word 7 is the room list's version).
    void SetStatusValues(int32_t word5, int32_t word6);
    void ScriptReply(int32_t command, ReplyScript script);

    std::vector<ReceivedRequest> Requests() const;
    size_t CountOf(int32_t command, bool tcp = false) const;
    bool WaitFor(int32_t command, size_t count, int timeoutMs = 5000, bool tcp = false) const;

private:
    void UdpLoop(int index);
    void TcpLoop();
    void Record(bool tcp, uint16_t port, const HallMessage& message);
    Behaviour BehaviourFor(int32_t command, bool tcp) const;
    // The answer to a request; empty for none.
    std::string Answer(const HallMessage& request);
    std::string AnswerClientLogin(const HallMessage& request);
    std::string AnswerTextQuery(const HallMessage& request);
    std::string AnswerRoomServerQuery(const HallMessage& request);
    std::vector<FakeRoom> m_textQueryRooms;
    uint32_t m_secondRoomAddress = 0;
    uint16_t m_secondRoomPort = 0;
    std::string m_activityJson;
    std::string AnswerAccountLogin(const HallMessage& request);
    std::string AnswerRefresh(const HallMessage& request);
    std::string AccountTags(const FakeAccount& account, bool refreshOnly) const;
    // What goes back for one request, as its behaviour says; a stray reply
    // leaves from the fake's other socket.
    struct Outgoing {
        bool stray;
        std::string bytes;
    };
    std::vector<Outgoing> Replies(const HallMessage& request, bool tcp);

    Options m_options;
    uint32_t m_address = 0;
    int m_udp[5] = {-1, -1, -1, -1, -1}; // login, (tcp slot unused), service, keep-alive, channel
    int m_tcpListen = -1;
    int m_straySocket = -1;
    uint16_t m_ports[5] = {};
    std::atomic<bool> m_stopping{false};
    std::vector<std::thread> m_threads;

    mutable std::mutex m_lock;
    mutable std::condition_variable m_changed;
    std::vector<FakeAccount> m_accounts;
    std::map<std::pair<int32_t, bool>, Behaviour> m_behaviours;
    std::map<int32_t, ReplyScript> m_scripts;
    ClientLoginScript m_clientLogin;
    int32_t m_status5 = 0;
    int32_t m_status6 = 0;
    std::vector<ReceivedRequest> m_requests;
    uint32_t m_garbageSeed = 12345;
    HallStreamServer m_streams;
};

} // namespace fake
