/*
 * Joins the relay session, its UDP socket, the publisher of the own media and one receiver per
 * watched user. Calls from outside change the session under m_mutex, take its queued datagrams and
 * the server address in the same hold, and send them once it is released. Serve runs on its own
 * thread: it reads the socket, hands media to the receivers, runs the session's timers and reports
 * events with no lock held. The publisher has its own m_localMutex; where both locks are needed
 * together, m_localMutex is taken first.
 */
#include "av_engine.h"

#include "camera_list.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace sorvane {

namespace {

uint64_t NowMicros()
{
    using namespace std::chrono;
    // The steady clock does not jump when the system time is set, so differences between readings
    // hold as intervals.
    return static_cast<uint64_t>(duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count());
}

} // namespace

CAvEngine::CAvEngine(IAvEngineEvents* events) : m_events(events)
{
    StartGStreamer();
}

CAvEngine::~CAvEngine()
{
    // The order matters. The session is stopped while the socket can still carry its last
    // datagrams, the thread is joined before the receivers it uses are cleared, and the
    // descriptors are closed last because StopLocal may still send. It must not run on the network
    // thread, from an event handler say, as it would join itself.
    Stop();
    if (m_thread.joinable()) {
        const char byte = 1;
        (void)!::write(m_wake[1], &byte, 1);
        m_thread.join();
    }
    StopLocal();
    {
        std::lock_guard lock(m_mutex);
        for (auto& [user, receiver] : m_receivers)
            receiver->DetachSink();
        m_receivers.clear();
    }
    for (int* fd : {&m_socket, &m_wake[0], &m_wake[1]})
        if (*fd >= 0)
            ::close(*fd);
}

bool CAvEngine::OpenSocket()
{
    // The socket and thread, once made, last until the destructor; Stop ends only the session, so
    // a later Start finds them here.
    if (m_socket >= 0)
        return true;
    const int s = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (s < 0)
        return false;
    if (::pipe2(m_wake, O_CLOEXEC) != 0) {
        ::close(s);
        return false;
    }
    // Room for bursts of video packets of several users.
    const int buffer = 1 << 20;
    ::setsockopt(s, SOL_SOCKET, SO_RCVBUF, &buffer, sizeof buffer);
    // Set before the thread starts, since Serve reads m_socket and m_wake without a lock.
    m_socket = s;
    m_thread = std::thread([this] { Serve(); });
    return true;
}

bool CAvEngine::SetServer(const std::string& address, uint16_t port)
{
    sockaddr_in server{};
    server.sin_family = AF_INET;
    server.sin_port = htons(port ? port : kDefaultPort);
    if (::inet_pton(AF_INET, address.c_str(), &server.sin_addr) != 1)
        return false;
    std::vector<std::string> farewell;
    sockaddr_in old{};
    {
        std::lock_guard lock(m_mutex);
        old = m_server;
        m_server = server;
        m_hasServer = true;
        if (m_session.State() != LinkState::Idle) {
            // What stopping queues is taken before Start queues the new login, so the farewell
            // goes to the old relay and the login stays in the session for the new one.
            m_session.Stop();
            farewell = m_session.TakeOutgoing();
            m_session.Start(NowMicros());
        }
    }
    Send(farewell, old);
    // The new login goes out at the thread's next turn.
    if (m_wake[1] >= 0) {
        const char byte = 0;
        (void)!::write(m_wake[1], &byte, 1);
    }
    return true;
}

bool CAvEngine::Login(uint32_t channel, uint32_t user, const std::string& key)
{
    std::lock_guard lock(m_mutex);
    return m_session.SetIdentity(channel, user, key);
}

// Replaces all pending values, so parameters set by calls before it are lost; those meant to
// override the file must be given after it. A file that fails to load changes nothing.
bool CAvEngine::LoadConfig(const std::string& path)
{
    AvSettings loaded; // a file stands for itself, over the defaults
    if (!LoadAvSettings(path, loaded))
        return false;
    std::lock_guard lock(m_mutex);
    m_pending = loaded;
    return true;
}

