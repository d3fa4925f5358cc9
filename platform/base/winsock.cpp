/*
 * Maps Winsock calls onto POSIX sockets. Failures travel through errno: a call returns
 * SOCKET_ERROR and leaves the cause there, and WSAGetLastError translates it when asked. A caller
 * must therefore fetch the code before another library call overwrites errno. SocketPendingError
 * and WSAStartup differ in that they return their code directly.
 */
#include "winsock.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <unistd.h>

namespace {

int ToWsaError(int error)
{
    switch (error) {
    case 0: return 0;
    case EINTR: return WSAEINTR;
    case EBADF: return WSAEBADF;
    case EACCES: case EPERM: return WSAEACCES;
    case EFAULT: return WSAEFAULT;
    case EINVAL: return WSAEINVAL;
    case EMFILE: case ENFILE: return WSAEMFILE;
    case EAGAIN: case EINPROGRESS: return WSAEWOULDBLOCK; // a non-blocking connect reports this on Winsock
    case EALREADY: return WSAEALREADY;
    case ENOTSOCK: return WSAENOTSOCK;
    case EMSGSIZE: return WSAEMSGSIZE;
    case EADDRINUSE: return WSAEADDRINUSE;
    case EADDRNOTAVAIL: return WSAEADDRNOTAVAIL;
    case ENETDOWN: return WSAENETDOWN;
    case ENETUNREACH: return WSAENETUNREACH;
    case ECONNABORTED: return WSAECONNABORTED;
    case ECONNRESET: case EPIPE: return WSAECONNRESET;
    case ENOBUFS: case ENOMEM: return WSAENOBUFS;
    case EISCONN: return WSAEISCONN;
    case ENOTCONN: return WSAENOTCONN;
    case ESHUTDOWN: return WSAESHUTDOWN;
    case ETIMEDOUT: return WSAETIMEDOUT;
    case ECONNREFUSED: return WSAECONNREFUSED;
    case EHOSTUNREACH: return WSAEHOSTUNREACH;
    // WSA codes start above 10000 and pass through unchanged, so WSASetLastError(10035) is read
    // back as 10035; an errno without a case becomes WSAEINVAL.
    default: return error >= 10000 ? error : WSAEINVAL;
    }
}

} // namespace

int WSAStartup(WORD versionRequested, WSADATA* data)
{
    // The major version is in the low byte and the minor in the high byte: 0x0202 is 2.2, and
    // 0x0002 is 2.0.
    WORD major = versionRequested & 0xFF, minor = (versionRequested >> 8) & 0xFF;
    if (data) {
        data->wVersion = versionRequested;
        data->wHighVersion = 0x0202;
    }
    // data has been filled by now even when the version is refused, and the refusal is reported
    // only by the return value, not through errno.
    if (major < 1 || major > 2 || (major == 2 && minor > 2))
        return WSAVERNOTSUPPORTED;
    return 0;
}

int WSACleanup() { return 0; }

int WSAGetLastError()
{
    // Codes set through WSASetLastError are stored as they are.
    return ToWsaError(errno);
}

void WSASetLastError(int code) { errno = code; }

int closesocket(SOCKET s)
{
    // INVALID_SOCKET is caught here so that it reports WSAENOTSOCK; close would set EBADF, which
    // maps to WSAEBADF.
    if (s < 0) {
        errno = ENOTSOCK;
        return SOCKET_ERROR;
    }
    return ::close(s) == 0 ? 0 : SOCKET_ERROR;
}

int ioctlsocket(SOCKET s, long command, unsigned long* arg)
{
    if (!arg) {
        errno = EFAULT;
        return SOCKET_ERROR;
    }
    if (static_cast<unsigned long>(command) == static_cast<unsigned long>(FIONBIO)) {
        // The flags are read first because F_SETFL replaces the whole set; only O_NONBLOCK may
        // change.
        int flags = ::fcntl(s, F_GETFL, 0);
        if (flags < 0)
            return SOCKET_ERROR;
        flags = *arg ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK);
        return ::fcntl(s, F_SETFL, flags) == 0 ? 0 : SOCKET_ERROR;
    }
    if (static_cast<unsigned long>(command) == static_cast<unsigned long>(FIONREAD)) {
        // The kernel writes an int for FIONREAD, so the count goes through a local instead of
        // straight into the wider unsigned long.
        int waiting = 0;
        if (::ioctl(s, FIONREAD, &waiting) != 0)
            return SOCKET_ERROR;
        *arg = static_cast<unsigned long>(waiting);
        return 0;
    }
    errno = EINVAL;
    return SOCKET_ERROR;
}

