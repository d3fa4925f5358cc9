/*
 * Answers hall requests on four UDP sockets and one TCP listener, each served by its own thread,
 * next to the streams held in m_streams. A loop decodes a request, Replies applies the behaviour
 * set for its command, and Answer builds the message from a test's script or the built-in reply.
 * The request is then recorded and the answer sent. Tests change accounts, scripts and behaviours
 * and read the record while the threads run, so that state is guarded by m_lock. Start binds
 * everything before launching threads; Stop joins them before closing sockets.
 */
#include "fake_hall_server.h"
#include "loopback_address.h"

#include <arpa/inet.h>
#include <chrono>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace fake {

namespace {

// Command numbers, carried in word 1 of a message at byte offset 4. Answer switches on them
// together with several it spells as plain numbers.
enum : int32_t {
    kKeepAlive = 2000,
    kQueryValue = 8191,
    kClientLogin = 8192,
    kAccountLogin = 8193,
    kNotice = 8194,
    kIdList = 8198,
    kBulletins = 8200,
    kRefresh = 8205,
    kStatusPoll = 8452,
};
// Index of the TCP port among the five in Start and in m_ports; the other four indexes are UDP.
constexpr int kTcpSlot = 1;

// Takes the address in network order and the port in host order. On success the caller owns the
// descriptor and bound holds the real port, also when port 0 was asked for; on failure it returns
// -1 and leaves bound alone.
int BindSocket(int type, uint32_t address, uint16_t port, uint16_t& bound)
{
    int fd = ::socket(AF_INET, type, 0);
    if (fd < 0)
        return -1;
    // Only the TCP listener may reuse a port: on UDP the option lets two
    // sockets share one port, so parallel tests could steal each other's requests.
    if (type == SOCK_STREAM) {
        int on = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    }
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = address;
    a.sin_port = htons(port);
    socklen_t size = sizeof a;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        (type == SOCK_STREAM && ::listen(fd, 16) != 0) ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size) != 0) {
        ::close(fd);
        return -1;
    }
    bound = ntohs(a.sin_port);
    return fd;
}

// Also true when the socket has an error or hangup pending, which the read that follows then
// reports. A timeout and a failed poll both give false, so the loops simply try again.
bool WaitReadable(int fd, int timeoutMs)
{
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, timeoutMs) > 0;
}

} // namespace

FakeHallServer::FakeHallServer() : FakeHallServer(Options{}) {}

FakeHallServer::FakeHallServer(Options options) : m_options(std::move(options)) {}

FakeHallServer::~FakeHallServer() { Stop(); }

// Either everything is up or nothing is: each failure goes through Stop, which closes what was
// opened so far. No thread of this class runs until all five ports are bound and the streams have
// started.
bool FakeHallServer::Start(std::string* error)
{
    auto fail = [&](const std::string& text) {
        if (error)
            *error = text;
        Stop();
        return false;
    };
    in_addr host{};
    if (!ParseLoopbackAddress(m_options.host, host))
        return fail("the fake hall listens on loopback only (127.0.0.0/8), not on " + m_options.host);
    m_address = host.s_addr;
    // The order fixes the index used in m_ports and m_udp, so it has to agree with kTcpSlot.
    const uint16_t wanted[5] = {m_options.loginUdpPort, m_options.loginTcpPort, m_options.serviceUdpPort,
                                m_options.keepAlivePort, m_options.channelPort};
    for (int i = 0; i < 5; ++i) {
        int fd = BindSocket(i == kTcpSlot ? SOCK_STREAM : SOCK_DGRAM, m_address, wanted[i], m_ports[i]);
        if (fd < 0)
            return fail("cannot listen on " + m_options.host + ":" + std::to_string(wanted[i]) + ": " +
                        std::strerror(errno));
        (i == kTcpSlot ? m_tcpListen : m_udp[i]) = fd;
    }
    // m_streams gets the error pointer itself, so this path does not use fail, which would replace
    // its text.
    if (!m_streams.Start(m_address, m_options.streamPort, m_options.serviceConnectionPort, error)) {
        Stop();
        return false;
    }
    uint16_t strayPort = 0;
    // A socket on a free port of its own, so a stray reply reaches the client from a source other
    // than the one it asked.
    m_straySocket = BindSocket(SOCK_DGRAM, m_address, 0, strayPort);
    // Must be cleared before the threads start: an earlier Stop leaves it set, and the loops would
    // end at once.
    m_stopping = false;
    // The index is captured by value, since the loop variable is gone by the time a thread may
    // read it.
    for (int i = 0; i < 5; ++i)
        if (i != kTcpSlot)
            m_threads.emplace_back([this, i] { UdpLoop(i); });
    m_threads.emplace_back([this] { TcpLoop(); });
    return true;
}

