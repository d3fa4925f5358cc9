/*
 * Plays a room server over loopback TCP, keeping rooms, roles, seats, balances and gifts in memory
 * for tests to set and inspect. Start launches one thread running Loop, which polls the sockets,
 * cuts the input into frames, passes each to Handle and afterwards closes connections and runs the
 * timed senders. Tests call in from their own threads, and m_lock guards the state they share with
 * the loop. Handlers and internal helpers run with that lock already held and must not take it
 * again. Answers are written straight to the sockets, so their order in the code is the order
 * clients see.
 */
#include "fake_room_server.h"
#include "loopback_address.h"
#include "room_horns.h"
#include "room_rights.h"
#include "wire_bytes.h"

#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace fake {

namespace {

// A stated length above 1 MiB is taken as a sign that the peer does not speak this protocol, so
// Read hangs up and does not go on buffering.
constexpr size_t kMaxFrame = 1 << 20;
// The fixed size of a chat record: a shorter body is refused and a longer one is cut to this.
constexpr size_t kChatBytes = 540;
constexpr size_t kSecondTargetAt = 16, kChatKindAt = 28;
constexpr uint16_t kWhisperKind = 256;
// How residents answer whispers: in their own font and colour, with an emoticon.
constexpr const char* kWhisperAnswer = "收到你的悄悄话啦，谢谢！:0A01";
constexpr const char* kResidentFont = "楷体";
constexpr uint32_t kResidentColour = 0x008000; // green
// Both codes are 1, so a client can tell them apart only by the request they answer.
constexpr int kNotJoined = 1;
constexpr int kNoSuchUser = 1;

// Takes the address in network byte order, as it stands in s_addr; converting it first would turn
// the dotted text round.
std::string DottedAddress(uint32_t address)
{
    in_addr a{};
    a.s_addr = address;
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &a, text, sizeof text);
    return text;
}
// A user put out of a room may not come back for 20 minutes.
constexpr uint64_t kKickedForMs = 20 * 60 * 1000;
constexpr int32_t kSetManager = 6;
constexpr int32_t kBlacklist = 12;
constexpr int32_t kPropVersion = 13;
constexpr int32_t kPropCatalogue = 17;
constexpr int32_t kGift = 1, kGiftFlagged = 10;
constexpr int32_t kGiftNotice = 1;
constexpr int32_t kPackageProp = 23; // request and its answer
constexpr int32_t kFreeGiftProp = 1066;
constexpr int32_t kServerTimer = 0x2021;

// The number after "key": in a flat JSON object; 0 when it is missing.
int64_t JsonNumber(const std::string& json, const std::string& key)
{
    // The quotes are part of the search, so "userid" is not found inside "dstuserid".
    size_t at = json.find("\"" + key + "\"");
    if (at == std::string::npos)
        return 0;
    at = json.find(':', at + key.size() + 2);
    if (at == std::string::npos)
        return 0;
    // strtoll skips blanks and stops at the first character that is no digit. A number written as
    // a quoted string therefore reads as 0.
    return std::strtoll(json.c_str() + at + 1, nullptr, 10);
}
constexpr int32_t kCategoryList = 19;
constexpr int32_t kHornRequest = 9;
constexpr int32_t kPackageFlyScreen = 26, kPackageHorn = 27;
constexpr int32_t kHornResultNotice = 9, kPackageResultNotice = 23;
constexpr int32_t kTimedNoticeKind = 4;
constexpr int32_t kRoomGameKind = 15;
// When nobody is named to talk in a room.
constexpr int32_t kDefaultTalkerId = 30000001;
constexpr const char* kDefaultTalkerName = "小明";

// The steady clock does not jump when the system time is set, so kick times, generators and timed
// pushes keep their pace.
uint64_t SteadyMs()
{
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}

} // namespace

FakeRoomServer::FakeRoomServer() : FakeRoomServer(Options{}) {}

FakeRoomServer::FakeRoomServer(Options options) : m_options(std::move(options)) {}

// Stop joins the thread; destroying a std::thread that is still joinable would end the process.
FakeRoomServer::~FakeRoomServer() { Stop(); }

bool FakeRoomServer::Start(std::string* error)
{
    // Stop closes a socket that was opened before the failure. The message is complete by then, so
    // closing cannot disturb the errno it was made from.
    auto fail = [&](const std::string& text) {
        if (error)
            *error = text;
        Stop();
        return false;
    };
    in_addr host{};
    if (!ParseLoopbackAddress(m_options.host, host))
        return fail("the fake room server listens on loopback only (127.0.0.0/8), not on " + m_options.host);
    m_address = host.s_addr;
    m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
    int on = 1;
    ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = m_address;
    a.sin_port = htons(m_options.port);
    socklen_t size = sizeof a;
    // Binding to port 0 lets the system pick a free port, and getsockname then writes the real one
    // back into the same structure. The chain ends at the first call that fails.
    if (m_listen < 0 || ::bind(m_listen, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::listen(m_listen, 16) != 0 || ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&a), &size) != 0)
        return fail("cannot listen on " + m_options.host + ":" + std::to_string(m_options.port) + ": " +
                    std::strerror(errno));
    m_port = ntohs(a.sin_port);
    // The start time and the cleared flag must be in place before the thread exists, since the
    // loop reads both at once.
    m_startMs = SteadyMs();
    m_stopping = false;
    m_thread = std::thread([this] { Loop(); });
    return true;
}

void FakeRoomServer::Stop()
{
    // The flag is set and the thread joined before the lock is taken. The loop needs the lock in
    // each turn, so joining while holding it would deadlock.
    m_stopping = true;
    if (m_thread.joinable())
        m_thread.join();
    std::lock_guard<std::mutex> lock(m_lock);
    // The thread has ended, so the sockets can be closed here directly. No leave messages go out,
    // and rooms, roles and balances stay as they were.
    for (Connection& c : m_connections)
        if (c.fd >= 0)
            ::close(c.fd);
    m_connections.clear();
    if (m_listen >= 0)
        ::close(m_listen);
    // Resetting the descriptor makes a second Stop, such as the destructor's, close nothing twice.
    m_listen = -1;
}

// A result other than 0 refuses each later login to the room. A 0 does not force the entry: bans,
// kicks, passwords and moves are still checked.
void FakeRoomServer::SetEnterResult(int32_t roomId, int32_t result)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_enterResults[roomId] = result;
}

void FakeRoomServer::SetRoomPassword(int32_t roomId, const std::string& passwordField)
{
    std::lock_guard<std::mutex> lock(m_lock);
    // Stored as exactly 64 bytes, cut or padded with zeros, because the login compares the whole
    // field.
    std::string field = passwordField.substr(0, 64);
    field.resize(64, '\0');
    m_passwords[roomId] = field;
}

// User 0 stands for every connection, including those that have not joined yet.
void FakeRoomServer::DropConnections() { DropUser(0); }

void FakeRoomServer::DropUser(int32_t userId)
{
    // Hands the request to the loop and waits until it is done, for at most 5 seconds. When it
    // returns in time, the sockets are closed and the other members have been told.
    std::unique_lock<std::mutex> lock(m_lock);
    m_dropUser = userId;
    m_dropRequested = true;
    // The server's thread owns the descriptors: it closes them and says so.
    m_changed.wait_for(lock, std::chrono::seconds(5), [&] { return !m_dropRequested; });
}

// While stalled, the loop neither reads from clients nor runs the timed senders, but it still
// accepts connections. Calls that send directly, such as PushItem, are not held back.
void FakeRoomServer::SetStalled(bool stalled) { m_stalled = stalled; }

// Writes the bytes as given, so a test can send a frame that is not well formed.
bool FakeRoomServer::SendToUser(int32_t userId, const std::string& bytes)
{
    std::lock_guard<std::mutex> lock(m_lock);
    return SendToUserLocked(userId, bytes);
}

// Expects the lock to be held. The user must have joined but need not be in a room, and every
// connection under the id gets the bytes. True means that such a connection was found, not that
// the client has read them.
bool FakeRoomServer::SendToUserLocked(int32_t userId, const std::string& bytes)
{
    bool sent = false;
    for (const Connection& c : m_connections) {
        if (c.fd >= 0 && c.joined && c.user.userId == userId) {
            SendTo(c, bytes);
            sent = true;
        }
    }
    return sent;
}

// The items are appended to what already waits and go out with the user's next keep-alive reply,
// which empties the store. They belong to the connection and are lost with it.
void FakeRoomServer::QueueKeepAliveItems(int32_t userId, const std::string& items)
{
    std::lock_guard<std::mutex> lock(m_lock);
    for (Connection& c : m_connections)
        if (c.joined && c.user.userId == userId)
            c.keepAliveItems += items;
}

// Only connected members count for the result: a room that holds nothing but residents gives
// false.
bool FakeRoomServer::PushItem(int32_t roomId, int16_t type, const std::string& data)
{
    std::lock_guard<std::mutex> lock(m_lock);
    return SendToRoom(roomId, WriteRoomFrame(kRoomItems, RoomItemBytes(type, data), {{4, roomId}}));
}

bool FakeRoomServer::PushItemToUser(int32_t userId, int16_t type, const std::string& data)
{
    std::lock_guard<std::mutex> lock(m_lock);
    return SendToUserLocked(userId, WriteRoomFrame(kRoomItems, RoomItemBytes(type, data)));
}

bool FakeRoomServer::PushNotice(int32_t roomId, int32_t subCommand, const std::string& data)
{
    std::lock_guard<std::mutex> lock(m_lock);
    return SendToRoom(roomId, NotifyFrame(subCommand, data));
}

bool FakeRoomServer::PushNoticeToUser(int32_t userId, int32_t subCommand, const std::string& data)
{
    std::lock_guard<std::mutex> lock(m_lock);
    return SendToUserLocked(userId, NotifyFrame(subCommand, data));
}

void FakeRoomServer::LogInElsewhere(int32_t userId)
{
    std::lock_guard<std::mutex> lock(m_lock);
    for (Connection& c : m_connections) {
        if (c.fd < 0 || !c.joined || c.user.userId != userId)
            continue;
        // Sent before LeaveRoom, which sets the connection's room to 0; the frame has to name the
        // room being left.
        SendTo(c, WriteRoomFrame(kRoomLoggedElsewhere, "", {{4, c.roomId}}));
        LeaveRoom(c);
    }
}