// Changes the pending values only; media already running keeps its settings until ApplyConfig.
void CAvEngine::SetVideoParams(int quality, int width, int height, int fps, int keyframe)
{
    std::lock_guard lock(m_mutex);
    ApplyVideoParams(m_pending, quality, width, height, fps, keyframe);
}

void CAvEngine::SetAudioParams(int rate, int channels, int bitrate)
{
    std::lock_guard lock(m_mutex);
    ApplyAudioParams(m_pending, rate, channels, bitrate);
}

void CAvEngine::ApplyConfig()
{
    bool changed;
    {
        std::lock_guard lock(m_mutex);
        // Compared before the copy, so applying equal values again does not interrupt the own
        // media.
        changed = !(m_pending == m_settings);
        m_settings = m_pending;
    }
    // Taken only after m_mutex is released: StartLocal takes m_mutex while holding this one, and
    // the opposite nesting here could deadlock.
    std::lock_guard local(m_localMutex);
    if (changed && m_publisher && m_publisher->Running()) {
        m_publisher->Stop();
        m_publisher->Start(*m_cameras, m_cameraIndex, m_settings, m_preview);
    }
}

bool CAvEngine::Start()
{
    std::vector<std::string> out;
    sockaddr_in to{};
    {
        std::lock_guard lock(m_mutex);
        if (!m_hasServer || !m_session.HasIdentity())
            return false;
        // Any state but Idle counts as started, Refused too: the call then returns true without a
        // new login.
        if (m_session.State() != LinkState::Idle)
            return true;
        if (!OpenSocket())
            return false;
        m_session.Start(NowMicros());
        out = m_session.TakeOutgoing();
        to = m_server;
    }
    Send(out, to);
    return true;
}

void CAvEngine::Stop()
{
    std::vector<std::string> out;
    sockaddr_in to{};
    {
        std::lock_guard lock(m_mutex);
        m_session.Stop();
        out = m_session.TakeOutgoing();
        to = m_server;
    }
    Send(out, to);
}

LinkState CAvEngine::State() const
{
    std::lock_guard lock(m_mutex);
    return m_session.State();
}

void CAvEngine::Send(const std::vector<std::string>& datagrams, const sockaddr_in& to)
{
    // Before the first Start there is no socket, and before SetServer the zeroed address has no
    // AF_INET family; datagrams given then are dropped.
    if (m_socket < 0 || to.sin_family != AF_INET)
        return;
    // MSG_DONTWAIT drops a datagram when the send buffer is full instead of holding up the caller,
    // which may be the network thread.
    for (const std::string& d : datagrams)
        ::sendto(m_socket, d.data(), d.size(), MSG_DONTWAIT, reinterpret_cast<const sockaddr*>(&to), sizeof to);
}

// The publisher's callback for each packet. It locks m_mutex, which is not recursive, so it must
// not be reached with that lock held. While not logged in there is no datagram and the packet is
// dropped.
void CAvEngine::SendMedia(Track track, std::string_view rtp)
{
    std::optional<std::string> datagram;
    sockaddr_in to{};
    {
        std::lock_guard lock(m_mutex);
        datagram = m_session.MediaDatagram(track, rtp);
        to = m_server;
    }
    if (datagram)
        Send({*datagram}, to);
}

bool CAvEngine::StartLocal(int cameraIndex, IVideoFrameSink* preview)
{
    std::lock_guard local(m_localMutex);
    if (!m_cameras)
        m_cameras = std::make_unique<CCameraList>();
    // A publisher is made once and then reused, stopped first so that a second StartLocal can
    // change the camera or preview.
    if (m_publisher)
        m_publisher->Stop();
    else
        m_publisher = std::make_unique<CPublisher>([this](Track track, std::string_view rtp) { SendMedia(track, rtp); });
    // Kept so that ApplyConfig can restart with the same camera and preview.
    m_cameraIndex = cameraIndex;
    m_preview = preview;
    AvSettings settings;
    {
        std::lock_guard lock(m_mutex);
        settings = m_settings;
    }
    // Passes on a mirror setting made before there was a publisher to take it.
    m_publisher->SetMirror(m_mirror);
    return m_publisher->Start(*m_cameras, cameraIndex, settings, preview);
}