// Threads are joined before the sockets close, since the loops still poll those descriptors until
// they see m_stopping. An idle loop sees it within about 50 ms. Descriptors go back to -1 and the
// thread list is emptied, so calling it again, or after a failed Start, does no harm.
void FakeHallServer::Stop()
{
    m_streams.Stop();
    m_stopping = true;
    for (std::thread& t : m_threads)
        t.join();
    m_threads.clear();
    for (int& fd : m_udp) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
    for (int* fd : {&m_tcpListen, &m_straySocket}) {
        if (*fd >= 0)
            ::close(*fd);
        *fd = -1;
    }
}

void FakeHallServer::AddAccount(const FakeAccount& account)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_accounts.push_back(account);
}

// Keyed by command and transport together, so a command can fail on UDP and still be answered on
// TCP. A later call for the same pair replaces the earlier one.
void FakeHallServer::SetBehaviour(int32_t command, Behaviour behaviour, bool tcp)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_behaviours[{command, tcp}] = behaviour;
}

void FakeHallServer::SetClientLogin(const ClientLoginScript& script)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_clientLogin = script;
}

// These become words 5 and 6 of the status poll's reply, from the next poll on.
void FakeHallServer::SetStatusValues(int32_t word5, int32_t word6)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_status5 = word5;
    m_status6 = word6;
}

// A script replaces the built-in answer for its command on both transports, while a behaviour set
// for the command still applies to what the script returns. An empty script brings the built-in
// answer back.
void FakeHallServer::ScriptReply(int32_t command, ReplyScript script)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_scripts[command] = std::move(script);
}

// Returns a copy, so a test can go through it while the threads keep recording.
std::vector<ReceivedRequest> FakeHallServer::Requests() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_requests;
}

size_t FakeHallServer::CountOf(int32_t command, bool tcp) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    size_t n = 0;
    for (const ReceivedRequest& r : m_requests)
        n += r.message.command() == command && r.tcp == tcp;
    return n;
}

// Counts from the whole record, not from the time of the call, so requests that came earlier
// satisfy it at once. Waiting for one more therefore means asking for the present count plus one.
// Returns false when the time runs out first.
bool FakeHallServer::WaitFor(int32_t command, size_t count, int timeoutMs, bool tcp) const
{
    std::unique_lock<std::mutex> lock(m_lock);
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
        size_t n = 0;
        for (const ReceivedRequest& r : m_requests)
            n += r.message.command() == command && r.tcp == tcp;
        return n >= count;
    });
}

void FakeHallServer::Record(bool tcp, uint16_t port, const HallMessage& message)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_requests.push_back({tcp, port, message});
    m_changed.notify_all();
}

Behaviour FakeHallServer::BehaviourFor(int32_t command, bool tcp) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    auto it = m_behaviours.find({command, tcp});
    return it == m_behaviours.end() ? Behaviour::Answer : it->second;
}

