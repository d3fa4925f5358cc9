#include "tcp_client.h"

#include "ticks.h"

#include <condition_variable>
#include <unistd.h>

namespace {
constexpr LONG kRoomLeaveId = 0x2001;
}

// Shared by the client and one worker thread, so a worker that Stop gave up
// on (stuck in a callback) can still end without touching the client.
struct CTcpClient::Control {
    std::mutex lock;
    std::condition_variable changed;
    bool ended = false;
    bool inCallback = false;
    bool abandoned = false;
};

TcpClientTiming TcpClientTiming::For(TcpClientForm form)
{
    if (form == TcpClientForm::Hall)
        return {300, 100, 300, 100, 500, 500, 500, 15, 200, 2000};
    return {200, 50, 300, 100, 100, 500, 500, 15, 200, 2000};
}

CTcpClient::CTcpClient(TcpClientForm form) : m_form(form), m_timing(TcpClientTiming::For(form)) {}

CTcpClient::~CTcpClient()
{
    // A worker must never outlive the object it calls.
    Stop();
}

BOOL CTcpClient::Start(void* context, DWORD address, int port, TcpReceiveCallback callback)
{
    bool running;
    {
        std::lock_guard<std::mutex> lock(m_threadLock);
        running = m_thread.joinable();
    }
    // A worker that is ending (or going to another address) is replaced.
    if (running && (m_address.sin_addr.s_addr != address || !m_running))
        Stop();
    {
        std::lock_guard<std::mutex> lock(m_threadLock);
        running = m_thread.joinable();
    }
    if (running) {
        Hook(nullptr, 0, 0);
        return TRUE;
    }
    m_address = SOCKADDR_IN{};
    m_address.sin_family = AF_INET;
    m_address.sin_port = htons(static_cast<uint16_t>(port));
    m_address.sin_addr.s_addr = address;
    m_callback = callback;
    m_context = context;
    WSADATA data;
    if (WSAStartup(0x0202, &data) != 0)
        return FALSE;
    m_running = 1;
    m_stopRequested = false;
    m_state = 0;
    std::lock_guard<std::mutex> lock(m_threadLock);
    auto control = std::make_shared<Control>();
    try {
        m_thread = std::thread([this, control] { Run(control); });
    } catch (...) {
        m_running = 0;
        return FALSE;
    }
    m_control = control;
    return TRUE;
}

BOOL CTcpClient::Stop()
{
    std::thread thread;
    std::shared_ptr<Control> control;
    {
        std::lock_guard<std::mutex> lock(m_threadLock);
        m_running = 0;
        if (m_thread.joinable() && m_thread.get_id() == std::this_thread::get_id()) {
            // From the worker itself: it ends after this pass.
            m_stopRequested = true;
            return TRUE;
        }
        thread = std::move(m_thread);
        control = std::move(m_control);
    }
    if (thread.joinable()) {
        // Wake the worker out of a wait or a send on its socket.
        {
            std::lock_guard<std::mutex> lock(m_socketLock);
            if (m_socket != INVALID_SOCKET)
                ::shutdown(m_socket, SHUT_RDWR);
        }
        std::unique_lock<std::mutex> lock(control->lock);
        for (;;) {
            if (control->changed.wait_for(lock, std::chrono::milliseconds(m_timing.stopWaitMs),
                                          [&] { return control->ended; }))
                break;
            if (control->inCallback) {
                // The callback does not return (it may wait for this very
                // thread): leave the worker to end by itself, cut off from us.
                control->abandoned = true;
                break;
            }
        }
        bool ended = control->ended;
        lock.unlock();
        if (ended)
            thread.join();
        else
            thread.detach();
    }
    CloseSocket();
    m_state = 0;
    return TRUE;
}

void CTcpClient::RequestStop()
{
    m_stopRequested = true;
    m_running = 0;
}

bool CTcpClient::IsConnected() const
{
    std::lock_guard<std::mutex> lock(m_socketLock);
    return m_socket != INVALID_SOCKET && m_state == 2;
}