void FakeRoomServer::MoveRoom(int32_t roomId, int32_t code)
{
    std::lock_guard<std::mutex> lock(m_lock);
    // Code 0 ends the move. Members who were hung up on are not called back.
    if (code == 0) {
        m_moved.erase(roomId);
        return;
    }
    // Kept for later logins, which HandleLogin answers with the same code.
    m_moved[roomId] = code;
    for (Connection& c : m_connections) {
        if (c.fd >= 0 && c.roomId == roomId) {
            SendTo(c, WriteRoomFrame(kRoomServerChanged, "", {{3, code}, {4, roomId}}));
            // Only marks the connection. The loop's thread owns the descriptors and closes it in
            // its next turn, after this message was written.
            c.hangUp = true;
        }
    }
}

void FakeRoomServer::AddResident(int32_t roomId, const WireUser& user)
{
    std::lock_guard<std::mutex> lock(m_lock);
    Arrive(roomId, user);
}

// Adds the resident to the room's list and shows him to the members as a join does. Expects the
// lock held, creates the room when it is unknown and does not look for a resident with the same
// id.
void FakeRoomServer::Arrive(int32_t roomId, const WireUser& user)
{
    m_rooms[roomId].content.residents.push_back(user);
    SendToRoom(roomId, WriteRoomFrame(kRoomJoin, RoomItemBytes(3, WriteWireUser(AsListed(roomId, user))),
                                      {{4, roomId}}));
}

// Takes the pushes over; their times count from when the room has a member, as RunScheduledPushes
// works it out.
void FakeRoomServer::SchedulePushes(std::vector<TimedPush> pushes)
{
    std::lock_guard<std::mutex> lock(m_lock);
    for (TimedPush& push : pushes)
        m_scheduled.push_back(std::move(push));
}

size_t FakeRoomServer::PushesSent() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_pushesSent;
}

// Clients are not told of the new catalogue: they learn its version when they ask, and get its
// chunks on request.
void FakeRoomServer::SetCatalogue(PropCatalogue catalogue)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_catalogue = std::move(catalogue);
}

bool FakeRoomServer::IsTempManager(int32_t roomId, int32_t userId) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    auto room = m_rooms.find(roomId);
    return room != m_rooms.end() && room->second.tempManagers.count(userId) != 0;
}

void FakeRoomServer::SetRoom(int32_t roomId, RoomFurnishing room)
{
    std::lock_guard<std::mutex> lock(m_lock);
    Room& r = m_rooms[roomId];
    // Marking the room furnished makes logins carry its room info and makes its own role table
    // decide who manages it. Mutes, bans, seats and the password lie outside the content and
    // survive the replacement.
    r.furnished = true;
    r.content = std::move(room);
}

void FakeRoomServer::SetJackpot(int32_t roomId, const JackpotWin& win)
{
    std::lock_guard<std::mutex> lock(m_lock);
    // Stored first for those who enter later, then sent to the members present. An empty room just
    // keeps it.
    m_rooms[roomId].jackpot = win;
    SendToRoom(roomId, WriteRoomFrame(kRoomItems, RoomItemBytes(23, WriteJackpotRecord(win)), {{4, roomId}}));
}

void FakeRoomServer::SetJackpotPool(int32_t roomId, uint32_t pool)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_rooms[roomId].jackpotPool = pool;
    // The pool goes out as the same 32 bits, so a value above 2147483647 reads as negative when a
    // client takes it as signed.
    SendToRoom(roomId, WriteRoomFrame(kRoomItems, RoomItemBytes(22, Le32(static_cast<int32_t>(pool))), {{4, roomId}}));
}

// This word replaces the one a client sends when it joins, in all rooms. In a furnished room the
// room's own table still supplies the room-role bits.
void FakeRoomServer::SetUserRole(int32_t userId, int32_t roleWord)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_roles[userId] = roleWord;
}

// The address is in network byte order, as HandleQueryIp copies it into its answer unchanged.
void FakeRoomServer::SetUserAddress(int32_t userId, uint32_t address)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_addresses[userId] = address;
}

int32_t FakeRoomServer::RoleIn(int32_t roomId, int32_t userId) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    WireUser user;
    // Someone who is not in the room is judged with 0 as the word he would have sent, so only the
    // roles set by the test or the room count.
    return FindListed(roomId, userId, user) ? user.roleWord : Role(roomId, userId, 0);
}

std::pair<uint32_t, int32_t> FakeRoomServer::ChatSettings(int32_t roomId) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return SettingsOf(roomId);
}

void FakeRoomServer::StartChat(const ChatGenerator& generator)
{
    std::lock_guard<std::mutex> lock(m_lock);
    // Starting again replaces the script and sets the start time and the line count back to 0, so
    // numbering begins anew with the first line.
    m_generators[generator.roomId] = Generator{generator, 0, 0};
}

void FakeRoomServer::StopChat(int32_t roomId)
{
    std::lock_guard<std::mutex> lock(m_lock);
    // Only the rate is set to 0. The entry stays, so that ChatLinesSent can still report the total
    // after the stop.
    if (auto g = m_generators.find(roomId); g != m_generators.end())
        g->second.script.linesPerSecond = 0;
}

size_t FakeRoomServer::ChatLinesSent(int32_t roomId) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    auto g = m_generators.find(roomId);
    return g == m_generators.end() ? 0 : g->second.sent;
}

std::vector<int32_t> FakeRoomServer::CommandsOf(int32_t userId) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    std::vector<int32_t> out;
    for (const RoomReceived& r : m_received)
        if (r.userId == userId)
            out.push_back(r.frame.id());
    return out;
}

std::vector<RoomReceived> FakeRoomServer::Received() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_received;
}

std::vector<RoomReceived> FakeRoomServer::ReceivedOf(int32_t id) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    std::vector<RoomReceived> out;
    for (const RoomReceived& r : m_received)
        if (r.frame.id() == id)
            out.push_back(r);
    return out;
}

size_t FakeRoomServer::CountOf(int32_t id) const { return ReceivedOf(id).size(); }

// Counts every frame with this id received so far, those from before the call too, so a caller
// waits for a total and not for new ones. The loop's notification at the end of each turn wakes
// the wait.
bool FakeRoomServer::WaitFor(int32_t id, size_t count, int timeoutMs) const
{
    std::unique_lock<std::mutex> lock(m_lock);
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
        return static_cast<size_t>(std::count_if(m_received.begin(), m_received.end(),
                                                 [&](const RoomReceived& r) { return r.frame.id() == id; })) >= count;
    });
}

// Lists the connected members only; Listed also gives the residents.
std::vector<int32_t> FakeRoomServer::Members(int32_t roomId) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    std::vector<int32_t> out;
    for (const Connection& c : m_connections)
        if (c.fd >= 0 && c.roomId == roomId)
            out.push_back(c.user.userId);
    return out;
}

bool FakeRoomServer::WaitMembers(int32_t roomId, size_t count, int timeoutMs) const
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // Members takes the lock by itself, so this polls every 5 ms and does not wait on the
    // condition with the lock held. The count must match exactly, and one that passes between two
    // looks is missed.
    while (Members(roomId).size() != count) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

uint64_t FakeRoomServer::NowMs() const { return SteadyMs() - m_startMs; }

void FakeRoomServer::Loop()
{
    while (!m_stopping) {
        // Entry 0 is the listening socket and clients follow from 1. The list is a copy, as poll
        // runs without the lock so that tests can work meanwhile.
        std::vector<pollfd> polled{{m_listen, POLLIN, 0}};
        {
            std::lock_guard<std::mutex> lock(m_lock);
            if (!m_stalled)
                for (const Connection& c : m_connections)
                    polled.push_back({c.fd, POLLIN, 0});
        }
        // The wait bounds how late Stop, drops and timed work are noticed. A generator with lines
        // still to send shortens it to 5 ms.
        int waitMs = 20;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            for (const auto& [room, g] : m_generators)
                if (g.script.linesPerSecond > 0 &&
                    (g.script.seconds <= 0 || g.sent < g.script.seconds * g.script.linesPerSecond))
                    waitMs = 5; // lines go out close to their time
        }
        int ready = ::poll(polled.data(), polled.size(), waitMs);
        std::lock_guard<std::mutex> lock(m_lock);
        // Drops come before reading, so input that still waits on a dropped connection is not
        // handled. The flag is cleared only once all are closed, and the notification at the end
        // of the turn releases DropUser.
        if (m_dropRequested) {
            for (Connection& c : m_connections)
                if (m_dropUser == 0 || c.user.userId == m_dropUser)
                    Close(c);
            m_dropRequested = false;
        }
        if (ready > 0) {
            // A connection accepted here is not in the polled list yet, so it is read from the
            // next turn on.
            if (polled[0].revents & POLLIN)
                Accept();
            for (size_t i = 1; i < polled.size(); ++i) {
                // Hang-ups and errors go to Read too, where recv reports them and the connection
                // is closed.
                if (!(polled[i].revents & (POLLIN | POLLHUP | POLLERR)))
                    continue;
                // Matched by descriptor, since the list may have changed during the poll. Should a
                // number have been reused by a connection accepted just now, Read does not block
                // and merely finds nothing.
                for (Connection& c : m_connections)
                    if (c.fd == polled[i].fd && !Read(c))
                        Close(c);
            }
        }
        // Closed after the reading, so the message that announced the hang-up has already been
        // written.
        for (Connection& c : m_connections)
            if (c.hangUp)
                Close(c);
        // The only place in the loop where connections are removed. Close just sets the descriptor
        // to -1, so references and iterations over the list hold until here.
        m_connections.erase(std::remove_if(m_connections.begin(), m_connections.end(),
                                           [](const Connection& c) { return c.fd < 0; }),
                            m_connections.end());
        if (!m_stalled) {
            RunGenerators();
            RunChurn();
            RunScheduledPushes();
            RunFreeGifts();
        }
        // Wakes WaitFor and DropUser in each turn, whether or not something happened; they check
        // their own conditions.
        m_changed.notify_all();
    }
}