void FakeHallServer::UdpLoop(int index)
{
    const int fd = m_udp[index];
    std::string buffer(65536, '\0');
    while (!m_stopping) {
        // The short wait bounds how long Stop has to wait for this thread.
        if (!WaitReadable(fd, 50))
            continue;
        sockaddr_in from{};
        socklen_t size = sizeof from;
        ssize_t n = ::recvfrom(fd, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&from), &size);
        HallMessage request;
        // The size check has to come first: a failed receive gives -1, which would become a huge
        // length in the cast. A datagram that does not decode is neither answered nor recorded.
        if (n <= 0 || !ReadHallMessage(buffer.substr(0, static_cast<size_t>(n)), request))
            continue;
        // The answer is chosen before the request is logged: a test that waits
        // for the request and then scripts the next answer never changes this one.
        std::vector<Outgoing> replies = Replies(request, false);
        Record(false, m_ports[index], request);
        for (const Outgoing& reply : replies)
            ::sendto(reply.stray ? m_straySocket : fd, reply.bytes.data(), reply.bytes.size(), MSG_NOSIGNAL,
                     reinterpret_cast<sockaddr*>(&from), size);
    }
}

// Serves one connection at a time and one request per connection, then closes it. A slow client
// therefore holds up the next one, for up to about five seconds of reading.
void FakeHallServer::TcpLoop()
{
    while (!m_stopping) {
        if (!WaitReadable(m_tcpListen, 50))
            continue;
        int fd = ::accept(m_tcpListen, nullptr, nullptr);
        if (fd < 0)
            continue;
        std::string data;
        char buf[4096];
        auto start = std::chrono::steady_clock::now();
        // Collects the request in pieces, since TCP may split it anywhere. The loop ends when the
        // message is complete, the peer closes, the data grows past the limit, five seconds pass
        // or Stop is called; ReadHallMessage then decides whether what came is usable.
        while (!m_stopping && std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) {
            if (data.size() >= kHallHeaderSize) {
                // The first four bytes give the length of the whole message, header included, so
                // it is compared with all the data received.
                int32_t length = 0;
                std::memcpy(&length, data.data(), 4);
                if (length >= 0 && data.size() >= static_cast<size_t>(length))
                    break;
            }
            if (!WaitReadable(fd, 50))
                continue;
            ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0 || data.size() > 65536)
                break;
            data.append(buf, static_cast<size_t>(n));
        }
        HallMessage request;
        if (ReadHallMessage(data, request)) {
            std::vector<Outgoing> replies = Replies(request, true);
            Record(true, m_ports[kTcpSlot], request);
            // A stray reply needs a second source address, which a connection cannot have, so it
            // is skipped here and StrayFirst acts as a plain answer on TCP.
            for (const Outgoing& reply : replies)
                if (!reply.stray)
                    ::send(fd, reply.bytes.data(), reply.bytes.size(), MSG_NOSIGNAL);
        }
        ::close(fd);
    }
}

// Turns one request into the list of datagrams to send, in order, each marked with whether it
// leaves from the stray socket. An empty list means the client hears nothing.
std::vector<FakeHallServer::Outgoing> FakeHallServer::Replies(const HallMessage& request, bool tcp)
{
    Behaviour behaviour = BehaviourFor(request.command(), tcp);
    if (behaviour == Behaviour::Silent)
        return {};
    if (behaviour == Behaviour::Garbage) {
        std::lock_guard<std::mutex> lock(m_lock);
        uint32_t& seed = m_garbageSeed;
        // The seed is a member, so the bytes differ from reply to reply yet repeat for the same
        // order of requests from the same seed. The shift uses the upper bits because the low bits
        // of such a generator repeat quickly.
        auto next = [&] { return seed = seed * 1103515245u + 12345u; };
        // Gives 1 to 300 bytes: a draw of 0 makes one byte and 299 makes 300, so the reply is
        // never empty.
        std::string bytes((next() >> 16) % 300 + 1, '\0');
        for (char& c : bytes)
            c = static_cast<char>(next() >> 16);
        // Every other one passes the length and command checks, so the
        // client's decoders get random items.
        if ((next() >> 16) % 2 && bytes.size() >= kHallHeaderSize) {
            Put32(bytes, 0, static_cast<int32_t>(bytes.size()));
            Put32(bytes, 4, request.command());
        }
        return {{false, bytes}};
    }
    // An unknown command, or a script that returns nothing, ends here, so the remaining behaviours
    // can count on having an answer to alter.
    std::string answer = Answer(request);
    if (answer.empty())
        return {};
    switch (behaviour) {
    case Behaviour::WrongLength:
        // Claims one byte more than is sent: a 60-byte answer says 61.
        Put32(answer, 0, static_cast<int32_t>(answer.size() + 1));
        return {{false, answer}};
    case Behaviour::StrayFirst: {
        std::string stray = answer;
        // Byte 12 is word 3, the word the login replies use for their error. With 99 there, a
        // client that wrongly takes the stray copy gets a different result from the real answer.
        Put32(stray, 12, 99);
        return {{true, stray}, {false, answer}};
    }
    case Behaviour::OtherCommandFirst: {
        std::string other = answer;
        // Comes from the right socket, so only the command in word 1 tells it apart from the real
        // answer that follows.
        Put32(other, 4, request.command() + 1);
        Put32(other, 12, 99);
        return {{false, other}, {false, answer}};
    }
    default:
        return {{false, answer}};
    }
}

