/*
 * Listens on two TCP ports and answers framed requests from scripts that a test can change at any
 * time. Start opens both sockets and runs one accept thread per port; each accepted connection
 * gets its own thread, which cuts the byte stream into requests, records them and sends back the
 * frames chosen by command number. Both ports share the same scripts and handlers, so either one
 * answers any command. m_lock guards the scripts, the recorded requests and the list of
 * connections, while m_stopping tells the loops to end.
 */
#include "hall_stream_server.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace fake {

namespace {

enum : int32_t {
    kRoomList = 8209,
    kPackages = 8213,
    kAccount = 8214,
    kEvents = 8215,
    kServiceOpen = 24577,
    kServiceSend = 24578,
    kServiceReply = 24579,
};
// Upper bound for word 0 of a request, so a nonsense length ends the connection instead of making
// it buffer without limit.
constexpr size_t kLargestRequest = 65536;

// Returns the listening socket or -1. The address is already in network order and is stored as it
// is, while the port is in host order and gets converted.
int Listen(uint32_t address, uint16_t port, uint16_t& bound)
{
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = address;
    a.sin_port = htons(port);
    socklen_t size = sizeof a;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, 16) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size) != 0) {
        ::close(fd);
        return -1;
    }
    // With port 0 the system chose the port at bind, so the real number has to be read back
    // through getsockname.
    bound = ntohs(a.sin_port);
    return fd;
}

bool SendAll(int fd, const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a connection
        // closed by the client into an error return; otherwise SIGPIPE could end the whole test
        // process.
        ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

} // namespace

HallStreamServer::HallStreamServer() = default;

HallStreamServer::~HallStreamServer() { Stop(); }

bool HallStreamServer::Start(uint32_t address, uint16_t streamPort, uint16_t servicePort, std::string* error)
{
    const uint16_t wanted[2] = {streamPort, servicePort};
    for (int i = 0; i < 2; ++i) {
        m_listen[i] = Listen(address, wanted[i], m_ports[i]);
        if (m_listen[i] < 0) {
            if (error)
                *error = "cannot listen on TCP port " + std::to_string(wanted[i]) + ": " + std::strerror(errno);
            // Closes the first listener when the second one fails. No accept thread is running
            // yet.
            Stop();
            return false;
        }
    }
    // Stop leaves the flag set, so it must be cleared before the accept threads start, or their
    // loops would end at once.
    m_stopping = false;
    for (int i = 0; i < 2; ++i)
        m_acceptThreads.emplace_back([this, i] { AcceptLoop(i); });
    return true;
}

// Can be called repeatedly: afterwards the thread lists are empty and the sockets are -1, so the
// destructor may follow an explicit call.
void HallStreamServer::Stop()
{
    m_stopping = true;
    // The accept threads go first, so no connection can be added after the list is taken below.
    for (std::thread& t : m_acceptThreads)
        t.join();
    m_acceptThreads.clear();
    std::vector<std::thread> connections;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // Shutdown wakes a connection thread blocked in the socket; the descriptor itself is
        // closed by Serve.
        for (int fd : m_openFds)
            ::shutdown(fd, SHUT_RDWR);
        connections.swap(m_connectionThreads);
    }
    // Joined without m_lock, because Serve takes that lock on its way out and would otherwise
    // deadlock.
    for (std::thread& t : connections)
        t.join();
    for (int& fd : m_listen) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

void HallStreamServer::SetRoomList(const RoomListScript& list)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_roomList = list;
}

RoomListScript HallStreamServer::RoomList() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_roomList;
}

int32_t HallStreamServer::RoomListVersion() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_roomList.version;
}

void HallStreamServer::SetEventRecords(std::vector<std::string> records, int32_t announced)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_events = std::move(records);
    m_announcedEvents = announced;
}

void HallStreamServer::SetPackagesJson(std::string json)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_packages = std::move(json);
}

void HallStreamServer::SetAccountJson(std::string json)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_account = std::move(json);
}

void HallStreamServer::SetService(const ServiceScript& script)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_service = script;
}

// An empty handler brings the scripted answer back, since Answer only calls one that is set.
void HallStreamServer::SetHandler(int32_t command, Handler handler)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_handlers[command] = std::move(handler);
}

std::vector<HallMessage> HallStreamServer::Requests() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_requests;
}

size_t HallStreamServer::CountOf(int32_t command) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return static_cast<size_t>(std::count_if(m_requests.begin(), m_requests.end(),
                                             [&](const HallMessage& m) { return m.command() == command; }));
}

// Counts every request recorded so far, not just those arriving after the call, so a count already
// reached returns true at once. False means the timeout passed first.
bool HallStreamServer::WaitFor(int32_t command, size_t count, int timeoutMs) const
{
    std::unique_lock<std::mutex> lock(m_lock);
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
        return static_cast<size_t>(std::count_if(m_requests.begin(), m_requests.end(), [&](const HallMessage& m) {
                   return m.command() == command;
               })) >= count;
    });
}