int SocketSend(SOCKET s, const void* data, int length, int flags)
{
    // A negative length would turn into a huge size_t in the cast below.
    if (length < 0) {
        errno = EINVAL;
        return SOCKET_ERROR;
    }
    // Only an interrupted call is repeated. The result can be less than length, so a caller that
    // needs everything sent has to loop; a closed peer gives EPIPE, which reads as WSAECONNRESET.
    ssize_t sent;
    do
        sent = ::send(s, data, static_cast<size_t>(length), flags | MSG_NOSIGNAL);
    while (sent < 0 && errno == EINTR);
    return sent < 0 ? SOCKET_ERROR : static_cast<int>(sent);
}

int SocketSendTo(SOCKET s, const void* data, int length, int flags, const SOCKADDR_IN& to)
{
    if (length < 0) {
        errno = EINVAL;
        return SOCKET_ERROR;
    }
    ssize_t sent;
    do
        sent = ::sendto(s, data, static_cast<size_t>(length), flags | MSG_NOSIGNAL,
                        reinterpret_cast<const sockaddr*>(&to), sizeof to);
    while (sent < 0 && errno == EINTR);
    return sent < 0 ? SOCKET_ERROR : static_cast<int>(sent);
}

int SetSocketTimeout(SOCKET s, int option, DWORD milliseconds)
{
    // 1500 ms becomes 1 s and 500000 µs. Zero gives a zero timeval, which means no time-out at
    // all.
    timeval tv{};
    tv.tv_sec = static_cast<time_t>(milliseconds / 1000);
    tv.tv_usec = static_cast<suseconds_t>((milliseconds % 1000) * 1000);
    return ::setsockopt(s, SOL_SOCKET, option, &tv, sizeof tv) == 0 ? 0 : SOCKET_ERROR;
}

int WaitSocket(SOCKET s, SocketWait what, DWORD timeoutMs)
{
    pollfd p{};
    p.fd = s;
    p.events = what == SocketWait::Read ? POLLIN : what == SocketWait::Write ? POLLOUT : POLLPRI;
    // poll takes an int, so values above 0x7FFFFFFF, such as 0xFFFFFFFF, become -1 and wait
    // without limit.
    int timeout = timeoutMs > 0x7FFFFFFF ? -1 : static_cast<int>(timeoutMs);
    int n;
    do
        n = ::poll(&p, 1, timeout);
    while (n < 0 && errno == EINTR);
    if (n < 0)
        return SOCKET_ERROR;
    if (n == 0)
        return 0;
    // poll itself succeeds on a descriptor that is not open and says so only in revents, so this
    // must be turned into an error before the ready cases.
    if (p.revents & POLLNVAL) {
        errno = ENOTSOCK;
        return SOCKET_ERROR;
    }
    // poll reports POLLERR and POLLHUP even when not asked for them; a hang-up alone does not
    // count as an exception.
    if (what == SocketWait::Except)
        return (p.revents & (POLLPRI | POLLERR)) ? 1 : 0;
    // A hang-up or error makes a socket readable and writable, as select reports it.
    return 1;
}

int SocketPendingError(SOCKET s)
{
    int error = 0;
    // Reading SO_ERROR also clears it, so a second call gives 0 unless a new error has arisen.
    // When getsockopt itself fails, the code returned is for that failure.
    socklen_t size = sizeof error;
    if (::getsockopt(s, SOL_SOCKET, SO_ERROR, &error, &size) != 0)
        return ToWsaError(errno);
    return ToWsaError(error);
}

DWORD ResolveHostIPv4(const char* host)
{
    if (!host || !*host)
        return INADDR_NONE;
    // Dotted text is answered here without a name lookup.
    in_addr dotted{};
    if (::inet_pton(AF_INET, host, &dotted) == 1)
        return dotted.s_addr;
    addrinfo hints{};
    // Asking for AF_INET alone is what makes the cast to sockaddr_in below valid. One socket type
    // keeps an address from being listed once per type; the first result is taken.
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host, nullptr, &hints, &found) != 0 || !found)
        return INADDR_NONE;
    DWORD address = reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
    ::freeaddrinfo(found);
    return address;
}

void FormatIPv4(DWORD address, char out[16])
{
    const BYTE* b = reinterpret_cast<const BYTE*>(&address);
    std::snprintf(out, 16, "%u.%u.%u.%u", b[0], b[1], b[2], b[3]);
}