std::string FakeHallServer::Answer(const HallMessage& request)
{
    ReplyScript script;
    {
        // The script is copied out and called after the lock is released. It may therefore call
        // methods that take m_lock, such as CountOf or SetBehaviour, which would deadlock if the
        // lock were still held.
        std::lock_guard<std::mutex> lock(m_lock);
        auto it = m_scripts.find(request.command());
        if (it != m_scripts.end())
            script = it->second;
    }
    if (script)
        return script(request);
    int32_t w[11] = {};
    // Replies repeat the request's word 2 and leave words at zero unless a case sets them.
    w[1] = request.command();
    w[2] = request.word[2];
    switch (request.command()) {
    case kClientLogin:
        return AnswerClientLogin(request);
    case kAccountLogin:
        return AnswerAccountLogin(request);
    case kRefresh:
        return AnswerRefresh(request);
    case kNotice: {
        // A request with word 4 at 1 or more gets an empty body, and one at 0 or below gets the
        // single notice.
        if (request.word[4] >= 1)
            return WriteHallMessage(w, "");
        return WriteHallMessage(w, NoticeBody(1, "欢迎来到测试大厅", "公告", 0));
    }
    case kIdList:
        w[9] = request.word[9];
        return WriteHallMessage(w, "");
    case kBulletins:
        w[4] = request.word[4];
        w[5] = request.word[5];
        w[6] = request.word[6];
        return WriteHallMessage(w, "");
    case kStatusPoll: {
        // The lock is held while m_streams is asked for its version, so that call must not lead
        // back to a method here that takes m_lock.
        std::lock_guard<std::mutex> lock(m_lock);
        w[5] = m_status5;
        w[6] = m_status6;
        w[7] = m_streams.RoomListVersion();
        return WriteHallMessage(w, "");
    }
    case kKeepAlive:
        w[4] = request.word[4];
        w[9] = request.word[9];
        return WriteHallMessage(w, "");
    case kQueryValue:
    case 8195:
    case 8210:
    case 8454:
        return AnswerTextQuery(request);
    case 8457: {
        std::lock_guard<std::mutex> lock(m_lock);
        return WriteHallMessage(w, m_activityJson);
    }
    case 8453:
        return AnswerRoomServerQuery(request);
    case 8455:
        return WriteHallMessage(w, "");
    // An empty string, unlike a message with an empty body, means that no reply is sent at all.
    default:
        return {};
    }
}

void FakeHallServer::SetActivityJson(std::string json)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_activityJson = std::move(json);
}

// Replaces the earlier list. These rooms only add to the ones m_streams knows when a text query is
// answered.
void FakeHallServer::SetTextQueryRooms(std::vector<FakeRoom> rooms)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_textQueryRooms = std::move(rooms);
}