void CAvEngine::StopLocal()
{
    std::unique_lock local(m_localMutex);
    // With nothing running, no end of media is announced to the relay.
    if (!m_publisher || !m_publisher->Running())
        return;
    m_publisher->Stop();
    m_preview = nullptr;
    local.unlock();
    std::vector<std::string> out;
    sockaddr_in to{};
    {
        std::lock_guard lock(m_mutex);
        m_session.Unpublish();
        out = m_session.TakeOutgoing();
        to = m_server;
    }
    Send(out, to);
}

bool CAvEngine::LocalRunning() const
{
    std::lock_guard local(m_localMutex);
    return m_publisher && m_publisher->Running();
}

bool CAvEngine::LocalUsesCamera() const
{
    std::lock_guard local(m_localMutex);
    return m_publisher && m_publisher->UsesCamera();
}

bool CAvEngine::LocalUsesMicrophone() const
{
    std::lock_guard local(m_localMutex);
    return m_publisher && m_publisher->UsesMicrophone();
}

uint64_t CAvEngine::PacketsSent() const
{
    std::lock_guard local(m_localMutex);
    return m_publisher ? m_publisher->PacketsOut() : 0;
}

void CAvEngine::SetMirror(bool mirror)
{
    std::lock_guard local(m_localMutex);
    m_mirror = mirror;
    if (m_publisher)
        m_publisher->SetMirror(mirror);
}

bool CAvEngine::StartUser(uint32_t user, IVideoFrameSink* sink)
{
    if (user == 0)
        return false;
    // Started before the map is touched, so a failure leaves a receiver already serving this user
    // in place.
    auto receiver = std::make_shared<CReceiver>(sink);
    if (!receiver->Start())
        return false;
    std::vector<std::string> out;
    sockaddr_in to{};
    std::shared_ptr<CReceiver> previous;
    {
        std::lock_guard lock(m_mutex);
        auto& slot = m_receivers[user];
        previous = std::move(slot);
        slot = receiver;
        m_session.Watch(user);
        out = m_session.TakeOutgoing();
        to = m_server;
    }
    // Serve may still hold a copy of the old receiver for a last Push, so its sink is detached
    // explicitly, not left to its destruction.
    if (previous)
        previous->DetachSink();
    Send(out, to);
    return true;
}

void CAvEngine::StopUser(uint32_t user)
{
    std::shared_ptr<CReceiver> receiver;
    std::vector<std::string> out;
    sockaddr_in to{};
    {
        std::lock_guard lock(m_mutex);
        const auto found = m_receivers.find(user);
        if (found == m_receivers.end())
            return;
        receiver = std::move(found->second);
        m_receivers.erase(found);
        // Forgotten without a report, so a user watched again starts as silent and the next
        // arriving sound is announced.
        m_soundArriving.erase(user);
        m_session.Unwatch(user);
        out = m_session.TakeOutgoing();
        to = m_server;
    }
    receiver->DetachSink();
    Send(out, to);
}

// Returns a shared pointer, so callers can use the receiver after the lock is released even if
// StopUser removes it meanwhile.
std::shared_ptr<CReceiver> CAvEngine::Receiver(uint32_t user) const
{
    std::lock_guard lock(m_mutex);
    const auto found = m_receivers.find(user);
    return found == m_receivers.end() ? nullptr : found->second;
}

bool CAvEngine::IsWatching(uint32_t user) const { return Receiver(user) != nullptr; }

void CAvEngine::SetUserVideo(uint32_t user, bool on)
{
    if (auto receiver = Receiver(user))
        receiver->SetVideoOn(on);
}

bool CAvEngine::UserVideoArriving(uint32_t user) const
{
    const auto receiver = Receiver(user);
    return receiver && receiver->VideoOn() && receiver->PicturesArriving();
}