void FakeRoomServer::Accept()
{
    sockaddr_in peer{};
    socklen_t size = sizeof peer;
    int fd = ::accept(m_listen, reinterpret_cast<sockaddr*>(&peer), &size);
    if (fd < 0)
        return;
    // A client that stops reading must not hold the server for ever.
    timeval timeout{2, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    Connection c;
    c.fd = fd;
    // Numbered from 1 in order of arrival and never reused, so a test can tell two connections of
    // the same user apart.
    c.index = ++m_accepted;
    // The peer's address is kept for HandleQueryIp.
    c.peer = peer.sin_addr.s_addr;
    m_connections.push_back(c);
}

// Returns false when the connection must be closed. Otherwise it handles each complete frame and
// leaves a partial one in the buffer for the next turn.
bool FakeRoomServer::Read(Connection& c)
{
    char buffer[65536];
    ssize_t n = ::recv(c.fd, buffer, sizeof buffer, MSG_DONTWAIT);
    // Zero bytes mean that the peer has closed. Having nothing to read, or being interrupted, is
    // no reason to hang up.
    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR))
        return false;
    if (n < 0)
        return true;
    c.in.append(buffer, static_cast<size_t>(n));
    while (c.in.size() >= kRoomHeaderSize) {
        // The length includes the header. Read as unsigned, a negative one turns huge, -1 into
        // 4294967295, and fails the upper limit.
        size_t length = static_cast<uint32_t>(Get32(c.in, 0));
        if (length < kRoomHeaderSize || length > kMaxFrame)
            return false; // not the room protocol: hang up
        if (c.in.size() < length)
            break;
        RoomFrame frame;
        ReadRoomFrame(c.in.substr(0, length), frame);
        // Taken off the buffer before handling, so the next round starts at the following frame's
        // header.
        c.in.erase(0, length);
        Handle(c, frame);
    }
    return true;
}

void FakeRoomServer::Handle(Connection& c, const RoomFrame& f)
{
    // Done before the frame is recorded, so that the join itself is already listed under the
    // user's id. A body too short for a user record leaves the connection as it was.
    if (f.id() == kRoomJoin && f.body.size() >= kWireUserBytes) {
        c.user = ReadWireUser(f.body);
        c.joined = true;
        // One account store behind the hall and the rooms: a member who
        // brings his balance starts from it unless a test set one.
        if (c.user.balance > 0)
            m_balances.try_emplace(c.user.userId, c.user.balance);
    }
    // Each frame is recorded before it is dispatched, the unknown ones too. The lock is held until
    // the turn ends, so a test that sees the frame here knows that its handler has run.
    m_received.push_back({c.index, c.joined ? c.user.userId : 0, NowMs(), f});
    switch (f.id()) {
    case kRoomJoin:
        SendTo(c, WriteRoomFrame(kRoomJoin, "", {{2, c.user.userId}}));
        return;
    case kRoomLogin:
        return HandleLogin(c, f);
    case kRoomKeepAlive:
        // Word 9 is returned as sent, and the queued items ride along once before they are
        // cleared.
        SendTo(c, WriteRoomFrame(kRoomKeepAlive, c.keepAliveItems, {{9, f.word[9]}}));
        c.keepAliveItems.clear();
        return;
    case kRoomChat:
        return HandleChat(c, f);
    case kRoomAfterEnter:
    case kRoomRequest1FFF:
        SendTo(c, WriteRoomFrame(f.id(), "", {{4, f.word[4]}}));
        return;
    case kRoomState: {
        // The room is the one named in the frame, which need not be the one the asker is in.
        auto [flags, interval] = SettingsOf(f.word[4]);
        SendTo(c, WriteRoomFrame(kRoomState, WriteChatSettings(flags, interval), {{4, f.word[4]}}));
        return;
    }
    case kRoomKick:
    case kRoomMute:
        return HandleCommand(c, f);
    case kRoomUnmute:
        return HandleUnmute(c, f);
    case kRoomRequest:
        return HandleRoomRequest(c, f);
    case kRoomSetTime:
        return HandleSetTime(c, f);
    case kRoomQueryIp:
        return HandleQueryIp(c, f);
    case kRoomSetPassword:
        return HandleSetPassword(c, f);
    case kRoomData:
        return HandleData(c, f);
    case kRoomTransfer:
        return HandleTransfer(c, f);
    case kRoomTempManager:
        return HandleTempManager(c, f);
    case kRoomMic:
        return HandleMic(c, f);
    // Both only leave the room; the connection stays open and can log in to another.
    case kRoomQuit:
    case kRoomLeave:
        return LeaveRoom(c);
    case kRoomFindUser:
        return HandleFindUser(c, f);
    default:
        return; // kept for the tests to read
    }
}

void FakeRoomServer::HandleLogin(Connection& c, const RoomFrame& f)
{
    int32_t roomId = f.word[4];
    auto scripted = m_enterResults.find(roomId);
    // A connection that has not joined is refused before a scripted result is looked at. The
    // checks that follow run only while the result is still 0, so the first reason found is the
    // one reported.
    int32_t result = !c.joined ? kNotJoined : scripted != m_enterResults.end() ? scripted->second : 0;
    if (auto room = m_rooms.find(roomId); result == 0 && room != m_rooms.end()) {
        // A lasting ban is tested first, then the blacklist, then the timed kick, which no longer
        // counts once its time has passed.
        auto kicked = room->second.kickedUntilMs.find(c.user.userId);
        if (room->second.banned.count(c.user.userId))
            result = kRoomIpBanned;
        else if (room->second.blacklist.count(c.user.userId))
            result = kRoomBlackList;
        else if (kicked != room->second.kickedUntilMs.end() && kicked->second > NowMs())
            result = kRoomKickedRecently;
    }
    if (auto lock = m_passwords.find(roomId); result == 0 && lock != m_passwords.end()) {
        constexpr size_t kPasswordAt = 8;
        // A body too short for the field yields an empty string, which cannot equal the 64 bytes
        // stored.
        std::string given = f.body.size() >= kPasswordAt + 64 ? f.body.substr(kPasswordAt, 64) : std::string();
        if (given != lock->second)
            result = kRoomPasswordRequired;
    }
    if (result != 0) {
        SendTo(c, WriteRoomFrame(kRoomLogin, "", {{3, result}, {4, roomId}}));
        return;
    }
    // Tested after the refusals, so whoever may not enter hears that reason and is not sent to the
    // other server.
    if (auto moved = m_moved.find(roomId); moved != m_moved.end()) {
        SendTo(c, WriteRoomFrame(kRoomServerChanged, "", {{3, moved->second}, {4, roomId}}));
        c.hangUp = true;
        return;
    }
    // A second login to the same room gets the full reply again but is not announced, nor does it
    // restart the free-gift time.
    bool arriving = c.roomId != roomId;
    if (arriving) {
        // Leaves the old room while c.roomId still names it, so that its members are told. The new
        // number is set before the list is built, so the newcomer finds himself in it.
        LeaveRoom(c);
        c.roomId = roomId;
    }
    std::string items;
    std::vector<std::string> laterLists;
    if (const std::vector<WireUser> listed = ListedUsers(roomId); listed.size() <= 2000) {
        for (const WireUser& user : listed)
            items += RoomItemBytes(3, WriteWireUser(user));
    } else {
        // A crowd: what fits the reply, the rest in frames of their own.
        UserListFrames lists = SplitUserList(listed, 4096);
        items = std::move(lists.firstItems);
        laterLists = std::move(lists.laterItems);
    }
    // Room info and welcome are sent for furnished rooms only. The welcome gives way to a timed
    // notice, which is added below even for a room without furnishing.
    if (auto room = m_rooms.find(roomId); room != m_rooms.end() && room->second.furnished) {
        const RoomFurnishing& r = room->second.content;
        std::string password;
        if (auto lock = m_passwords.find(roomId); lock != m_passwords.end())
            password = FieldText(lock->second, 0, 64);
        items += RoomItemBytes(6, WriteRoomInfo({roomId, r.name, r.managerId, r.roomValue, r.avAddress, password,
                                                 r.avPort}));
        if (!r.welcome.empty() && room->second.timedNotice.empty())
            items += RoomItemBytes(7, WriteBroadcast(4, r.welcomeName, r.welcome));
    }
    if (auto room = m_rooms.find(roomId); room != m_rooms.end() && !room->second.timedNotice.empty())
        items += RoomItemBytes(7, room->second.timedNotice);
    // The login reply must come first: the rest of a crowd, the audio and video items and the
    // jackpot are sent to a client that knows it is in.
    SendTo(c, WriteRoomFrame(kRoomLogin, items, {{4, roomId}}));
    for (const std::string& list : laterLists)
        SendTo(c, WriteRoomFrame(kRoomJoin, list, {{4, roomId}}));
    if (arriving)
        SendToOthers(c, WriteRoomFrame(kRoomJoin, RoomItemBytes(3, WriteWireUser(AsListed(roomId, c.user))),
                                       {{4, roomId}}));
    SendAvItems(c);
    SendJackpotItems(c);
    // The free-gift time starts with the arrival, and the client is told at once with 0 seconds
    // elapsed.
    if (arriving && m_rooms[roomId].content.freeGiftSeconds > 0) {
        c.freeGiftSinceMs = NowMs();
        SendFreeGiftTimer(c, 0);
    }
    if (auto seat = m_entrySeats.find(c.user.userId); arriving && seat != m_entrySeats.end()) {
        const int32_t user = c.user.userId;
        // Asked for in the user's own name and without a manager's right. Only a seat that was
        // granted is shown to the room, and the newcomer hears of it here, since the seats sent
        // above were listed before.
        if (m_rooms[roomId].seats.Apply({user, 2, seat->second, user}, false) == 0)
            SendToRoom(roomId, WriteRoomFrame(kRoomItems, RoomItemBytes(13, WriteMicRecord(user, 2, seat->second, user)),
                                              {{4, roomId}}));
    }
}

void FakeRoomServer::SendAvItems(Connection& c)
{
    Room& room = m_rooms[c.roomId];
    const RoomFurnishing& r = room.content;
    // A room without an address of its own points to this server's.
    const uint32_t address = r.avAddress ? r.avAddress : m_address;
    const uint16_t port = r.avPort;
    std::string list = r.avServerList;
    if (list.empty()) {
        const std::string own = DottedAddress(address) + (port ? ":" + std::to_string(port) : "");
        list = own + ";" + own;
    }
    std::string items = RoomItemBytes(17, WriteAvServerList(address, address, port, port, list)) +
                        RoomItemBytes(30, WriteAvParams());
    // Each taken seat is sent as operation 2 with its seat number, and each waiting user as
    // operation 0 with his place. The newcomer thus rebuilds seats and queue from the same records
    // that later changes use.
    for (const auto& [seat, user] : room.seats.Seats())
        items += RoomItemBytes(13, WriteMicRecord(user, 2, seat, user));
    for (int32_t user : room.seats.Queue())
        items += RoomItemBytes(13, WriteMicRecord(user, 0, room.seats.QueuePlace(user), user));
    SendTo(c, WriteRoomFrame(kRoomItems, items, {{4, c.roomId}}));
}

