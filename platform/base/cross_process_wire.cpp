/*
 * Holds what both ends must agree on: the registry's file names, the byte layout of requests and
 * replies, and socket transfers bounded by a deadline. A receiver reads the fixed header, learns
 * the payload length from it, reads that many bytes and decodes the two joined. Deadlines are
 * points on NowMs's clock, not durations, so one value can span several calls.
 */
#include "cross_process_wire.h"

#include "runtime_folder.h"
#include "window_handles.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace crossproc {

namespace {

constexpr char kRequestMagic[4] = {'O', 'X', 'W', 'M'};
constexpr char kReplyMagic[4] = {'O', 'X', 'W', 'R'};
constexpr WORD kVersion = 1;

// Lowest byte first whatever the host's order: 0x0102 in 2 bytes is appended as 02 01.
void Put(std::string& out, ULONGLONG value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Does no bounds check; the decoders test the size before they call it.
ULONGLONG Get(const std::string& in, size_t at, int bytes)
{
    ULONGLONG v = 0;
    // Through unsigned char, since a negative char such as 0xF0 would be sign-extended and set all
    // the higher bits.
    for (int i = 0; i < bytes; ++i)
        v |= static_cast<ULONGLONG>(static_cast<unsigned char>(in[at + i])) << (8 * i);
    return v;
}

} // namespace

std::string RegistryFolder()
{
    // The folder is created on demand at each call. A failed mkdir, usual when it exists, is
    // ignored here; RegistryIsPrivate judges the result.
    std::string folder = UserRuntimeFolder() + "windows/";
    ::mkdir(folder.c_str(), 0700);
    return folder;
}

bool RegistryIsPrivate()
{
    std::string registry = RegistryFolder();
    for (const std::string& folder : {UserRuntimeFolder(), registry}) {
        struct stat info{};
        // lstat does not follow a symbolic link, so a link fails the folder test. Mode 0700
        // passes, while 0750 leaves 050 under the mask and fails.
        if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid() ||
            (info.st_mode & 077) != 0)
            return false;
    }
    return true;
}

std::string SocketPath(HWND window)
{
    return RegistryFolder() + std::to_string(WindowHandleNumber(window)) + ".sock";
}

std::string InfoPath(HWND window)
{
    return RegistryFolder() + std::to_string(WindowHandleNumber(window)) + ".info";
}

long long NowMs()
{
    using namespace std::chrono;
    // The steady clock keeps deadlines valid when the system time is changed.
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

namespace {

bool WaitFor(int fd, short events, long long deadlineMs)
{
    for (;;) {
        long long left = deadlineMs - NowMs();
        if (left <= 0)
            return false;
        pollfd p{fd, events, 0};
        // The cap keeps the wait within an int; a longer one goes round the loop again.
        int r = ::poll(&p, 1, static_cast<int>(left > 1000000 ? 1000000 : left));
        // A hang-up or error also counts as ready, and the following recv or send then reports it.
        if (r > 0)
            return true;
        if (r < 0 && errno != EINTR)
            return false;
    }
}

} // namespace

bool ReadExact(int fd, size_t count, std::string& out, long long deadlineMs)
{
    out.clear();
    char buf[16384];
    while (out.size() < count) {
        if (!WaitFor(fd, POLLIN, deadlineMs))
            return false;
        // Asks for no more than is missing, leaving later bytes in the socket: a count of 20000
        // takes at most 16384, then the rest. MSG_DONTWAIT keeps a blocking descriptor from
        // outlasting the deadline.
        ssize_t n = ::recv(fd, buf, std::min(sizeof buf, count - out.size()), MSG_DONTWAIT);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        // Zero means the peer closed before count bytes arrived; out then holds the part received.
        if (n <= 0)
            return false;
        out.append(buf, static_cast<size_t>(n));
    }
    return true;
}

bool WriteAll(int fd, const std::string& bytes, long long deadlineMs)
{
    size_t done = 0;
    while (done < bytes.size()) {
        if (!WaitFor(fd, POLLOUT, deadlineMs))
            return false;
        // MSG_NOSIGNAL turns a closed peer into an error return instead of a SIGPIPE that could
        // end the process. A partial send resumes at done.
        ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_DONTWAIT | MSG_NOSIGNAL);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

void RemoveEntry(HWND window)
{
    ::unlink(InfoPath(window).c_str());
    ::unlink(SocketPath(window).c_str());
}

// magic 4, version 2, reserved 2, target 4, message 4, wParam 8, lParam 8, payload length 4
std::string EncodeRequest(const Request& r)
{
    // The length is given because the array has no terminator.
    std::string out(kRequestMagic, 4);
    Put(out, kVersion, 2);
    Put(out, 0, 2);
    Put(out, r.target, 4);
    Put(out, r.message, 4);
    Put(out, r.wParam, 8);
    Put(out, static_cast<ULONGLONG>(r.lParam), 8);
    Put(out, r.payload.size(), 4);
    return out + r.payload;
}

std::optional<size_t> RequestPayloadLength(const std::string& header)
{
    if (header.size() < kRequestHeaderBytes || std::memcmp(header.data(), kRequestMagic, 4) != 0 ||
        Get(header, 4, 2) != kVersion)
        return std::nullopt;
    // Offset 32 is the sum of the fields before it, 4+2+2+4+4+8+8. The limit is checked before the
    // receiver reads a payload of this size.
    size_t length = static_cast<size_t>(Get(header, 32, 4));
    if (length > kMaxPayload)
        return std::nullopt;
    return length;
}

std::optional<Request> DecodeRequest(const std::string& bytes)
{
    auto length = RequestPayloadLength(bytes);
    // The size must match exactly, so both a cut payload and trailing bytes are refused.
    if (!length || bytes.size() != kRequestHeaderBytes + *length)
        return std::nullopt;
    Request r;
    r.target = static_cast<DWORD>(Get(bytes, 8, 4));
    r.message = static_cast<UINT>(Get(bytes, 12, 4));
    r.wParam = Get(bytes, 16, 8);
    r.lParam = static_cast<LONGLONG>(Get(bytes, 24, 8));
    r.payload = bytes.substr(kRequestHeaderBytes);
    return r;
}

// magic 4, status 4, result 8
std::string EncodeReply(const Reply& r)
{
    std::string out(kReplyMagic, 4);
    Put(out, r.status, 4);
    // A negative result survives the trip: -1 travels as eight 0xFF bytes and DecodeReply casts it
    // back.
    Put(out, static_cast<ULONGLONG>(r.result), 8);
    return out;
}

std::optional<Reply> DecodeReply(const std::string& bytes)
{
    if (bytes.size() != kReplyBytes || std::memcmp(bytes.data(), kReplyMagic, 4) != 0)
        return std::nullopt;
    Reply r;
    r.status = static_cast<DWORD>(Get(bytes, 4, 4));
    r.result = static_cast<LONGLONG>(Get(bytes, 8, 8));
    return r;
}

} // namespace crossproc
