// Winsock in the shape the libraries were written against, over POSIX
// sockets: SOCKET handles, WSA error codes, non-blocking mode through
// ioctlsocket, and millisecond socket time-outs. Sends never raise SIGPIPE.
#pragma once

#include "wintypes.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/select.h>
#include <sys/socket.h>

using SOCKET = int;
constexpr SOCKET INVALID_SOCKET = -1;
constexpr int SOCKET_ERROR = -1;

using SOCKADDR = sockaddr;
using SOCKADDR_IN = sockaddr_in;

struct WSADATA {
    WORD wVersion;
    WORD wHighVersion;
};

// The WSA error codes the libraries look at.
constexpr int WSAEINTR = 10004;
constexpr int WSAEBADF = 10009;
constexpr int WSAEACCES = 10013;
constexpr int WSAEFAULT = 10014;
constexpr int WSAEINVAL = 10022;
constexpr int WSAEMFILE = 10024;
constexpr int WSAEWOULDBLOCK = 10035;
constexpr int WSAEINPROGRESS = 10036;
constexpr int WSAEALREADY = 10037;
constexpr int WSAENOTSOCK = 10038;
constexpr int WSAEMSGSIZE = 10040;
constexpr int WSAEADDRINUSE = 10048;
constexpr int WSAEADDRNOTAVAIL = 10049;
constexpr int WSAENETDOWN = 10050;
constexpr int WSAENETUNREACH = 10051;
constexpr int WSAECONNABORTED = 10053;
constexpr int WSAECONNRESET = 10054;
constexpr int WSAENOBUFS = 10055;
constexpr int WSAEISCONN = 10056;
constexpr int WSAENOTCONN = 10057;
constexpr int WSAESHUTDOWN = 10058;
constexpr int WSAETIMEDOUT = 10060;
constexpr int WSAECONNREFUSED = 10061;
constexpr int WSAEHOSTUNREACH = 10065;
constexpr int WSAVERNOTSUPPORTED = 10092;
constexpr int WSAHOST_NOT_FOUND = 11001;

// Version 2.2 and below are accepted; nothing needs starting on POSIX.
int WSAStartup(WORD versionRequested, WSADATA* data);
int WSACleanup();
// The calling thread's last socket error as a WSA code (from errno).
int WSAGetLastError();
void WSASetLastError(int code);

int closesocket(SOCKET s);
// FIONBIO (non-zero *arg: non-blocking) and FIONREAD (bytes waiting).
int ioctlsocket(SOCKET s, long command, unsigned long* arg);

// send/sendto that never raise SIGPIPE on a closed peer.
int SocketSend(SOCKET s, const void* data, int length, int flags);
int SocketSendTo(SOCKET s, const void* data, int length, int flags, const SOCKADDR_IN& to);

// SO_RCVTIMEO / SO_SNDTIMEO in milliseconds, as Winsock takes them.
int SetSocketTimeout(SOCKET s, int option, DWORD milliseconds);

// Waits for one socket like a select on a single set: 1 when ready, 0 on
// time-out, SOCKET_ERROR on failure. Unlike an fd_set it has no upper bound
// on the descriptor number. "Except" is also ready when a connect failed.
enum class SocketWait { Read, Write, Except };
int WaitSocket(SOCKET s, SocketWait what, DWORD timeoutMs);

// The pending error of a socket (SO_ERROR) as a WSA code; 0 when none.
int SocketPendingError(SOCKET s);

// An IPv4 address (network order) for a host name or dotted text;
// INADDR_NONE when it does not resolve.
DWORD ResolveHostIPv4(const char* host);

// Dotted text of an IPv4 address in network order.
void FormatIPv4(DWORD address, char out[16]);