void FakeRoomServer::SendJackpotItems(Connection& c)
{
    const Room& room = m_rooms[c.roomId];
    // Both items share one frame, with the record before the pool.
    SendTo(c, WriteRoomFrame(kRoomItems,
                             RoomItemBytes(23, WriteJackpotRecord(room.jackpot)) +
                                 RoomItemBytes(22, Le32(static_cast<int32_t>(room.jackpotPool))),
                             {{4, c.roomId}}));
}

// Seats and queue are kept by the room's seats object, whose Apply returns 0 or a code. This
// method checks who asks and spreads what changed.
void FakeRoomServer::HandleMic(Connection& c, const RoomFrame& f)
{
    // Too short, or sent from outside a room: no answer at all.
    if (c.roomId == 0 || f.body.size() < 16)
        return;
    const MicRequest r{Get32(f.body, 0), Get32(f.body, 4), Get32(f.body, 8), Get32(f.body, 12)};
    const int32_t roomId = c.roomId;
    Room& room = m_rooms[roomId];
    WireUser target;
    int32_t result = kNoRight;
    // In the asker's own name only; the sender is the connection's user.
    if (r.ownId == c.user.userId) {
        const bool listed = FindListed(roomId, r.targetId, target) != nullptr;
        const bool mayManage = listed && MayManage(AsListed(roomId, c.user).roleWord, target.roleWord);
        // Another user must be in the room. Whether the operation then needs a manager's right is
        // left to Apply, which is told if the asker has it over this target.
        result = r.targetId != c.user.userId && !listed ? kNoSuchUser : room.seats.Apply(r, mayManage);
    }
    // A queued user hears his place, and so does everyone else.
    std::string change = f.body.substr(0, 16);
    // The place is known only after Apply has queued the user, so the record is written anew and
    // does not repeat what the client sent.
    if (result == 0 && r.operation == 0)
        change = WriteMicRecord(r.ownId, 0, room.seats.QueuePlace(r.targetId), r.targetId);
    // The asker always gets his 16 bytes back with the result behind them; the others hear of
    // changes only.
    SendTo(c, WriteRoomFrame(kRoomMic, change + Le32(result), {{3, result}, {4, roomId}}));
    if (result == 0)
        SendToOthers(c, WriteRoomFrame(kRoomItems, RoomItemBytes(13, change), {{4, roomId}}));
}

void FakeRoomServer::HandleChat(Connection& c, const RoomFrame& f)
{
    if (c.roomId == 0 || f.body.size() < kChatBytes) {
        SendTo(c, WriteRoomFrame(kRoomChat, "", {{3, kNotJoined}}));
        return;
    }
    // A muted member is told so and his line goes to nobody.
    if (auto room = m_rooms.find(c.roomId); room != m_rooms.end() && room->second.muted.count(c.user.userId)) {
        SendTo(c, WriteRoomFrame(kRoomChat, "", {{3, kRoomMuted}, {4, c.roomId}}));
        return;
    }
    std::string record = f.body.substr(0, kChatBytes);
    // The addressee at 4 stays as sent; the others learn the sender at 12
    // from the server, not from what the client wrote there.
    Put32(record, 12, c.user.userId);
    // The sender gets an empty confirmation and not his own line; the relay below skips him.
    SendTo(c, WriteRoomFrame(kRoomChat, "", {{4, c.roomId}}));
    const std::string relayed = WriteRoomFrame(kRoomChat, RoomItemBytes(5, record), {{4, c.roomId}});
    const int32_t only = Get32(record, kSecondTargetAt);
    if (only == 0) {
        SendToOthers(c, relayed);
        return;
    }
    // A line with a second target is that member's alone.
    bool delivered = false;
    for (const Connection& other : m_connections) {
        if (&other != &c && other.fd >= 0 && other.roomId == c.roomId && other.user.userId == only) {
            SendTo(other, relayed);
            delivered = true;
        }
    }
    // Tried only when no connected member took the line, so a resident answers whispers but not
    // other private lines.
    if (!delivered && Get16(record, kChatKindAt) == kWhisperKind)
        AnswerWhisper(c, only);
}

// Returns false, having sent nothing, when the room has no resident with this id.
bool FakeRoomServer::AnswerWhisper(const Connection& c, int32_t residentId)
{
    auto room = m_rooms.find(c.roomId);
    if (room == m_rooms.end())
        return false;
    const std::vector<WireUser>& residents = room->second.content.residents;
    auto resident = std::find_if(residents.begin(), residents.end(),
                                 [&](const WireUser& u) { return u.userId == residentId; });
    if (resident == residents.end())
        return false;
    ChatLine line;
    // The asker is both addressee and second target, and only his connection gets the frame, so
    // the answer is as private as the whisper was.
    line.addressee = c.user.userId;
    line.secondTarget = c.user.userId;
    line.senderId = residentId;
    line.roomId = c.roomId;
    line.kind = kWhisperKind;
    line.text = resident->name + " 对： " + c.user.name + " 悄悄地说： " + kWhisperAnswer;
    line.colour = kResidentColour;
    line.fontFace = kResidentFont;
    line.fontHeight = 14;
    line.fontWeight = 400;
    SendTo(c, WriteRoomFrame(kRoomChat, RoomItemBytes(5, WriteChatLine(line)), {{4, c.roomId}}));
    return true;
}

void FakeRoomServer::HandleFindUser(Connection& c, const RoomFrame& f)
{
    // A body without the id searches for 0.
    int32_t wanted = f.body.size() >= 8 ? Get32(f.body, 4) : 0;
    WireUser user;
    // The asker's own room goes first, so somebody listed in several rooms is found here.
    if (c.roomId != 0 && FindListed(c.roomId, wanted, user)) {
        SendTo(c, WriteRoomFrame(kRoomFindUser, WriteWireUser(user), {{4, c.roomId}}));
        return;
    }
    // Someone in another room is found there.
    for (const auto& [roomId, room] : m_rooms)
        if (c.roomId != 0 && roomId != c.roomId && FindListed(roomId, wanted, user)) {
            SendTo(c, WriteRoomFrame(kRoomFindUser, WriteWireUser(user), {{4, c.roomId}}));
            return;
        }
    SendTo(c, WriteRoomFrame(kRoomFindUser, "", {{3, kNoSuchUser}, {4, c.roomId}}));
}

// Serves kick and mute, which share their record and checks. They part after the answer: a mute is
// only noted, while a kick also bars the target and puts him out.
void FakeRoomServer::HandleCommand(Connection& c, const RoomFrame& f)
{
    const bool kick = f.id() == kRoomKick;
    if (c.roomId == 0 || f.body.size() < kUserCommandBytes) {
        SendTo(c, WriteRoomFrame(f.id(), "", {{3, kNotJoined}}));
        return;
    }
    std::string record = f.body.substr(0, kUserCommandBytes);
    int32_t roomId = c.roomId, target = Get32(record, 8), mode = Get32(record, 12);
    WireUser actor = AsListed(roomId, c.user), victim;
    int32_t result = 0;
    // The order fixes which code is given: a wrong name or room first, then an unknown target, and
    // last a target whom the actor may not manage.
    if (Get32(record, 0) != c.user.userId || Get32(record, 4) != roomId)
        result = kNoRight; // a command in someone else's name, or for another room
    else if (!FindListed(roomId, target, victim))
        result = kNoSuchUser;
    else if (!MayManage(actor.roleWord, victim.roleWord))
        result = kNoRight;
    SendTo(c, WriteRoomFrame(f.id(), "", {{3, result}, {4, roomId}}));
    if (result != 0)
        return;
    // Sent to the whole room, the target included. It must come before PutOut, or a kicked member
    // would be outside and miss it.
    SendToRoom(roomId, WriteRoomFrame(kRoomItems, RoomItemBytes(kick ? 4 : 9, record), {{4, roomId}}));
    Room& room = m_rooms[roomId];
    if (!kick) {
        // Only the presence of the entry matters; HandleChat and AsListed look it up, so the mute
        // outlasts a new entry.
        room.muted[target] = true;
        return;
    }
    constexpr int32_t kOutWithBan = 2;
    // Mode 2 bars the user for as long as the server holds the room. Other modes store an end
    // time, 1200000 ms from now, that HandleLogin compares with the clock.
    if (mode == kOutWithBan)
        room.banned[target] = true;
    else
        room.kickedUntilMs[target] = NowMs() + kKickedForMs;
    PutOut(roomId, target);
}

// Makes the same checks in the same order as a mute. Lifting the mute of somebody who is not muted
// succeeds as well and is announced.
void FakeRoomServer::HandleUnmute(Connection& c, const RoomFrame& f)
{
    if (c.roomId == 0 || f.body.size() < kUnmuteCommandBytes) {
        SendTo(c, WriteRoomFrame(f.id(), "", {{3, kNotJoined}}));
        return;
    }
    std::string record = f.body.substr(0, kUnmuteCommandBytes);
    int32_t roomId = c.roomId, target = Get32(record, 8);
    WireUser victim;
    int32_t result = 0;
    if (Get32(record, 0) != c.user.userId || Get32(record, 4) != roomId)
        result = kNoRight;
    else if (!FindListed(roomId, target, victim))
        result = kNoSuchUser;
    else if (!MayManage(AsListed(roomId, c.user).roleWord, victim.roleWord))
        result = kNoRight;
    SendTo(c, WriteRoomFrame(f.id(), "", {{3, result}, {4, roomId}}));
    if (result != 0)
        return;
    m_rooms[roomId].muted.erase(target);
    SendToRoom(roomId, WriteRoomFrame(kRoomItems, RoomItemBytes(16, record), {{4, roomId}}));
}

