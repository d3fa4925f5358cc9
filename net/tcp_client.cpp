#include "tcp_client.h"

#include "ticks.h"

#include <pthread.h>
#include <chrono>

TcpClientSettings TcpClientSettings::For(TcpClientForm form)
{
    TcpClientSettings s{};
    s.connectWaitMs = 300;
    s.readWaitMs = 100;
    s.readErrorSleepMs = 500;
    s.socketErrorSleepMs = 500;
    s.sendTries = 15;
    s.sendRetryMs = 200;
    if (form == TcpClientForm::Hall) {
        s.backoffSleepMs = 300;
        s.backoffPasses = 100;
        s.selectErrorSleepMs = 500;
    } else {
        s.backoffSleepMs = 200;
        s.backoffPasses = 50;
        s.reportFailedConnect = true;
        s.reportReconnect = true;
        s.selectErrorSleepMs = 100;
        s.sendTimeoutMs = 3000;
        s.closingId = 0x2001; // the room leave message
    }
    return s;
}

CTcpClient::CTcpClient(TcpClientForm form) : m_settings(TcpClientSettings::For(form)) {}

CTcpClient::~CTcpClient()
{
    // A worker must never outlive the object it calls.
    Stop();
}

bool CTcpClient::OnWorker() const
{
    return m_workerId.load() == std::this_thread::get_id();
}

BOOL CTcpClient::Start(void* context, DWORD address, int port, TcpReceiveCallback callback, TcpIdleCallback idle)
{
    if (OnWorker()) {
        // From one of our own callbacks: this worker carries on with the new
        // address, connecting afresh when it changed.
        std::lock_guard<std::mutex> lock(m_socketLock);
        bool same = m_address.sin_addr.s_addr == address;
        m_address.sin_port = htons(static_cast<uint16_t>(port));
        m_address.sin_addr.s_addr = address;
        m_context = context;
        m_callback = callback;
        m_idle = idle;
        m_running = 1;
        if (same && m_state == 2)
            m_reportConnect = true;
        else
            m_restart = true;
        return TRUE;
    }
    {
        std::lock_guard<std::mutex> lock(m_threadLock);
        bool same;
        {
            std::lock_guard<std::mutex> socketLock(m_socketLock);
            same = m_address.sin_addr.s_addr == address;
        }
        if (m_thread.joinable() && m_running && same) {
            // The running worker reports the connect itself, so every callback
            // stays on its thread.
            m_reportConnect = true;
            WakeWorker();
            return TRUE;
        }
    }
    // A worker that is ending, or going to another address, is replaced.
    Stop();
    {
        std::lock_guard<std::mutex> lock(m_socketLock);
        m_address = SOCKADDR_IN{};
        m_address.sin_family = AF_INET;
        m_address.sin_port = htons(static_cast<uint16_t>(port));
        m_address.sin_addr.s_addr = address;
    }
    m_callback = callback;
    m_idle = idle;
    m_context = context;
    WSADATA data;
    if (WSAStartup(0x0202, &data) != 0)
        return FALSE;
    m_running = 1;
    m_reportConnect = false;
    m_restart = false;
    m_state = 0;
    std::lock_guard<std::mutex> lock(m_threadLock);
    try {
        m_thread = std::thread([this] { Run(); });
    } catch (...) {
        m_running = 0;
        return FALSE;
    }
    return TRUE;
}

BOOL CTcpClient::Stop()
{
    if (OnWorker()) {
        // From inside a callback: the worker ends after this pass, and the
        // next Start or Stop from another thread joins it.
        RequestStop();
        return TRUE;
    }
    std::thread thread;
    {
        std::lock_guard<std::mutex> lock(m_threadLock);
        m_running = 0;
        thread = std::move(m_thread);
    }
    if (thread.joinable()) {
        WakeWorker();
        // Waits for a callback under way as well: once Stop returns, no
        // callback runs and none starts.
        thread.join();
    }
    CloseSocket();
    m_state = 0;
    return TRUE;
}

void CTcpClient::RequestStop()
{
    m_running = 0;
}

void CTcpClient::WakeWorker()
{
    {
        std::lock_guard<std::mutex> lock(m_pauseLock);
    }
    m_pauseChanged.notify_all();
    // Out of a wait or a send on its socket, when it is to end.
    std::lock_guard<std::mutex> lock(m_socketLock);
    if (!m_running && m_socket != INVALID_SOCKET)
        ::shutdown(m_socket, SHUT_RDWR);
}