void CTcpClient::SetServerAddress(DWORD address, int port)
{
    {
        std::lock_guard<std::mutex> lock(m_socketLock);
        m_address.sin_addr.s_addr = address;
        m_address.sin_port = htons(static_cast<uint16_t>(port));
    }
    m_attempts = 0;
    m_backoff = 0;
}

BOOL CTcpClient::SendPacket(const void* buffer, int length, LONG id)
{
    if (!buffer || length <= 0 || !IsConnected())
        return FALSE;
    const BYTE* bytes = static_cast<const BYTE*>(buffer);
    int sent = 0;
    for (int tries = 0; tries < m_timing.sendTries;) {
        int n;
        {
            std::lock_guard<std::mutex> lock(m_socketLock);
            if (m_socket == INVALID_SOCKET)
                return FALSE;
            n = SocketSend(m_socket, bytes + sent, length - sent, 0);
            if (n > 0 && sent + n == length && m_form == TcpClientForm::Room && id == kRoomLeaveId)
                ::shutdown(m_socket, SHUT_RD);
        }
        if (n == 0)
            return FALSE;
        if (n > 0) {
            // A packet cut short would break the peer's framing: send the
            // rest, and count only the tries that moved nothing.
            sent += n;
            tries = 0;
            if (sent < length)
                continue;
            if (m_form == TcpClientForm::Room && id == kRoomLeaveId)
                Stop();
            return TRUE;
        }
        // A client being stopped does not wait for its socket any more.
        if (!m_running)
            return FALSE;
        ++tries;
        if (tries < m_timing.sendTries)
            Sleep(m_timing.sendRetryMs);
    }
    return FALSE;
}

void CTcpClient::OnReceive(const BYTE* frame, int length, LONG id) { CallCallback(frame, length, id); }

void CTcpClient::OnIdle() {}

void CTcpClient::CallCallback(const BYTE* frame, int length, LONG id)
{
    TcpReceiveCallback callback = m_callback;
    if (!callback)
        return;
    try {
        callback(m_context, frame, length, id);
    } catch (...) {
        // A failing owner must not end the connection.
    }
}

void CTcpClient::Hook(const BYTE* frame, int length, LONG id)
{
    if (m_form == TcpClientForm::Hall) {
        CallCallback(frame, length, id);
        return;
    }
    try {
        OnReceive(frame, length, id);
    } catch (...) {
    }
}

bool CTcpClient::Deliver(Control& control, const BYTE* frame, int length, LONG id)
{
    {
        std::lock_guard<std::mutex> lock(control.lock);
        control.inCallback = true;
    }
    Hook(frame, length, id);
    std::lock_guard<std::mutex> lock(control.lock);
    control.inCallback = false;
    return !control.abandoned;
}

void CTcpClient::CloseSocket()
{
    std::lock_guard<std::mutex> lock(m_socketLock);
    if (m_socket != INVALID_SOCKET) {
        closesocket(m_socket);
        m_socket = INVALID_SOCKET;
    }
}

void CTcpClient::FailConnect()
{
    CloseSocket();
    m_backoff = m_timing.backoffPasses;
}

void CTcpClient::Run(const std::shared_ptr<Control>& control)
{
    CFrameAssembler assembler(m_extraLength);
    m_attempts = 0;
    m_backoff = 0;
    while (m_running) {
        if (!Pass(*control, assembler))
            break;
    }
    std::lock_guard<std::mutex> lock(control->lock);
    if (!control->abandoned) {
        CloseSocket();
        m_state = 0;
        std::lock_guard<std::mutex> threadLock(m_threadLock);
        if (m_stopRequested && m_thread.joinable() && m_thread.get_id() == std::this_thread::get_id()) {
            // Ended from inside: nobody joins us, so a later Start makes a new worker.
            m_thread.detach();
            m_control.reset();
        }
    }
    control->ended = true;
    control->changed.notify_all();
}