void FakeRoomServer::HandleRoomRequest(Connection& c, const RoomFrame& f)
{
    // The 16-byte request sub-header, then its data: uint16 16, the
    // operation, the session id, the target, the room.
    constexpr size_t kSubAt = 12, kDataAt = 16;
    // A body too short for the sub-header counts as request 0.
    int32_t sub = f.body.size() >= kDataAt ? Get32(f.body, kSubAt) : 0;
    if (c.roomId != 0 && sub == kPropVersion) {
        SendTo(c, WriteRoomFrame(kRoomItems, RoomItemBytes(31, Le32(m_catalogue.version)), {{4, c.roomId}}));
        return;
    }
    // Each request handled here returns on its own. What remains after this series are the
    // appointments and the blacklist.
    if (c.roomId != 0 && sub == kPropCatalogue)
        return SendCatalogue(c);
    if (c.roomId != 0 && sub == kHornRequest)
        return HandleHorn(c, f.body.substr(std::min(f.body.size(), kDataAt)));
    if (c.roomId != 0 && (sub == kPackageHorn || sub == kPackageFlyScreen))
        return HandlePackageHorn(c, sub, f.body.substr(std::min(f.body.size(), kDataAt)));
    if (c.roomId != 0 && (sub == kGift || sub == kGiftFlagged))
        return HandleGift(c, f.body.substr(std::min(f.body.size(), kDataAt)));
    if (c.roomId != 0 && sub == kPackageProp)
        return HandlePackageProp(c, f.body.substr(std::min(f.body.size(), kDataAt)));
    // Gets the first try at numbers not matched above and says whether it took the request. The
    // min matters here: with a body shorter than 16 bytes, substr would throw.
    if (c.roomId != 0 && HandleSpecialGiftRequest(c, sub, f.body.substr(std::min(f.body.size(), kDataAt))))
        return;
    if (c.roomId == 0 || (sub != kSetManager && sub != kBlacklist) || f.body.size() < kDataAt + 16)
        return; // kept for the tests to read
    int32_t roomId = c.roomId;
    int16_t operation = static_cast<int16_t>(Get16(f.body, kDataAt + 2));
    int32_t target = Get32(f.body, kDataAt + 8);
    // Operations 1 and 3 add, the others take away.
    bool adding = operation == 1 || operation == 3;
    int32_t actorWord = AsListed(roomId, c.user).roleWord;
    Room& room = m_rooms[roomId];
    WireUser victim;
    int32_t result = 0;
    if (sub == kBlacklist) {
        constexpr int kOwnerRank = 3;
        // Only an owner's rank or above may change the blacklist. The target need not be in the
        // room, and one who is stays inside: the list is read at his next login.
        if (Get32(f.body, kDataAt + 4) != c.user.userId || ManagementRank(actorWord) < kOwnerRank ||
            (operation != 1 && operation != 2))
            result = kNoRight;
        else if (adding == (room.blacklist.count(target) != 0))
            result = adding ? 21765 : 21766;
        else if (adding)
            room.blacklist[target] = true;
        else
            room.blacklist.erase(target);
        SendTo(c, NotifyFrame(kBlacklist, WriteManagerResult(operation, target, roomId, c.user.userId, result)));
        return;
    }
    // Operations 1 and 2 concern the manager's bit, the others the deputy's. MayAppoint then
    // decides if the asker's rank allows the operation.
    int32_t bit = operation == 1 || operation == 2 ? kRoleRoomManager : kRoleDeputyOwner;
    if (Get32(f.body, kDataAt + 4) != c.user.userId || !MayAppoint(actorWord, operation))
        result = kNoRight;
    else if (!FindListed(roomId, target, victim))
        result = kNoSuchUser;
    else if (adding && (victim.roleWord & bit))
        result = 21765; // already one
    else if (!adding && !(victim.roleWord & bit))
        result = 21766; // not one
    std::string answer = NotifyFrame(kSetManager, WriteManagerResult(operation, target, roomId, c.user.userId, result));
    // A refusal is the asker's alone, while a change is told to the whole room in the same notice.
    if (result != 0) {
        SendTo(c, answer);
        return;
    }
    room.rolesKept = true; // the room's roles now count for everybody
    // For a user without an entry the lookup creates one with 0, so adding starts from no room
    // role at all.
    room.content.roles[target] = adding ? (room.content.roles[target] | bit) : (room.content.roles[target] & ~bit);
    SendToRoom(roomId, answer);
}

void FakeRoomServer::HandleSetPassword(Connection& c, const RoomFrame& f)
{
    int32_t roomId = c.roomId;
    constexpr int kDeputyRank = 2;
    // A deputy's rank is needed. A body over 64 bytes is refused with the same code, as it would
    // not fit the field that logins are compared with.
    if (roomId == 0 || f.body.size() > 64 || ManagementRank(AsListed(roomId, c.user).roleWord) < kDeputyRank) {
        SendTo(c, WriteRoomFrame(kRoomSetPassword, "", {{3, kNoRight}, {4, roomId}}));
        return;
    }
    // The text as the client sends it is what its later logins carry.
    if (f.body.empty())
        m_passwords.erase(roomId);
    else
        m_passwords[roomId] = f.body + std::string(64 - f.body.size(), '\0');
    SendTo(c, WriteRoomFrame(kRoomSetPassword, "", {{4, roomId}}));
}

void FakeRoomServer::HandleSetTime(Connection& c, const RoomFrame& f)
{
    if (c.roomId == 0 || f.body.size() < 16)
        return;
    int32_t roomId = c.roomId;
    if (ManagementRank(AsListed(roomId, c.user).roleWord) < 1) {
        SendTo(c, WriteRoomFrame(kRoomSetTime, "", {{3, kNoRight}, {4, roomId}}));
        return;
    }
    RoomFurnishing& r = m_rooms[roomId].content;
    // Subcommand 1 sets the interval from the word at 8; subcommand 0 switches one chat flag.
    uint16_t sub = Get16(f.body, 2);
    int32_t kind = Get32(f.body, 4);
    // The kind is the number of the bit, and the byte at 12 says on or off: kind 3 with a byte
    // other than 0 sets 0x8. Kinds outside 0 to 31 change nothing, as such a shift would be
    // undefined.
    if (sub == 1)
        r.chatInterval = Get32(f.body, 8);
    else if (sub == 0 && kind >= 0 && kind < 32)
        r.chatFlags = f.body[12] ? (r.chatFlags | (1u << kind)) : (r.chatFlags & ~(1u << kind));
    SendTo(c, WriteRoomFrame(kRoomSetTime, "", {{4, roomId}}));
    // Everybody gets the settings as they are now, the one who changed them too, even when the
    // request altered nothing.
    SendToRoom(roomId, WriteRoomFrame(kRoomState, WriteChatSettings(r.chatFlags, r.chatInterval), {{4, roomId}}));
}

void FakeRoomServer::HandleQueryIp(Connection& c, const RoomFrame& f)
{
    constexpr size_t kAnswerBytes = 72;
    // The user asked about is named in word 5 of the header, not in the body.
    int32_t roomId = c.roomId, wanted = f.word[5];
    WireUser user;
    if (roomId == 0 || !FindListed(roomId, wanted, user)) {
        SendTo(c, WriteRoomFrame(kRoomQueryIp, "", {{3, kNoSuchUser}, {4, roomId}}));
        return;
    }
    // Looking up one's own address needs no rank.
    if (!MayManage(AsListed(roomId, c.user).roleWord, user.roleWord) && wanted != c.user.userId) {
        SendTo(c, WriteRoomFrame(kRoomQueryIp, "", {{3, kNoRight}, {4, roomId}}));
        return;
    }
    // Residents have no connection, so loopback stands for them unless a test set an address. For
    // connected users the peer address replaces it, and a set address goes before both.
    uint32_t address = htonl(INADDR_LOOPBACK);
    if (auto known = m_addresses.find(wanted); known != m_addresses.end())
        address = known->second;
    else
        for (const Connection& other : m_connections)
            if (other.fd >= 0 && other.joined && other.user.userId == wanted)
                address = other.peer;
    std::string answer(kAnswerBytes, '\0');
    Put32(answer, 0, wanted);
    Put32(answer, 4, static_cast<int32_t>(address));
    SendTo(c, WriteRoomFrame(kRoomQueryIp, answer, {{4, roomId}}));
}

// A gift request: a 44-byte head (name block length at 2, sender, receiver,
// prop and count from 4), then the names. The sender pays the catalogue's
// dot price from its balance; the receiver gets the receiver's value.
void FakeRoomServer::HandleGift(Connection& c, const std::string& request)
{
    constexpr size_t kHead = 44;
    if (request.size() < kHead || Get32(request, 4) != c.user.userId)
        return; // only a member's own gifts
    // The stated length is cut to what follows the head, so a wrong one cannot reach past the
    // request.
    const size_t names = std::min<size_t>(Get16(request, 2), request.size() - kHead);
    GiftNotice g;
    g.senderId = c.user.userId;
    g.receiverId = Get32(request, 8);
    g.propId = Get32(request, 12);
    g.count = g.units = Get32(request, 16);
    g.roomId = c.roomId;
    g.time = static_cast<int32_t>(time(nullptr));
    g.nameBlock = request.substr(kHead, names);
    // A flagged gift takes its own path, and neither the price nor the balance is looked at here.
    // The notice filled so far is moved along.
    if (static_cast<uint8_t>(request[34]) == 1)
        return HandleFlaggedGift(c, request, std::move(g));
    const FakeProp* prop = nullptr;
    // If the catalogue lists an id twice, the first entry counts.
    for (const auto& chunk : m_catalogue.chunks)
        for (const FakeProp& p : chunk)
            if (p.id == g.propId && !prop)
                prop = &p;
    // An account seen for the first time starts with the default balance, and that entry stays.
    auto balance = m_balances.try_emplace(g.senderId, kDefaultBalance).first;
    // Calculated in 64 bits: 100 dots times 30000000 would already overflow 32.
    const int64_t cost = prop ? int64_t(prop->priceDot) * g.count : 0;
    // Tested before the balance, because a count below 0 would make the cost negative and the
    // payment would add money.
    if (!prop || g.count <= 0) {
        g.result = 1;
    } else if (cost > balance->second) {
        g.result = kGiftBalanceTooLow;
    }
    if (g.result != 0) {
        SendTo(c, NotifyFrame(kGiftNotice, WriteGiftNotice(g)));
        return;
    }
    balance->second -= cost;
    // Taken right after the payment. In a gift to oneself the value received is credited later and
    // is not in this number.
    g.senderBalance = static_cast<int32_t>(balance->second);
    // The record has 32 bits for the value, so it stops at INT32_MAX; the receiver is credited
    // with the same limited amount.
    g.receiverValue = static_cast<int32_t>(std::min<int64_t>(int64_t(prop->recvDot) * g.count, INT32_MAX));
    auto received = m_balances.try_emplace(g.receiverId, kDefaultBalance).first;
    received->second += g.receiverValue;
    g.pictureKind = 0;
    // A prop with a lucky award is announced by a single notice that carries the award, not by
    // two.
    if (auto lucky = m_luckyAwards.find(g.propId); lucky != m_luckyAwards.end())
        SendToRoom(c.roomId, NotifyFrame(kGiftNotice, WriteLuckyAwardNotice(g, lucky->second)));
    else
        SendToRoom(c.roomId, NotifyFrame(kGiftNotice, WriteGiftNotice(g)));
    if (m_giftEcho)
        EchoGift(g);
}

