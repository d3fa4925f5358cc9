#include "fake_room_server.h"
#include "loopback_address.h"

#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace fake {

namespace {

constexpr size_t kMaxFrame = 1 << 20;
constexpr size_t kChatBytes = 540;
constexpr int kNotJoined = 1;
constexpr int kNoSuchUser = 1;

uint64_t SteadyMs()
{
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}

} // namespace

FakeRoomServer::FakeRoomServer() : FakeRoomServer(Options{}) {}

FakeRoomServer::FakeRoomServer(Options options) : m_options(std::move(options)) {}

FakeRoomServer::~FakeRoomServer() { Stop(); }

bool FakeRoomServer::Start(std::string* error)
{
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
    if (m_listen < 0 || ::bind(m_listen, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::listen(m_listen, 16) != 0 || ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&a), &size) != 0)
        return fail("cannot listen on " + m_options.host + ":" + std::to_string(m_options.port) + ": " +
                    std::strerror(errno));
    m_port = ntohs(a.sin_port);
    m_startMs = SteadyMs();
    m_stopping = false;
    m_thread = std::thread([this] { Loop(); });
    return true;
}

void FakeRoomServer::Stop()
{
    m_stopping = true;
    if (m_thread.joinable())
        m_thread.join();
    std::lock_guard<std::mutex> lock(m_lock);
    for (Connection& c : m_connections)
        if (c.fd >= 0)
            ::close(c.fd);
    m_connections.clear();
    if (m_listen >= 0)
        ::close(m_listen);
    m_listen = -1;
}

void FakeRoomServer::SetEnterResult(int32_t roomId, int32_t result)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_enterResults[roomId] = result;
}

void FakeRoomServer::SetRoomPassword(int32_t roomId, const std::string& passwordField)
{
    std::lock_guard<std::mutex> lock(m_lock);
    std::string field = passwordField.substr(0, 64);
    field.resize(64, '\0');
    m_passwords[roomId] = field;
}

void FakeRoomServer::DropConnections() { DropUser(0); }

void FakeRoomServer::DropUser(int32_t userId)
{
    std::unique_lock<std::mutex> lock(m_lock);
    m_dropUser = userId;
    m_dropRequested = true;
    // The server's thread owns the descriptors: it closes them and says so.
    m_changed.wait_for(lock, std::chrono::seconds(5), [&] { return !m_dropRequested; });
}

void FakeRoomServer::SetStalled(bool stalled) { m_stalled = stalled; }

bool FakeRoomServer::SendToUser(int32_t userId, const std::string& bytes)
{
    std::lock_guard<std::mutex> lock(m_lock);
    bool sent = false;
    for (const Connection& c : m_connections) {
        if (c.fd >= 0 && c.joined && c.user.userId == userId) {
            SendTo(c, bytes);
            sent = true;
        }
    }
    return sent;
}

void FakeRoomServer::QueueKeepAliveItems(int32_t userId, const std::string& items)
{
    std::lock_guard<std::mutex> lock(m_lock);
    for (Connection& c : m_connections)
        if (c.joined && c.user.userId == userId)
            c.keepAliveItems += items;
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

bool FakeRoomServer::WaitFor(int32_t id, size_t count, int timeoutMs) const
{
    std::unique_lock<std::mutex> lock(m_lock);
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
        return static_cast<size_t>(std::count_if(m_received.begin(), m_received.end(),
                                                 [&](const RoomReceived& r) { return r.frame.id() == id; })) >= count;
    });
}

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
        std::vector<pollfd> polled{{m_listen, POLLIN, 0}};
        {
            std::lock_guard<std::mutex> lock(m_lock);
            if (!m_stalled)
                for (const Connection& c : m_connections)
                    polled.push_back({c.fd, POLLIN, 0});
        }
        int ready = ::poll(polled.data(), polled.size(), 20);
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_dropRequested) {
            for (Connection& c : m_connections)
                if (m_dropUser == 0 || c.user.userId == m_dropUser)
                    Close(c);
            m_dropRequested = false;
        }
        if (ready > 0) {
            if (polled[0].revents & POLLIN)
                Accept();
            for (size_t i = 1; i < polled.size(); ++i) {
                if (!(polled[i].revents & (POLLIN | POLLHUP | POLLERR)))
                    continue;
                for (Connection& c : m_connections)
                    if (c.fd == polled[i].fd && !Read(c))
                        Close(c);
            }
        }
        m_connections.erase(std::remove_if(m_connections.begin(), m_connections.end(),
                                           [](const Connection& c) { return c.fd < 0; }),
                            m_connections.end());
        m_changed.notify_all();
    }
}