void HallStreamServer::AcceptLoop(int index)
{
    while (!m_stopping) {
        pollfd p{m_listen[index], POLLIN, 0};
        // The 50 ms limit lets the loop look at m_stopping regularly even when nobody connects.
        if (::poll(&p, 1, 50) <= 0)
            continue;
        int fd = ::accept4(m_listen[index], nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        std::lock_guard<std::mutex> lock(m_lock);
        m_openFds.push_back(fd);
        m_connectionThreads.emplace_back([this, fd] { Serve(fd); });
    }
}

// Requests count their whole length in word 0; each is answered as it comes.
void HallStreamServer::Serve(int fd)
{
    std::string data;
    char buffer[4096];
    // False when what arrived has no framing to follow.
    auto answerWhole = [&] {
        while (data.size() >= kHallHeaderSize) {
            int32_t length = Get32(data, 0);
            // A negative length fails the first test, so the cast to size_t in the second is
            // sound.
            if (length < static_cast<int32_t>(kHallHeaderSize) || static_cast<size_t>(length) > kLargestRequest)
                return false;
            // With word 0 at 100 and 60 bytes received, the data stays buffered until the rest
            // arrives.
            if (data.size() < static_cast<size_t>(length))
                return true;
            HallMessage request;
            ReadHallMessage(data.substr(0, static_cast<size_t>(length)), request);
            data.erase(0, static_cast<size_t>(length));
            {
                std::lock_guard<std::mutex> lock(m_lock);
                // Recorded before the answer is sent, so WaitFor can return while the reply is
                // still on its way.
                m_requests.push_back(request);
                m_changed.notify_all();
            }
            for (const std::string& frame : Answer(request))
                SendAll(fd, frame);
        }
        return true;
    };
    while (!m_stopping && answerWhole()) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0)
            continue;
        ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0)
            break;
        data.append(buffer, static_cast<size_t>(n));
    }
    // The descriptor leaves the list and is closed under one lock, so Stop can't shut down a
    // number the system has already reused.
    std::lock_guard<std::mutex> lock(m_lock);
    m_openFds.erase(std::remove(m_openFds.begin(), m_openFds.end(), fd), m_openFds.end());
    ::close(fd);
}

std::vector<std::string> HallStreamServer::Answer(const HallMessage& request)
{
    // The handler is copied out and run without m_lock, so it may itself call RoomList, SetHandler
    // and the like.
    Handler handler;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        auto it = m_handlers.find(request.command());
        if (it != m_handlers.end())
            handler = it->second;
    }
    if (handler)
        return handler(request);
    std::lock_guard<std::mutex> lock(m_lock);
    int32_t w[11] = {};
    w[1] = request.command();
    switch (request.command()) {
    case kRoomList:
        return {RoomListFrame(m_roomList)};
    case kEvents: {
        std::string records;
        // Each record fills exactly 248 bytes: one of 100 gets 148 zeros, one of 300 is cut.
        for (const std::string& r : m_events)
            records += r.substr(0, 248) + std::string(248 - std::min<size_t>(r.size(), 248), '\0');
        w[5] = m_announcedEvents >= 0 ? m_announcedEvents : static_cast<int32_t>(m_events.size());
        return {WriteStreamFrame(w, records)};
    }
    case kPackages:
        return {WriteStreamFrame(w, m_packages)};
    case kAccount:
        return {WriteStreamFrame(w, m_account)};
    case kServiceOpen: {
        // Body offsets are frame offsets less the 44-byte header of eleven words, so 8 lands at
        // 52.
        std::string body(16, '\0');
        Put32(body, 8, m_service.session);     // frame offset 52
        Put32(body, 12, m_service.openResult); // frame offset 56
        return {WriteStreamFrame(w, body)};
    }
    case kServiceSend: {
        // The inner form of the request (its int32 at 56) comes back at 56.
        std::string body(52, '\0'); // up to the int32 at 92
        Put16(body, 2, m_service.dataLength);
        // An int32 at 56 ends at byte 60; a shorter request gets 0 back.
        Put32(body, 12, request.raw.size() >= 60 ? Get32(request.raw, 56) : 0);
        Put16(body, 18, static_cast<uint16_t>(m_service.c));
        for (int i = 0; i < 8; ++i)
            Put32(body, 20 + 4 * static_cast<size_t>(i), m_service.values[i]);
        // The reply carries its own command number instead of repeating the request's.
        w[1] = kServiceReply;
        return {WriteStreamFrame(w, body)};
    }
    default:
        return {};
    }
}

} // namespace fake