// The site's gift line: item 27, a room text of kind 13 from the sender
// whose 512-byte text area holds 260, a word, and the gift record as far as
// it fits.
void FakeRoomServer::EchoGift(const GiftNotice& gift)
{
    constexpr size_t kHead = 80, kTextArea = 512;
    std::string record(kHead + kTextArea, '\0');
    Put32(record, 0, gift.senderId);
    Put32(record, 4, 13);
    Put16(record, kHead, 260);
    const std::string notice = WriteGiftNotice(gift);
    // Replaces exactly as many bytes as it copies, at most 512 - 4 = 508, so the record keeps its
    // 592 bytes.
    record.replace(kHead + 4, std::min(notice.size(), kTextArea - 4), notice, 0, kTextArea - 4);
    // Goes to the members of all rooms, and each frame names the room of the member who gets it.
    for (const Connection& member : m_connections)
        if (member.fd >= 0 && member.roomId != 0)
            SendTo(member, WriteRoomFrame(kRoomItems, RoomItemBytes(27, record), {{4, member.roomId}}));
}

// A package prop given away: {"userid", "dstuserid", "packageid",
// "packagenum", ...} in UTF-8. The sender hears the result: errorno 0 and
// what is left, or errorno 1 when it does not own that many.
void FakeRoomServer::HandlePackageProp(Connection& c, const std::string& json)
{
    const int32_t sender = static_cast<int32_t>(JsonNumber(json, "userid"));
    const int32_t receiver = static_cast<int32_t>(JsonNumber(json, "dstuserid"));
    const int32_t prop = static_cast<int32_t>(JsonNumber(json, "packageid"));
    const int64_t count = JsonNumber(json, "packagenum");
    // Looking up a prop the user never had creates a count of 0, and any gift of it then fails.
    int64_t& owned = m_packages[{c.user.userId, prop}];
    // The JSON must name the connection's own user. Owning 5, a gift of 3 answers errorno 0 with 2
    // left; a gift of 6 answers errorno 1 with 0 given and 5 left.
    const bool given = sender == c.user.userId && count > 0 && count <= owned;
    if (given)
        owned -= count;
    std::string answer = "{\"errorno\": " + std::to_string(given ? 0 : 1) + ", \"userid\": " +
                               std::to_string(c.user.userId) + ", \"packageid\": " + std::to_string(prop) +
                               ", \"touserid\": " + std::to_string(receiver) + ", \"realpackagenum\": " +
                               std::to_string(given ? count : 0) + ", \"packagenumleft\": " + std::to_string(owned);
    const auto lucky = m_luckyWins.find(prop);
    // The wins belong in the answer only when the prop was really given away.
    if (given && lucky != m_luckyWins.end())
        answer += ", \"wininfo\": " + LuckyWinsJson(lucky->second);
    answer += "}";
    SendTo(c, NotifyFrame(kPackageProp, answer));
    // The other members get a chat line made from the complete answer, so it is sent after the
    // closing brace was added.
    if (given && lucky != m_luckyWins.end())
        SendToOthers(c, WriteRoomFrame(kRoomChat, RoomItemBytes(5, WriteLuckyBoxSummary(c.user.userId, answer)),
                                       {{4, c.roomId}}));
}

// Word 8 carries how many free gifts the user holds, and word 9 the seconds that have passed.
void FakeRoomServer::SendFreeGiftTimer(Connection& c, int32_t elapsedSeconds)
{
    const int64_t held = m_packages[{c.user.userId, kFreeGiftProp}];
    SendTo(c, WriteRoomFrame(kServerTimer, "", {{4, c.roomId}, {8, static_cast<int32_t>(held)}, {9, elapsedSeconds}}));
}

void FakeRoomServer::RunFreeGifts()
{
    const uint64_t now = NowMs();
    for (Connection& c : m_connections) {
        if (c.fd < 0 || c.roomId == 0)
            continue;
        auto room = m_rooms.find(c.roomId);
        if (room == m_rooms.end() || room->second.content.freeGiftSeconds <= 0)
            continue;
        // Each connection has its own time, counted from its arrival or from its last free gift.
        if (now - c.freeGiftSinceMs < static_cast<uint64_t>(room->second.content.freeGiftSeconds) * 1000)
            continue;
        ++m_packages[{c.user.userId, kFreeGiftProp}];
        // Counting restarts from now and not from when the gift was due, so a stalled server does
        // not hand out the missed ones afterwards.
        c.freeGiftSinceMs = now;
        SendFreeGiftTimer(c, 0);
    }
}

void FakeRoomServer::SetPackageCount(int32_t userId, int32_t propId, int64_t count)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_packages[{userId, propId}] = count;
}

void FakeRoomServer::SetGiftEcho(bool echo)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_giftEcho = echo;
}

void FakeRoomServer::SetBalance(int32_t userId, int64_t balance)
{
    std::lock_guard<std::mutex> lock(m_lock);
    // Set before the user joins, this balance wins over the one he brings, as the join only fills
    // in a missing entry.
    m_balances[userId] = balance;
}

int64_t FakeRoomServer::Balance(int32_t userId) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    auto found = m_balances.find(userId);
    // Reports the default for an unknown user without creating an account for him.
    return found != m_balances.end() ? found->second : kDefaultBalance;
}

void FakeRoomServer::SendCatalogue(Connection& c)
{
    // Version 0 means that no catalogue was set, and the request goes unanswered.
    if (m_catalogue.version == 0)
        return; // nothing to hand out
    // The categories go ahead of the props that refer to them.
    SendTo(c, NotifyFrame(kCategoryList, CategoryJson(m_catalogue.categories)));
    for (size_t i = 0; i < m_catalogue.chunks.size(); ++i)
        SendTo(c, NotifyFrame(kPropCatalogue, CatalogueChunk(m_catalogue, i)));
}

void FakeRoomServer::HandleData(Connection& c, const RoomFrame& f)
{
    // Session id, kind, value, room; the sender's name at 16; the data at 80.
    constexpr size_t kDataAt = 80;
    int32_t kind = f.body.size() >= 8 ? Get32(f.body, 4) : 0;
    // The timed notice has a data field of 1024 bytes, the other kinds have 512. A body shorter
    // than 80 bytes plus that field is refused.
    size_t field = kind == 4 ? 1024 : 512;
    if (c.roomId == 0 || f.body.size() < kDataAt + field) {
        SendTo(c, WriteRoomFrame(kRoomData, "", {{3, kNotJoined}, {4, c.roomId}}));
        return;
    }
    std::string record = f.body.substr(0, kDataAt + field);
    // The others learn who sent it from the server, and the data as written.
    Put32(record, 0, c.user.userId);
    // Overwrites the 64 bytes of the name field with as many, so the data behind it stays at 80.
    record.replace(16, 64, TextField(c.user.name, 64));
    SendTo(c, WriteRoomFrame(kRoomData, "", {{4, c.roomId}}));
    const std::string item = WriteRoomFrame(kRoomItems, RoomItemBytes(7, record), {{4, c.roomId}});
    // A room game shows in every member's chat, the manager's who set it too.
    if (kind == kRoomGameKind) {
        SendToRoom(c.roomId, item);
        return;
    }
    // Ordinary data goes to the others only; the sender has had his confirmation.
    if (kind != kTimedNoticeKind)
        return SendToOthers(c, item);
    // The timed notice is the room's from now on: everybody sees it, the
    // sender too, and so does each who enters later.
    m_rooms[c.roomId].timedNotice = record;
    SendToRoom(c.roomId, item);
}

// Hands out the result set by FailNextHorn and resets it to 0, so it holds for one horn whichever
// way that horn comes in.
int32_t FakeRoomServer::TakeHornResult()
{
    const int32_t result = m_nextHornResult;
    m_nextHornResult = 0;
    return result;
}

void FakeRoomServer::HandleHorn(Connection& c, const std::string& data)
{
    // A 16-byte head {16, 1104, session, kind}, then the horn: the session
    // at 0, the kind at 4, the room at 12, the sender's chat record at 80.
    constexpr size_t kHornAt = 16;
    // A request too short for the whole horn gets no result and does not use up a failure set by
    // the test.
    if (data.size() < kHornAt + kHornItemBytes)
        return;
    const int32_t kind = Get32(data, kHornAt + 4);
    const std::string record = data.substr(kHornAt + kHornRecordAt, kHornRecordBytes);
    // Built anew from the connection's id, name and role; only the kind and the chat record are
    // the client's.
    const std::string item =
        WriteHornItem(c.user.userId, kind, c.roomId, c.user.name, AsListed(c.roomId, c.user).roleWord, record);
    const int32_t result = TakeHornResult();
    // The sender hears the result before the horn goes round. The cost is stated only for a horn
    // that worked, and no balance is changed here.
    SendTo(c, NotifyFrame(kHornResultNotice, WriteHornResult(result, result == 0 ? HornCost(kind) : 0, item)));
    if (result == 0)
        RelayHorn(kind, item, &c);
}

void FakeRoomServer::HandlePackageHorn(Connection& c, int32_t sub, const std::string& data)
{
    // The text ends at its first null, or with the data when there is none.
    const std::string json = data.substr(0, data.find('\0'));
    const PackageHorn horn = ReadPackageHorn(json);
    // JSON that could not be read fails with 1 and leaves a result set by FailNextHorn for the
    // next horn.
    const int32_t result = horn.ok ? TakeHornResult() : 1;
    std::string answer = WritePackageHornResult(result, c.user.userId, horn.packageId);
    answer.push_back('\0');
    SendTo(c, NotifyFrame(kPackageResultNotice, answer));
    if (result != 0)
        return;
    // A package horn takes the path of kind 3 and a package fly-screen that of kind 12, so they
    // are relayed just like horns from the dialogs.
    const int32_t kind = sub == kPackageHorn ? 3 : 12;
    RelayHorn(kind, WriteHornItem(c.user.userId, kind, c.roomId, c.user.name, AsListed(c.roomId, c.user).roleWord,
                                  WriteHornChatRecord(horn.colour, horn.content)),
              &c);
}