void FakeRoomServer::Accept()
{
    int fd = ::accept(m_listen, nullptr, nullptr);
    if (fd < 0)
        return;
    // A client that stops reading must not hold the server for ever.
    timeval timeout{2, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    Connection c;
    c.fd = fd;
    c.index = ++m_accepted;
    m_connections.push_back(c);
}

bool FakeRoomServer::Read(Connection& c)
{
    char buffer[65536];
    ssize_t n = ::recv(c.fd, buffer, sizeof buffer, MSG_DONTWAIT);
    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR))
        return false;
    if (n < 0)
        return true;
    c.in.append(buffer, static_cast<size_t>(n));
    while (c.in.size() >= kRoomHeaderSize) {
        size_t length = static_cast<uint32_t>(Get32(c.in, 0));
        if (length < kRoomHeaderSize || length > kMaxFrame)
            return false; // not the room protocol: hang up
        if (c.in.size() < length)
            break;
        RoomFrame frame;
        ReadRoomFrame(c.in.substr(0, length), frame);
        c.in.erase(0, length);
        Handle(c, frame);
    }
    return true;
}

void FakeRoomServer::Handle(Connection& c, const RoomFrame& f)
{
    if (f.id() == kRoomJoin && f.body.size() >= kWireUserBytes) {
        c.user = ReadWireUser(f.body);
        c.joined = true;
    }
    m_received.push_back({c.index, c.joined ? c.user.userId : 0, NowMs(), f});
    switch (f.id()) {
    case kRoomJoin:
        SendTo(c, WriteRoomFrame(kRoomJoin, "", {{2, c.user.userId}}));
        return;
    case kRoomLogin:
        return HandleLogin(c, f);
    case kRoomKeepAlive:
        SendTo(c, WriteRoomFrame(kRoomKeepAlive, c.keepAliveItems, {{9, f.word[9]}}));
        c.keepAliveItems.clear();
        return;
    case kRoomChat:
        return HandleChat(c, f);
    case kRoomAfterEnter:
    case kRoomRequest1FFF:
        SendTo(c, WriteRoomFrame(f.id(), "", {{4, f.word[4]}}));
        return;
    case kRoomState:
        SendTo(c, WriteRoomFrame(kRoomState, std::string(16, '\0'), {{4, f.word[4]}}));
        return;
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
    int32_t result = !c.joined ? kNotJoined : scripted != m_enterResults.end() ? scripted->second : 0;
    if (auto lock = m_passwords.find(roomId); result == 0 && lock != m_passwords.end()) {
        constexpr size_t kPasswordAt = 8;
        std::string given = f.body.size() >= kPasswordAt + 64 ? f.body.substr(kPasswordAt, 64) : std::string();
        if (given != lock->second)
            result = kRoomPasswordRequired;
    }
    if (result != 0) {
        SendTo(c, WriteRoomFrame(kRoomLogin, "", {{3, result}, {4, roomId}}));
        return;
    }
    bool arriving = c.roomId != roomId;
    if (arriving) {
        LeaveRoom(c);
        c.roomId = roomId;
    }
    std::string users;
    for (const Connection& other : m_connections)
        if (other.fd >= 0 && other.roomId == roomId)
            users += RoomItemBytes(3, WriteWireUser(other.user));
    SendTo(c, WriteRoomFrame(kRoomLogin, users, {{4, roomId}}));
    if (arriving)
        SendToOthers(c, WriteRoomFrame(kRoomJoin, RoomItemBytes(3, WriteWireUser(c.user)), {{4, roomId}}));
}

void FakeRoomServer::HandleChat(Connection& c, const RoomFrame& f)
{
    if (c.roomId == 0 || f.body.size() < kChatBytes) {
        SendTo(c, WriteRoomFrame(kRoomChat, "", {{3, kNotJoined}}));
        return;
    }
    std::string record = f.body.substr(0, kChatBytes);
    Put32(record, 4, c.user.userId); // the others see who sent it
    SendTo(c, WriteRoomFrame(kRoomChat, "", {{4, c.roomId}}));
    SendToOthers(c, WriteRoomFrame(kRoomChat, RoomItemBytes(5, record), {{4, c.roomId}}));
}

void FakeRoomServer::HandleFindUser(Connection& c, const RoomFrame& f)
{
    int32_t wanted = f.body.size() >= 8 ? Get32(f.body, 4) : 0;
    for (const Connection& other : m_connections) {
        if (other.fd >= 0 && other.roomId != 0 && other.roomId == c.roomId && other.user.userId == wanted) {
            SendTo(c, WriteRoomFrame(kRoomFindUser, WriteWireUser(other.user), {{4, c.roomId}}));
            return;
        }
    }
    SendTo(c, WriteRoomFrame(kRoomFindUser, "", {{3, kNoSuchUser}, {4, c.roomId}}));
}

void FakeRoomServer::LeaveRoom(Connection& c)
{
    if (c.roomId == 0)
        return;
    SendToOthers(c, WriteRoomFrame(kRoomLeave, RoomItemBytes(2, Le32(c.user.userId)), {{4, c.roomId}}));
    c.roomId = 0;
}

void FakeRoomServer::SendTo(const Connection& c, const std::string& bytes)
{
    size_t done = 0;
    while (c.fd >= 0 && done < bytes.size()) {
        ssize_t n = ::send(c.fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n <= 0)
            return;
        done += static_cast<size_t>(n);
    }
}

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
    LeaveRoom(c);
    ::close(c.fd);
    c.fd = -1;
}

} // namespace fake