// Address 0 switches the second server off, and room server queries then get an empty body with
// word 3 at zero.
void FakeHallServer::SetSecondRoomServer(uint32_t address, uint16_t port)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_secondRoomAddress = address;
    m_secondRoomPort = port;
}

// The query's body: uint16 20, uint16 1, the list value, the room id, the
// server address that failed, 0.
std::string FakeHallServer::AnswerRoomServerQuery(const HallMessage& request)
{
    int32_t w[11] = {};
    w[1] = 8453;
    w[2] = request.word[2];
    // The room id sits at byte 8, after two 16-bit values and the 32-bit list value. A body
    // shorter than 12 bytes counts as room 0, which gets the empty answer.
    int32_t roomId = request.body.size() >= 12 ? static_cast<int32_t>(Get32(request.body, 8)) : 0;
    std::lock_guard<std::mutex> lock(m_lock);
    if (roomId == 0 || m_secondRoomAddress == 0)
        return WriteHallMessage(w, "");
    w[3] = 1;
    // Three 32-bit values in the order port, room id, address.
    std::string body(12, '\0');
    Put32(body, 0, m_secondRoomPort);
    Put32(body, 4, roomId);
    Put32(body, 8, static_cast<int32_t>(m_secondRoomAddress));
    return WriteHallMessage(w, body);
}

// The text query names a room in its body; the answer says where it is, as
// "roomid=N&ip=A.B.C.D&port=P&roomtype=K" (word 3 set), or nothing (word 3 zero).
std::string FakeHallServer::AnswerTextQuery(const HallMessage& request)
{
    int32_t w[11] = {};
    // The reply carries 8454 whichever of the commands routed here was asked.
    w[1] = 8454;
    w[2] = request.word[2];
    w[5] = request.word[5]; // the asker's kind comes back with the answer
    int32_t roomId = request.body.size() >= 4 ? static_cast<int32_t>(Get32(request.body, 0)) : 0;
    // The streams' rooms are fetched before m_lock is taken and come first in the list, so on an
    // equal id they win over the rooms a test added.
    std::vector<FakeRoom> known = m_streams.RoomList().rooms;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        known.insert(known.end(), m_textQueryRooms.begin(), m_textQueryRooms.end());
    }
    for (const FakeRoom& room : known) {
        // Room 0 stands for a missing or short body, so it matches nothing even if a room has that
        // id.
        if (room.roomId != roomId || roomId == 0)
            continue;
        in_addr address{};
        address.s_addr = room.address;
        char text[INET_ADDRSTRLEN] = {};
        ::inet_ntop(AF_INET, &address, text, sizeof text);
        w[3] = 1;
        return WriteHallMessage(w, "roomid=" + std::to_string(room.roomId) + "&ip=" + text + "&port=" +
                                       std::to_string(room.port) + "&roomtype=" + std::to_string(room.roomKind));
    }
    return WriteHallMessage(w, "");
}