void FakeRoomServer::RelayHorn(int32_t kind, const std::string& item, const Connection* sender)
{
    // Horns of other kinds are answered but go to nobody.
    if (kind != 3 && kind != 5 && kind != 12)
        return;
    const int16_t type = kind == 12 ? 26 : 7;
    for (const Connection& other : m_connections) {
        // Reaches members of every room. A null sender matches no connection, so a resident's horn
        // leaves nobody out.
        if (&other != sender && other.fd >= 0 && other.roomId != 0)
            SendTo(other, WriteRoomFrame(kRoomItems, RoomItemBytes(type, item), {{4, other.roomId}}));
    }
}

void FakeRoomServer::FailNextHorn(int32_t result)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_nextHornResult = result;
}

bool FakeRoomServer::SendResidentHorn(int32_t roomId, int32_t residentId, int32_t kind, const std::string& text)
{
    std::lock_guard<std::mutex> lock(m_lock);
    auto room = m_rooms.find(roomId);
    if (room == m_rooms.end())
        return false;
    for (const WireUser& resident : room->second.content.residents) {
        if (resident.userId != residentId)
            continue;
        const std::string name = resident.name;
        // A fly-screen horn shows the bare text. The other kinds put the name in front:
        // "小红(30000002):", a line break, then the text.
        const std::string shown = kind == 12 ? text : name + "(" + std::to_string(residentId) + "):\r\n" + text;
        RelayHorn(kind, WriteHornItem(residentId, kind, roomId, name, AsListed(roomId, resident).roleWord,
                                      WriteHornChatRecord(0, shown)),
                  nullptr);
        // True says that the resident was found; somebody need not be connected to hear him.
        return true;
    }
    return false;
}

std::string FakeRoomServer::TimedNotice(int32_t roomId) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    auto room = m_rooms.find(roomId);
    return room == m_rooms.end() ? std::string() : room->second.timedNotice;
}

void FakeRoomServer::HandleTransfer(Connection& c, const RoomFrame& f)
{
    // {source room, target room, 1}: the others of the source room are told
    // to go to the target (item 19).
    constexpr int kOwnerRank = 3;
    // An owner's rank is required, and the source must be the asker's own room.
    int32_t result = 0;
    if (c.roomId == 0 || f.body.size() < 12)
        result = kNotJoined;
    else if (Get32(f.body, 0) != c.roomId || ManagementRank(AsListed(c.roomId, c.user).roleWord) < kOwnerRank)
        result = kNoRight;
    SendTo(c, WriteRoomFrame(kRoomTransfer, "", {{3, result}, {4, c.roomId}}));
    // Only the first 12 bytes are passed on. The server moves nobody: the clients leave and enter
    // by themselves.
    if (result == 0)
        SendToOthers(c, WriteRoomFrame(kRoomItems, RoomItemBytes(19, f.body.substr(0, 12)), {{4, c.roomId}}));
}

void FakeRoomServer::HandleTempManager(Connection& c, const RoomFrame& f)
{
    // The 16-byte sub-header, then {uint16 20, operation, 0, own id, target, room}.
    constexpr size_t kRecordAt = 16;
    constexpr int kDeputyRank = 2;
    if (c.roomId == 0 || f.body.size() < kRecordAt + 20)
        return; // kept for the tests to read
    int32_t roomId = c.roomId;
    int16_t operation = static_cast<int16_t>(Get16(f.body, kRecordAt + 2));
    int32_t target = Get32(f.body, kRecordAt + 12);
    Room& room = m_rooms[roomId];
    // Read before anything changes; it decides between 21765 for one who is already a temporary
    // manager and 21766 for one who is not.
    bool already = room.tempManagers.count(target) != 0;
    WireUser victim;
    int32_t code = 0;
    if (Get32(f.body, kRecordAt + 8) != c.user.userId ||
        ManagementRank(AsListed(roomId, c.user).roleWord) < kDeputyRank || (operation != 0 && operation != 1))
        code = kNoRight;
    else if (!FindListed(roomId, target, victim))
        code = kNoSuchUser;
    else if (operation == 0 && already)
        code = 21765;
    else if (operation == 1 && !already)
        code = 21766;
    std::string result =
        WriteTempManagerResult(operation, static_cast<int16_t>(code), c.user.userId, target, roomId);
    // The answer repeats the request's form: a 16-byte sub-header with its own size and that of
    // the record, then the record itself.
    std::string sub(16, '\0');
    Put16(sub, 0, 16);
    Put16(sub, 2, static_cast<uint16_t>(result.size()));
    SendTo(c, WriteRoomFrame(kRoomTempManager, sub + result, {{4, roomId}}));
    if (code != 0)
        return;
    if (operation == 0)
        room.tempManagers[target] = true;
    else
        room.tempManagers.erase(target);
    // The others get the bare result record as item 21; the asker already has it in the reply.
    SendToOthers(c, WriteRoomFrame(kRoomItems, RoomItemBytes(21, result), {{4, roomId}}));
}

// Takes the user out both as a resident and as a connected member. A connection stays open and can
// try to enter again, which HandleLogin then judges.
void FakeRoomServer::PutOut(int32_t roomId, int32_t userId)
{
    std::string leave = WriteRoomFrame(kRoomLeave, RoomItemBytes(2, Le32(userId)), {{4, roomId}});
    if (auto room = m_rooms.find(roomId); room != m_rooms.end()) {
        auto& residents = room->second.content.residents;
        auto gone = std::remove_if(residents.begin(), residents.end(),
                                   [&](const WireUser& u) { return u.userId == userId; });
        // A resident has no connection whose leaving would be announced, so the leave frame is
        // sent here.
        if (gone != residents.end()) {
            residents.erase(gone, residents.end());
            SendToRoom(roomId, leave);
        }
    }
    for (Connection& c : m_connections)
        if (c.fd >= 0 && c.roomId == roomId && c.user.userId == userId)
            LeaveRoom(c);
}

// Residents come first in their stored order, then the connected members, each with the role and
// marks that hold in this room.
std::vector<WireUser> FakeRoomServer::ListedUsers(int32_t roomId) const
{
    std::vector<WireUser> out;
    if (auto room = m_rooms.find(roomId); room != m_rooms.end())
        for (const WireUser& resident : room->second.content.residents)
            out.push_back(AsListed(roomId, resident));
    for (const Connection& c : m_connections)
        if (c.fd >= 0 && c.roomId == roomId)
            out.push_back(AsListed(roomId, c.user));
    return out;
}

// Works on a copy, so the stored user keeps the role word he came with and the room's view is
// worked out afresh each time.
WireUser FakeRoomServer::AsListed(int32_t roomId, WireUser user) const
{
    user.roleWord = Role(roomId, user.userId, user.roleWord);
    constexpr int32_t kMutedBit = 0x1, kTempManagerBit = 0x2;
    if (auto room = m_rooms.find(roomId); room != m_rooms.end()) {
        // The marks are added to the status word and never cleared, so bits that the user brought
        // along stay.
        if (room->second.muted.count(user.userId))
            user.wordB |= kMutedBit;
        if (room->second.tempManagers.count(user.userId))
            user.wordB |= kTempManagerBit;
    }
    return user;
}

// The first of ListedUsers with the id, without listing a crowd for each look-up.
const WireUser* FakeRoomServer::FindListed(int32_t roomId, int32_t userId, WireUser& out) const
{
    const WireUser* found = nullptr;
    if (auto room = m_rooms.find(roomId); room != m_rooms.end())
        for (const WireUser& resident : room->second.content.residents)
            if (resident.userId == userId) {
                found = &resident;
                break;
            }
    // The condition ends the search at the first match, and connections are looked at only when no
    // resident has the id.
    for (size_t i = 0; !found && i < m_connections.size(); ++i)
        if (const Connection& c = m_connections[i]; c.fd >= 0 && c.roomId == roomId && c.user.userId == userId)
            found = &c.user;
    if (!found)
        return nullptr;
    // The result is copied into the caller's object and the pointer refers to that copy, so it
    // holds even if the lists change. When nobody is found, out is left untouched.
    out = AsListed(roomId, *found);
    return &out;
}

// Works out the role word in two steps: a word set by the test replaces the one sent, then the
// room's table replaces the room-role bits.
int32_t FakeRoomServer::Role(int32_t roomId, int32_t userId, int32_t sentWord) const
{
    auto known = m_roles.find(userId);
    int32_t word = known != m_roles.end() ? known->second : sentWord;
    auto room = m_rooms.find(roomId);
    // Until a room is furnished or has made its first appointment it has no table to go by, and
    // the word is taken whole.
    if (room == m_rooms.end() || !(room->second.furnished || room->second.rolesKept))
        return word;
    auto bits = room->second.content.roles.find(userId);
    // In such a room a user without an entry has no room role, whatever his own word claims; bits
    // outside the room's stay.
    return (word & ~kRoomRoleBits) | (bits != room->second.content.roles.end() ? bits->second : 0);
}

std::pair<uint32_t, int32_t> FakeRoomServer::SettingsOf(int32_t roomId) const
{
    auto room = m_rooms.find(roomId);
    // A room that is not known yet answers with the defaults and is not created by the question.
    if (room == m_rooms.end())
        return {kDefaultChatFlags, 0};
    return {room->second.content.chatFlags, room->second.content.chatInterval};
}

void FakeRoomServer::RunGenerators()
{
    uint64_t now = NowMs() + 1; // never 0, which means "not started"
    for (auto& [roomId, g] : m_generators) {
        bool anyone = std::any_of(m_connections.begin(), m_connections.end(),
                                  [&](const Connection& c) { return c.fd >= 0 && c.roomId == roomId; });
        // The time starts with the first member in the room. After that it runs on even when the
        // room is empty, and lines then count as sent though nobody hears them.
        if (g.startMs == 0 && !anyone)
            continue;
        if (g.startMs == 0)
            g.startMs = now;
        const ChatGenerator& script = g.script;
        if (script.linesPerSecond <= 0)
            continue;
        // The number of lines that should be out by now: 2500 ms at 4 lines a second give 10. With
        // a limit of 2 seconds the next step cuts that to 8.
        double due = static_cast<double>(now - g.startMs) * script.linesPerSecond / 1000.0;
        if (script.seconds > 0)
            due = std::min(due, script.seconds * script.linesPerSecond);
        ChatLine line;
        line.roomId = roomId;
        line.kind = script.kind;
        line.senderId = script.senderId;
        std::string name = kDefaultTalkerName;
        auto room = m_rooms.find(roomId);
        // Without a named sender the first resident talks, or the default talker in a room that
        // has none.
        if (line.senderId == 0)
            line.senderId = room != m_rooms.end() && !room->second.content.residents.empty()
                                ? room->second.content.residents.front().userId
                                : kDefaultTalkerId;
        WireUser sender;
        if (FindListed(roomId, line.senderId, sender))
            name = sender.name;
        for (; static_cast<double>(g.sent) + 1 <= due; ++g.sent) {
            line.text = name + " 说： 第" + std::to_string(g.sent + 1) + "句：大家好！";
            SendToRoom(roomId, WriteRoomFrame(kRoomChat, RoomItemBytes(5, WriteChatLine(line)), {{4, roomId}}));
        }
    }
}

