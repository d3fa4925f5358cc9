// The UDP request with its wait, the TCP request of the last login fallback
// and the name look-up: the worker's blocking network calls, each ended
// early by Quit.
#include "carrow_thread.h"

#include "byte_order.h"
#include "ticks.h"

#include <algorithm>

namespace {

// Blocking requests of the worker, whose waiting loops test m_stopping on each round. UdpRequest
// sends one datagram through m_udp, which OpenUdp must have created, then reads until a datagram
// passes the sender, length, command and match tests or its limits run out. TcpRequest creates a
// socket per call and spends one time budget on connecting, sending and receiving. Both fill the
// HallReply and return 0 on success, otherwise a CHallSession code.
SOCKADDR_IN Address(DWORD address, int port)
{
    SOCKADDR_IN a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = address;
    return a;
}

// A reply datagram or stream reply is whole when it holds its header and
// exactly the length its word 0 announces.
bool WholeReply(const BYTE* bytes, int length)
{
    // The size test comes first, so word 0 is read from bytes that exist. The match is exact: 60
    // bytes announcing 56 are refused.
    return length >= kPacketHeaderSize && GetLE32(bytes) == length;
}

} // namespace

bool CCarrowThread::OpenUdp()
{
    // An open socket is kept, so repeated calls neither leak one nor change the local port.
    if (m_udp != INVALID_SOCKET)
        return true;
    SOCKET s = ::socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    if (s == INVALID_SOCKET)
        return false;
    SetSocketTimeout(s, SO_RCVTIMEO, 1000);
    SetSocketTimeout(s, SO_SNDTIMEO, 1000);
    int size = 131072;
    ::setsockopt(s, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
    ::setsockopt(s, SOL_SOCKET, SO_SNDBUF, &size, sizeof size);
    m_udp = s;
    return true;
}

void CCarrowThread::CloseUdpSocket()
{
    if (m_udp != INVALID_SOCKET) {
        closesocket(m_udp);
        // Marks the socket as gone: a second close does nothing and OpenUdp can create a new one.
        m_udp = INVALID_SOCKET;
    }
}

// Waits in short slices so that Quit never waits for a whole receive time-out.
bool CCarrowThread::WaitReadable(SOCKET s, DWORD timeoutMs)
{
    DWORD start = GetTickCount();
    for (;;) {
        if (m_stopping)
            return false;
        DWORD spent = GetTickCount() - start;
        // Tested before the subtraction below, which would otherwise wrap to a huge wait.
        if (spent >= timeoutMs)
            return false;
        // A time-out of 120 ms becomes waits of about 50, 50 and 20 ms. A result of 0 loops again,
        // while a negative one ends the wait as a failure.
        int ready = WaitSocket(s, SocketWait::Read, std::min<DWORD>(50, timeoutMs - spent));
        if (ready != 0)
            return ready > 0;
    }
}

DWORD CCarrowThread::Resolve(const std::string& host)
{
    return m_stopping ? INADDR_NONE : ResolveHostIPv4(host.c_str());
}

LONG CCarrowThread::UdpRequest(const std::vector<BYTE>& request, DWORD address, int port, const LONG* match,
                               HallReply& reply)
{
    if (request.size() < static_cast<size_t>(kPacketHeaderSize) || request.size() > HallReply::kCapacity)
        return CHallSession::kShortSend;
    // Windows refuses to send to 0.0.0.0; so does this worker.
    if (m_udp == INVALID_SOCKET || address == 0)
        return CHallSession::kShortSend;
    SOCKADDR_IN to = Address(address, port);
    int sent = SocketSendTo(m_udp, request.data(), static_cast<int>(request.size()), 0, to);
    if (sent != static_cast<int>(request.size()))
        return CHallSession::kShortSend;
    const LONG command = GetLE32(request.data() + 4);
    // Datagrams land here first: a stray one never touches the reply.
    BYTE scratch[HallReply::kCapacity];
    DWORD start = GetTickCount();
    // Two limits apply: the number of attempts and udpWaitMs overall. A timed-out wait and a
    // rejected datagram each use up an attempt, so a flood of strays cannot keep the loop going.
    for (int attempt = 0; attempt < m_settings.udpReceiveAttempts; ++attempt) {
        DWORD spent = GetTickCount() - start;
        if (spent >= m_settings.udpWaitMs || m_stopping)
            break;
        if (!WaitReadable(m_udp, std::min(m_settings.udpReceiveTimeoutMs, m_settings.udpWaitMs - spent)))
            continue;
        SOCKADDR_IN from{};
        socklen_t fromSize = sizeof from;
        // MSG_DONTWAIT matters because a datagram reported as readable may be dropped before it is
        // read, and a plain receive would then block.
        ssize_t n = ::recvfrom(m_udp, scratch, sizeof scratch, MSG_DONTWAIT, reinterpret_cast<SOCKADDR*>(&from),
                               &fromSize);
        if (n <= 0)
            continue;
        if (from.sin_addr.s_addr != to.sin_addr.s_addr || from.sin_port != to.sin_port)
            continue;
        int length = static_cast<int>(n);
        if (!WholeReply(scratch, length) || GetLE32(scratch + 4) != command)
            continue;
        // Offset 16 is header word 4. It tells apart replies that share a command, such as a late
        // answer to an earlier request.
        if (match && GetLE32(scratch + 16) != *match)
            continue;
        std::copy_n(scratch, length, reply.bytes);
        // Clears the tail, so nothing of an earlier, longer reply stays behind the new one.
        std::fill(reply.bytes + length, reply.bytes + HallReply::kCapacity, 0);
        reply.length = length;
        reply.header = PacketHeader::Read(scratch);
        return 0;
    }
    return CHallSession::kNoReply;
}

LONG CCarrowThread::TcpRequest(const std::vector<BYTE>& request, DWORD address, int port, HallReply& reply)
{
    const DWORD start = GetTickCount();
    // Time left for the whole call, shared by all three phases and floored at 0: a slow connect
    // shortens the receive.
    auto left = [&]() -> DWORD {
        DWORD spent = GetTickCount() - start;
        return spent >= m_settings.tcpRequestMs ? 0 : m_settings.tcpRequestMs - spent;
    };
    SOCKADDR_IN to = Address(address, port);
    SOCKET s = INVALID_SOCKET;
    while (left() > 0 && !m_stopping) {
        s = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        if (s != INVALID_SOCKET) {
            // Non-blocking, so a host that never answers cannot hold the worker past its limit.
            unsigned long on = 1;
            ioctlsocket(s, FIONBIO, &on);
            int rc = address == 0 ? SOCKET_ERROR
                                  : ::connect(s, reinterpret_cast<const SOCKADDR*>(&to), sizeof to);
            bool inProgress = rc == 0 || (address != 0 && WSAGetLastError() == WSAEWOULDBLOCK);
            // A socket also turns writable when its connect fails, so the pending error has to be
            // checked before the connection counts as made.
            if (inProgress && WaitSocket(s, SocketWait::Write, left()) > 0 && SocketPendingError(s) == 0)
                break;
            closesocket(s);
            s = INVALID_SOCKET;
        }
        // A failed try is repeated until the budget is gone; the pause is trimmed to what remains.
        Sleep(std::min(m_settings.tcpRetrySleepMs, left()));
    }
    if (s == INVALID_SOCKET)
        return CHallSession::kNoReply;
    LONG result = CHallSession::kNoReply;
    size_t sent = 0;
    while (sent < request.size() && left() > 0 && !m_stopping) {
        int n = SocketSend(s, request.data() + sent, static_cast<int>(request.size() - sent), 0);
        // A stream may take just part of the request, so the next round sends from where this one
        // ended.
        if (n > 0)
            sent += static_cast<size_t>(n);
        else if (n < 0 && WSAGetLastError() == WSAEWOULDBLOCK)
            Sleep(20);
        else
            break;
    }
    BYTE buffer[HallReply::kCapacity];
    int received = 0;
    // Entered when the whole request has left; after a partial send the result stays kNoReply.
    while (sent == request.size() && left() > 0 && !m_stopping) {
        Sleep(20);
        if (WaitSocket(s, SocketWait::Read, 1) <= 0)
            continue;
        // There is room for at least one byte: the loop goes on only while received is below the
        // announced length, itself at most kCapacity.
        ssize_t n = ::recv(s, buffer + received, sizeof buffer - static_cast<size_t>(received), 0);
        if (n < 0 && WSAGetLastError() == WSAEWOULDBLOCK)
            continue;
        if (n <= 0)
            break;
        received += static_cast<int>(n);
        if (received < kPacketHeaderSize)
            continue;
        LONG announced = GetLE32(buffer);
        // A length outside a header and the buffer can never complete.
        if (announced < kPacketHeaderSize || announced > HallReply::kCapacity)
            break;
        // Bytes past the announced length are dropped: 130 received with 100 announced gives a
        // reply of 100.
        if (received >= announced) {
            std::copy_n(buffer, announced, reply.bytes);
            std::fill(reply.bytes + announced, reply.bytes + HallReply::kCapacity, 0);
            reply.length = announced;
            reply.header = PacketHeader::Read(buffer);
            result = 0;
            break;
        }
    }
    closesocket(s);
    return result;
}