std::string FakeHallServer::AnswerClientLogin(const HallMessage& request)
{
    // Works on a copy, so a test changing the script meanwhile cannot mix old and new values in
    // one reply.
    ClientLoginScript script;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        script = m_clientLogin;
    }
    int32_t w[11] = {};
    w[1] = kClientLogin;
    w[2] = request.word[2];
    // At -1 the client's own version comes back, so it looks up to date whatever it sent.
    w[4] = script.serverVersion == -1 ? request.word[4] : script.serverVersion;
    w[6] = static_cast<int32_t>(m_address); // service server
    w[7] = static_cast<int32_t>(m_address); // update server
    w[9] = static_cast<int32_t>(m_address); // channel keep-alive server
    w[10] = static_cast<int32_t>(m_address); // channel server
    std::string body = IntItem(24, static_cast<int32_t>(script.diyWordSum)) +
                       IntItem(25, static_cast<int32_t>(script.updaterWordSum)) +
                       IntItem(26, static_cast<int32_t>(script.streamWordSum));
    // Item 27 is returned with the value the client sent, and left out if it sent none.
    if (const HallItem* echo = request.Item(27))
        body += IntItem(27, echo->Int());
    // Needs both outdatedFlags and serverVersion set and a client version that differs. With
    // serverVersion 5, a client at 4 gets outdatedFlags and one at 5 gets loginFlags.
    const bool outdated = script.outdatedFlags != -1 && script.serverVersion != -1 &&
                          request.word[4] != script.serverVersion;
    body += IntItem(28, outdated ? script.outdatedFlags : script.loginFlags) + IntItem(29, static_cast<int32_t>(m_address));
    body += TextItem(42, script.text42) + IntItem(43, script.listValue);
    if (!script.text44.empty())
        body += TextItem(44, script.text44);
    // Each site is an id item directly followed by its name item, and the pair of item numbers
    // repeats, so the order is what ties them together.
    for (const auto& [id, name] : script.partnerSites)
        body += IntItem(45, id) + TextItem(46, name);
    body += IntItem(48, script.loginValue);
    return WriteHallMessage(w, body);
}

// Builds the account part of both the login and the refresh reply. A refresh carries items 1 and
// 61 to 66, leaving out the profile and money items between. It takes no lock itself: both callers
// hold m_lock, as the account is a reference into m_accounts.
std::string FakeHallServer::AccountTags(const FakeAccount& a, bool refreshOnly) const
{
    std::string body = IntItem(1, a.userId);
    if (!refreshOnly) {
        body += TextItem(2, a.nick) + TextItem(4, a.token) + TextItem(8, a.avatar) + IntItem(10, a.roleWord);
        body += IntItem(12, a.experience) + IntItem(13, a.accountId) + TextItem(14, a.name);
        body += IntItem(15, a.coins) + IntItem(18, a.money) + TextItem(67, a.sign);
        body += IntItem(16, a.dotMoney) + IntItem(17, a.lockedMoney);
    }
    body += IntItem(61, 1) + TextItem(62, "info62") + TextItem(63, "info63") + TextItem(64, "info64");
    body += TextItem(65, "info65") + IntItem(66, a.infoValid);
    return body;
}

std::string FakeHallServer::AnswerAccountLogin(const HallMessage& request)
{
    const HallItem* id = request.Item(1);
    const HallItem* name = request.Item(2);
    const HallItem* password = request.Item(3);
    int32_t w[11] = {};
    w[1] = kAccountLogin;
    w[2] = request.word[2];
    std::lock_guard<std::mutex> lock(m_lock);
    for (const FakeAccount& a : m_accounts) {
        // An id other than zero takes precedence and the name is then ignored; a missing or zero
        // id falls back to the name.
        bool byId = id && id->Int() != 0;
        if (byId ? a.accountId != id->Int() : (!name || a.name != name->value))
            continue;
        // The first matching account decides: a wrong or missing password ends the search, even if
        // a later account has the same name.
        if (!password || password->value != a.password) {
            w[3] = kWrongPassword;
            return WriteHallMessage(w, "");
        }
        // Word 3 stays zero here, which sets success apart from the two error replies.
        return WriteHallMessage(w, AccountTags(a, false));
    }
    w[3] = kNoSuchAccount;
    return WriteHallMessage(w, "");
}

std::string FakeHallServer::AnswerRefresh(const HallMessage& request)
{
    // Item 1 is compared with userId here, while the login compares its item 1 with accountId. A
    // request without it finds no account.
    const HallItem* value = request.Item(1);
    int32_t w[11] = {};
    w[1] = kRefresh;
    w[2] = request.word[2];
    std::lock_guard<std::mutex> lock(m_lock);
    for (const FakeAccount& a : m_accounts)
        if (value && a.userId == value->Int())
            return WriteHallMessage(w, AccountTags(a, true));
    w[3] = kNoSuchAccount;
    return WriteHallMessage(w, "");
}

} // namespace fake