void FakeRoomServer::RunScheduledPushes()
{
    if (m_scheduled.empty())
        return;
    uint64_t now = NowMs();
    // emplace keeps the time first noted for a room, so later members do not shift the schedule.
    // Nothing is noted while no push waits.
    for (const Connection& c : m_connections)
        if (c.fd >= 0 && c.roomId != 0)
            m_firstMemberMs.emplace(c.roomId, now);
    for (auto push = m_scheduled.begin(); push != m_scheduled.end();) {
        auto first = m_firstMemberMs.find(push->roomId);
        if (first == m_firstMemberMs.end() ||
            now < first->second + static_cast<uint64_t>(push->atSeconds * 1000)) {
            ++push;
            continue;
        }
        // When a push has both parts, the arrival is shown before the frame, which can then refer
        // to the new resident.
        if (push->arrival)
            Arrive(push->roomId, *push->arrival);
        if (!push->frame.empty())
            SendToRoom(push->roomId, push->frame);
        // Counted when its time has come, even if no member was left to receive it.
        ++m_pushesSent;
        push = m_scheduled.erase(push);
    }
}

// Does nothing outside a room, so it may be called again on the way to Close.
void FakeRoomServer::LeaveRoom(Connection& c)
{
    if (c.roomId == 0)
        return;
    m_rooms[c.roomId].seats.Leave(c.user.userId);
    // Sent while c.roomId still names the room, because SendToOthers picks its receivers by that
    // number.
    SendToOthers(c, WriteRoomFrame(kRoomLeave, RoomItemBytes(2, Le32(c.user.userId)), {{4, c.roomId}}));
    c.roomId = 0;
}

void FakeRoomServer::SetEntrySeat(int32_t userId, int32_t seat)
{
    std::lock_guard<std::mutex> lock(m_lock);
    // Kept after use, so the user asks for this seat on each arrival in a room.
    m_entrySeats[userId] = seat;
}

std::map<int32_t, int32_t> FakeRoomServer::MicSeats(int32_t roomId) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    auto room = m_rooms.find(roomId);
    return room == m_rooms.end() ? std::map<int32_t, int32_t>{} : room->second.seats.Seats();
}

void FakeRoomServer::SendTo(const Connection& c, const std::string& bytes)
{
    // send may take only part of the bytes, so the rest is offered again until all are written.
    size_t done = 0;
    while (c.fd >= 0 && done < bytes.size()) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error; the signal would otherwise
        // end the process. On an error or the 2-second limit the rest is dropped, and the
        // connection is left for the loop to close.
        ssize_t n = ::send(c.fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n <= 0)
            return;
        done += static_cast<size_t>(n);
    }
}

bool FakeRoomServer::SendToRoom(int32_t roomId, const std::string& bytes)
{
    bool sent = false;
    for (const Connection& c : m_connections) {
        // Connections outside any room carry 0 as well, so room 0 must not match them.
        if (c.fd >= 0 && roomId != 0 && c.roomId == roomId) {
            SendTo(c, bytes);
            sent = true;
        }
    }
    return sent;
}

// Compares addresses of list elements, so c has to be the stored connection and not a copy of it.
void FakeRoomServer::SendToOthers(const Connection& c, const std::string& bytes)
{
    for (const Connection& other : m_connections)
        if (&other != &c && other.fd >= 0 && other.roomId != 0 && other.roomId == c.roomId)
            SendTo(other, bytes);
}

void FakeRoomServer::Close(Connection& c)
{
    if (c.fd < 0)
        return;
    // The others are told first, and the seat is freed. The entry stays in the list with -1,
    // because callers may be iterating over it.
    LeaveRoom(c);
    ::close(c.fd);
    c.fd = -1;
}

} // namespace fake

namespace fake {

// The crowd is added to the residents already there without any join frames, so members present do
// not hear of it; it shows in the next login.
void FakeRoomServer::SetCrowd(int32_t roomId, int count)
{
    std::lock_guard<std::mutex> lock(m_lock);
    auto& residents = m_rooms[roomId].content.residents;
    for (const WireUser& user : MakeCrowd(roomId, count))
        residents.push_back(user);
}

void FakeRoomServer::StartChurn(const ChurnGenerator& churn)
{
    std::lock_guard<std::mutex> lock(m_lock);
    // Replaces only the script. Steps, start time and the next guest id go on from where they
    // were.
    m_churns[churn.roomId].script = churn;
}

size_t FakeRoomServer::ChurnSteps(int32_t roomId) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    const auto found = m_churns.find(roomId);
    return found == m_churns.end() ? 0 : found->second.steps;
}

std::vector<WireUser> FakeRoomServer::Listed(int32_t roomId) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return ListedUsers(roomId);
}

void FakeRoomServer::RunChurn()
{
    const uint64_t now = NowMs() + 1;
    for (auto& [roomId, churn] : m_churns) {
        const bool anyone = std::any_of(m_connections.begin(), m_connections.end(),
                                        [&](const Connection& c) { return c.fd >= 0 && c.roomId == roomId; });
        // Waits for the first member, then keeps its own time and catches up on missed steps the
        // way RunGenerators does.
        if (churn.startMs == 0 && !anyone)
            continue;
        if (churn.startMs == 0)
            churn.startMs = now;
        const double due = static_cast<double>(now - churn.startMs) * churn.script.perSecond / 1000.0;
        for (; static_cast<double>(churn.steps) + 1 <= due; ++churn.steps)
            ChurnOnce(roomId, churn.steps);
    }
}

// Each step picks the next kind and a resident from the middle of the crowd,
// so the list moves where the viewer can see it.
void FakeRoomServer::ChurnOnce(int32_t roomId, size_t step)
{
    Churn& churn = m_churns[roomId];
    auto& residents = m_rooms[roomId].content.residents;
    // The kinds take turns by step number, so a run with the same residents repeats in the same
    // order.
    const auto kind = static_cast<ChurnStep::Kind>(step % ChurnStep::kKinds);
    // A room without residents gets one whatever the kind, since the other kinds need somebody to
    // act on; this also keeps the remainder below from dividing by 0.
    if (kind == ChurnStep::Enter || residents.empty()) {
        WireUser user;
        user.userId = churn.nextId++;
        // The name shows the last five digits of the id without leading zeros: 1000000123 becomes
        // 来客123.
        user.name = "来客" + std::to_string(user.userId % 100000);
        user.roleWord = (step / ChurnStep::kKinds) % 2 ? 0x800 : 0; // now and then a VIP5
        user.secondText = "gtouxiang0.gif";
        Arrive(roomId, user);
        return;
    }
    // A large stride scatters the picks: step 3 among 100 residents gives 23757 % 100, the one at
    // 57.
    const size_t at = (step * 7919) % residents.size();
    WireUser& target = residents[at];
    // Copied, because PutOut erases the resident that target refers to.
    const int32_t id = target.userId;
    const bool guest = id >= 1000000000;
    switch (kind) {
    case ChurnStep::Leave: PutOut(roomId, id); return;
    case ChurnStep::MicJoin:
    case ChurnStep::MicLeave: {
        // {own id, op (0 joins the queue, 1 leaves), queue position, target}
        std::string record = Le32(id) + Le32(kind == ChurnStep::MicJoin ? 0 : 1) +
                             Le32(static_cast<int32_t>(step % 20) + 1) + Le32(id);
        // Only the record is sent, with a place from 1 to 20 worked out from the step; the room's
        // own seats and queue do not change.
        SendToRoom(roomId, WriteRoomFrame(kRoomItems, RoomItemBytes(13, record), {{4, roomId}}));
        return;
    }
    case ChurnStep::Manager: {
        if (guest)
            return;
        constexpr int32_t kManagerBit = 0x8;
        // Turns the right round: a manager loses it and anybody else gains it. The notice says so
        // with operation 2 or 1 and names 0 as the actor.
        const bool adding = !(AsListed(roomId, target).roleWord & kManagerBit);
        auto& room = m_rooms[roomId];
        room.rolesKept = true;
        room.content.roles[id] = adding ? (room.content.roles[id] | kManagerBit) : (room.content.roles[id] & ~kManagerBit);
        SendToRoom(roomId, NotifyFrame(kSetManager, WriteManagerResult(adding ? 1 : 2, id, roomId, 0, 0)));
        return;
    }
    case ChurnStep::Invisible: {
        // The staff of the crowd come out of hiding and go back in.
        constexpr int32_t kSysManager = 0x4;
        // Looks for staff from the picked place to the end, then from the beginning, so different
        // steps can reach different ones.
        auto staff = std::find_if(residents.begin() + static_cast<std::ptrdiff_t>(at), residents.end(),
                                  [](const WireUser& u) { return (u.roleWord & kSysManager) != 0; });
        if (staff == residents.end())
            staff = std::find_if(residents.begin(), residents.end(),
                                 [](const WireUser& u) { return (u.roleWord & kSysManager) != 0; });
        // The guest test concerns the resident first picked, not the staff member found, so some
        // of these steps pass without effect.
        if (guest || staff == residents.end())
            return;
        WireUser& target = *staff;
        const int32_t id = target.userId;
        // Changed in the stored resident, so logins after this list him in the same state as the
        // item just sent to the members.
        target.roleWord ^= 0x80;
        // Twelve bytes: the room, the user, one byte for the new state and three of padding.
        std::string record = Le32(roomId) + Le32(id) + std::string(1, (target.roleWord & 0x80) ? 1 : 0) +
                             std::string(3, '\0');
        SendToRoom(roomId, WriteRoomFrame(kRoomItems, RoomItemBytes(20, record), {{4, roomId}}));
        return;
    }
    case ChurnStep::Enter: return;
    }
}

} // namespace fake
