/*
 * Publishes a window as a listening socket plus an info file and serves it on one thread. Serve
 * accepts a connection, checks its user and lets Answer read the request, run the handler and send
 * the reply before the next is accepted, so a slow handler delays later senders. The destructor
 * withdraws the entry, wakes the thread and joins it before closing the descriptors that it polls.
 */
#include "cross_process_window.h"

#include "cross_process_send.h"
#include "cross_process_wire.h"
#include "paths.h"
#include "textconv.h"
#include "window_handles.h"

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// A sender gets this long to deliver its request.
constexpr long long kRequestWindowMs = 2000;

// Asks the kernel for the peer's user id, so nothing in the request itself has to state it.
bool SameUser(int connection)
{
    ucred cred{};
    socklen_t length = sizeof cred;
    return ::getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &cred, &length) == 0 && cred.uid == ::getuid();
}

} // namespace

CCrossProcessWindow::CCrossProcessWindow(HWND window, const CString& className, Handler handler)
    : m_window(window), m_handler(std::move(handler))
{
    // A return before m_listenFd is set leaves the object closed: IsOpen is false and no thread
    // runs.
    if (!crossproc::RegistryIsPrivate())
        return;
    std::string path = crossproc::SocketPath(window);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        return;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return;
    ::unlink(path.c_str()); // handles are unique to the user, so an old socket here is a dead one's
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 16) != 0) {
        ::close(fd);
        return;
    }
    std::string info = std::to_string(::getpid()) + "\n" + WideToUtf8(className.str()) + "\n";
    m_wakeFd = ::eventfd(0, EFD_CLOEXEC);
    // Written after listen, so a process that finds the info file can already connect. On failure
    // the wake descriptor is left to the destructor.
    if (m_wakeFd < 0 || !WriteFileAtomic(crossproc::InfoPath(window), info)) {
        ::close(fd);
        ::unlink(path.c_str());
        return;
    }
    // Set before the thread starts, because Serve reads it without a lock.
    m_listenFd = fd;
    m_thread = std::thread([this] { Serve(); });
}

CCrossProcessWindow::~CCrossProcessWindow()
{
    if (m_listenFd >= 0) {
        crossproc::RemoveEntry(m_window);
        ULONGLONG one = 1;
        (void)!::write(m_wakeFd, &one, sizeof one);
        // The handler runs on this thread, so it must not destroy the object: the thread would be
        // joining itself.
        m_thread.join();
        ::close(m_listenFd);
    }
    if (m_wakeFd >= 0)
        ::close(m_wakeFd);
}

void CCrossProcessWindow::Serve()
{
    for (;;) {
        pollfd p[2] = {{m_listenFd, POLLIN, 0}, {m_wakeFd, POLLIN, 0}};
        if (::poll(p, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        // Tested before the listener, so shutdown wins over connections still waiting.
        if (p[1].revents)
            return;
        int connection = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            continue;
        if (SameUser(connection))
            Answer(connection);
        ::close(connection);
    }
}

void CCrossProcessWindow::Answer(int connection)
{
    // Header and payload share this limit; a silent peer holds up the thread for about two
    // seconds.
    long long deadline = crossproc::NowMs() + kRequestWindowMs;
    std::string header, payload;
    if (!crossproc::ReadExact(connection, crossproc::kRequestHeaderBytes, header, deadline))
        return; // a probe that only looked whether the window exists
    auto length = crossproc::RequestPayloadLength(header);
    if (!length || !crossproc::ReadExact(connection, *length, payload, deadline))
        return;
    auto request = crossproc::DecodeRequest(header + payload);
    if (!request)
        return;
    crossproc::Reply reply;
    // The handler is not called for another window's number; the sender gets status 1.
    if (request->target != static_cast<DWORD>(WindowHandleNumber(m_window))) {
        reply.status = 1;
    } else if (request->message == WM_COPYDATA) {
        // Points into the request's own payload, which outlives the handler call. The handler has
        // no time limit here, so the reply's deadline is counted afresh once it returns.
        COPYDATASTRUCT data{static_cast<DWORD_PTR>(request->lParam), static_cast<DWORD>(request->payload.size()),
                            request->payload.data()};
        reply.result = m_handler(WM_COPYDATA, static_cast<WPARAM>(request->wParam), reinterpret_cast<LPARAM>(&data));
    } else {
        reply.result = m_handler(request->message, static_cast<WPARAM>(request->wParam),
                                 static_cast<LPARAM>(request->lParam));
    }
    // The sender may have given up meanwhile; that is its affair.
    crossproc::WriteAll(connection, crossproc::EncodeReply(reply), crossproc::NowMs() + kRequestWindowMs);
}