// One pass of the worker; false when the client gave up on this worker.
bool CTcpClient::Pass(Control& control, CFrameAssembler& assembler)
{
    bool wasConnected = m_state == 2 && m_socket != INVALID_SOCKET;
    bool alive = wasConnected ? ReadPass(control, assembler) : ConnectPass(control, assembler);
    if (!alive)
        return false;
    if (wasConnected && m_form == TcpClientForm::Room) {
        {
            std::lock_guard<std::mutex> lock(control.lock);
            control.inCallback = true;
        }
        try {
            OnIdle();
        } catch (...) {
        }
        std::lock_guard<std::mutex> lock(control.lock);
        control.inCallback = false;
        return !control.abandoned;
    }
    return true;
}

bool CTcpClient::ConnectPass(Control& control, CFrameAssembler& assembler)
{
    if (m_backoff > 0) {
        Sleep(m_timing.backoffSleepMs);
        if (m_form == TcpClientForm::Room && m_attempts > 0) {
            m_attempts = 0;
            return Deliver(control, nullptr, 0, -1);
        }
        --m_backoff;
        return true;
    }
    if (m_socket == INVALID_SOCKET) {
        SOCKET s = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        if (s == INVALID_SOCKET) {
            Sleep(m_timing.socketErrorSleepMs);
            return true;
        }
        unsigned long nonBlocking = 1;
        ioctlsocket(s, FIONBIO, &nonBlocking);
        int receiveBuffer = 204800, sendBuffer = 20480;
        ::setsockopt(s, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
        ::setsockopt(s, SOL_SOCKET, SO_SNDBUF, &sendBuffer, sizeof sendBuffer);
        if (m_form == TcpClientForm::Room)
            SetSocketTimeout(s, SO_SNDTIMEO, 3000);
        SOCKADDR_IN address;
        {
            std::lock_guard<std::mutex> lock(m_socketLock);
            m_socket = s;
            address = m_address;
        }
        ++m_attempts;
        int rc = ::connect(s, reinterpret_cast<const SOCKADDR*>(&address), sizeof address);
        // Loopback connects may finish at once; that is a connect in progress that is already done.
        if (rc != 0 && WSAGetLastError() != WSAEWOULDBLOCK)
            FailConnect();
        return true;
    }
    if (WaitSocket(m_socket, SocketWait::Except, 0) != 0) {
        FailConnect();
        return true;
    }
    int ready = WaitSocket(m_socket, SocketWait::Write, m_timing.connectWaitMs);
    if (ready == 0)
        return true;
    // POSIX also marks a failed connect writable: its pending error tells.
    if (ready < 0 || SocketPendingError(m_socket) != 0) {
        FailConnect();
        return true;
    }
    bool first = m_state == 0;
    m_state = 2;
    assembler.SetExtraLength(m_extraLength);
    assembler.Restart();
    m_attempts = 0;
    return Deliver(control, nullptr, 0, (m_form == TcpClientForm::Room && !first) ? 1 : 0);
}

bool CTcpClient::ReadPass(Control& control, CFrameAssembler& assembler)
{
    auto lose = [&](DWORD sleepMs) {
        CloseSocket();
        m_state = 1;
        Sleep(sleepMs);
        return true;
    };
    // Read first and wait only when nothing is there: a busy stream costs
    // one call per read instead of two.
    ssize_t n = ::recv(m_socket, assembler.WritePointer(), static_cast<size_t>(assembler.Wanted()), 0);
    if (n < 0 && WSAGetLastError() == WSAEWOULDBLOCK) {
        if (WaitSocket(m_socket, SocketWait::Read, m_timing.readWaitMs) < 0)
            return lose(m_timing.selectErrorSleepMs);
        return true;
    }
    if (n <= 0)
        return lose(m_timing.readErrorSleepMs);
    switch (assembler.Received(static_cast<int>(n))) {
    case CFrameAssembler::Step::NeedMore:
        return true;
    case CFrameAssembler::Step::Oversize:
        return lose(m_timing.readErrorSleepMs);
    case CFrameAssembler::Step::Frame:
        break;
    }
    bool alive = Deliver(control, assembler.Frame(), assembler.FrameLength(), assembler.FrameId());
    if (alive)
        assembler.Restart();
    return alive;
}