void CTcpClient::Pause(DWORD ms)
{
    std::unique_lock<std::mutex> lock(m_pauseLock);
    m_pauseChanged.wait_for(lock, std::chrono::milliseconds(ms), [&] { return !m_running; });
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
    const bool closing = m_settings.closingId != 0 && id == m_settings.closingId;
    const BYTE* bytes = static_cast<const BYTE*>(buffer);
    int sent = 0;
    for (int tries = 0; tries < m_settings.sendTries;) {
        int n;
        {
            std::lock_guard<std::mutex> lock(m_socketLock);
            if (m_socket == INVALID_SOCKET)
                return FALSE;
            n = SocketSend(m_socket, bytes + sent, length - sent, 0);
            if (n > 0 && sent + n == length && closing)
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
            if (closing)
                Stop();
            return TRUE;
        }
        // A client being stopped does not wait for its socket any more.
        if (!m_running)
            return FALSE;
        ++tries;
        if (tries < m_settings.sendTries)
            Sleep(m_settings.sendRetryMs);
    }
    return FALSE;
}

void CTcpClient::Deliver(const BYTE* frame, int length, LONG id)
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

void CTcpClient::Idle()
{
    TcpIdleCallback idle = m_idle;
    if (!idle)
        return;
    try {
        idle(m_context);
    } catch (...) {
    }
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
    m_backoff = m_settings.backoffPasses;
}

void CTcpClient::Run()
{
    m_workerId = std::this_thread::get_id();
    // Named, so that a look at the process shows its network threads.
    pthread_setname_np(pthread_self(), kTcpClientThreadName);
    CFrameAssembler assembler(m_extraLength);
    m_attempts = 0;
    m_backoff = 0;
    while (m_running)
        Pass(assembler);
    CloseSocket();
    m_state = 0;
    m_workerId = std::thread::id();
}

void CTcpClient::Pass(CFrameAssembler& assembler)
{
    if (m_restart.exchange(false)) {
        CloseSocket();
        m_state = 0;
        m_attempts = 0;
        m_backoff = 0;
    }
    if (m_reportConnect.exchange(false) && m_state == 2)
        Deliver(nullptr, 0, 0);
    bool wasConnected = m_state == 2 && m_socket != INVALID_SOCKET;
    if (wasConnected)
        ReadPass(assembler);
    else
        ConnectPass(assembler);
    if (wasConnected)
        Idle();
}

void CTcpClient::ConnectPass(CFrameAssembler& assembler)
{
    if (m_backoff > 0) {
        Pause(m_settings.backoffSleepMs);
        if (m_settings.reportFailedConnect && m_attempts > 0) {
            m_attempts = 0;
            Deliver(nullptr, 0, -1);
            return;
        }
        --m_backoff;
        return;
    }
    if (m_socket == INVALID_SOCKET) {
        SOCKET s = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        if (s == INVALID_SOCKET) {
            Pause(m_settings.socketErrorSleepMs);
            return;
        }
        unsigned long nonBlocking = 1;
        ioctlsocket(s, FIONBIO, &nonBlocking);
        int receiveBuffer = 204800, sendBuffer = 20480;
        ::setsockopt(s, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
        ::setsockopt(s, SOL_SOCKET, SO_SNDBUF, &sendBuffer, sizeof sendBuffer);
        if (m_settings.sendTimeoutMs)
            SetSocketTimeout(s, SO_SNDTIMEO, m_settings.sendTimeoutMs);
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
        return;
    }
    if (WaitSocket(m_socket, SocketWait::Except, 0) != 0) {
        FailConnect();
        return;
    }
    int ready = WaitSocket(m_socket, SocketWait::Write, m_settings.connectWaitMs);
    if (ready == 0)
        return;
    // POSIX also marks a failed connect writable: its pending error tells.
    if (ready < 0 || SocketPendingError(m_socket) != 0) {
        FailConnect();
        return;
    }
    bool first = m_state == 0;
    m_state = 2;
    assembler.SetExtraLength(m_extraLength);
    assembler.Restart();
    m_attempts = 0;
    Deliver(nullptr, 0, (m_settings.reportReconnect && !first) ? 1 : 0);
}

void CTcpClient::ReadPass(CFrameAssembler& assembler)
{
    auto lose = [&](DWORD sleepMs) {
        CloseSocket();
        m_state = 1;
        Pause(sleepMs);
    };
    // Read what the socket has, waiting only when nothing is there, and cut
    // every whole frame out of it.
    ssize_t n = ::recv(m_socket, assembler.WritePointer(), static_cast<size_t>(assembler.Room()), 0);
    if (n < 0 && WSAGetLastError() == WSAEWOULDBLOCK) {
        if (WaitSocket(m_socket, SocketWait::Read, m_settings.readWaitMs) < 0)
            lose(m_settings.selectErrorSleepMs);
        return;
    }
    if (n <= 0)
        return lose(m_settings.readErrorSleepMs);
    CFrameAssembler::Step step = assembler.Received(static_cast<int>(n));
    // A callback that ends the connection gets no frame after its own.
    while (step == CFrameAssembler::Step::Frame && m_running) {
        Deliver(assembler.Frame(), assembler.FrameLength(), assembler.FrameId());
        step = assembler.Consume();
    }
    if (step == CFrameAssembler::Step::Oversize)
        lose(m_settings.readErrorSleepMs);
}