void CAvEngine::SetUserSound(uint32_t user, bool on)
{
    if (auto receiver = Receiver(user))
        receiver->SetSoundOn(on);
}

bool CAvEngine::IsUserSoundOn(uint32_t user) const
{
    const auto receiver = Receiver(user);
    return receiver && receiver->SoundOn();
}

ReceiverCounts CAvEngine::UserCounts(uint32_t user) const
{
    const auto receiver = Receiver(user);
    return receiver ? receiver->Counts() : ReceiverCounts{};
}

uint32_t CAvEngine::NetDelayWord()
{
    std::lock_guard lock(m_mutex);
    return m_session.NetDelayWord();
}

void CAvEngine::Serve()
{
    // Larger than any UDP payload over IPv4, so no datagram is cut short.
    std::string buffer(65536, '\0');
    for (;;) {
        // The wait ends after 100 ms even without traffic, so the session's timers and the sound
        // checks below still run.
        pollfd fds[2] = {{m_socket, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
        ::poll(fds, 2, 100);
        if (fds[1].revents & POLLIN) {
            char byte = 0;
            // A 1 comes from the destructor and ends the thread; the 0 from SetServer only cuts
            // the wait short. One byte is read per turn, and any left over wakes the next poll at
            // once.
            if (::read(m_wake[0], &byte, 1) == 1 && byte == 1)
                return;
        }
        std::vector<LinkEvent> events;
        std::vector<std::pair<uint32_t, bool>> soundChanges;
        std::vector<std::string> out;
        sockaddr_in to{};
        // Everything waiting, then the timers; the lock only around the session.
        for (;;) {
            sockaddr_in from{};
            socklen_t length = sizeof from;
            const ssize_t n = ::recvfrom(m_socket, buffer.data(), buffer.size(), MSG_DONTWAIT,
                                         reinterpret_cast<sockaddr*>(&from), &length);
            // Normally this means the queue is empty; an error also ends the round, and the timers
            // still run.
            if (n < 0)
                break;
            std::shared_ptr<CReceiver> receiver;
            std::optional<LinkEvent> event;
            {
                std::lock_guard lock(m_mutex);
                // Only the relay we talk to is heard.
                if (from.sin_addr.s_addr != m_server.sin_addr.s_addr || from.sin_port != m_server.sin_port)
                    continue;
                event = m_session.OnDatagram(std::string_view(buffer.data(), static_cast<size_t>(n)), NowMicros());
                if (event && event->kind == LinkEvent::Media) {
                    const auto found = m_receivers.find(event->publisher);
                    if (found != m_receivers.end())
                        receiver = found->second;
                }
            }
            if (!event)
                continue;
            if (event->kind == LinkEvent::Media) {
                if (receiver)
                    receiver->Push(event->track, event->rtp); // the view is into `buffer`: now
            } else {
                events.push_back(*event);
            }
        }
        {
            std::lock_guard lock(m_mutex);
            if (auto event = m_session.Tick(NowMicros()))
                events.push_back(*event);
            out = m_session.TakeOutgoing();
            to = m_server;
            for (auto& [user, receiver] : m_receivers) {
                const bool arriving = receiver->SoundArriving();
                // A new entry starts as false, so a user is first reported when sound arrives,
                // then at each change.
                bool& known = m_soundArriving[user];
                if (arriving != known) {
                    known = arriving;
                    soundChanges.emplace_back(user, arriving);
                }
            }
        }
        Send(out, to);
        if (!m_events)
            continue;
        // All locks are released here, so a handler may call back into the engine without blocking
        // on m_mutex. A user stopped since the events were gathered can still be reported.
        for (const LinkEvent& e : events) {
            if (e.kind == LinkEvent::Ended)
                m_events->OnUserMediaEnded(e.publisher);
            else if (e.kind == LinkEvent::StateChanged)
                m_events->OnLinkState(e.state);
        }
        for (const auto& [user, arriving] : soundChanges)
            m_events->OnUserSoundState(user, arriving);
    }
}

} // namespace sorvane
