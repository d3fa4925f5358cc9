/*
 * Reaches a window of another process by opening a new connection to its registry socket for each
 * probe or message. A probe closes the connection at once, while a message writes one request and
 * reads one fixed-size reply before a shared deadline. Lookup by class reads the info files and
 * then probes the match, since a file alone does not prove that its process still lives.
 */
#include "cross_process_send.h"

#include "cross_process_wire.h"
#include "cstring.h"
#include "lasterror.h"
#include "paths.h"
#include "textconv.h"
#include "window_handles.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

enum class Reach { Connected, Gone, Busy };

// Connects without blocking. A socket nobody listens on any more is a dead
// process's and is removed.
Reach Connect(HWND window, int& fd)
{
    // Stays -1 on each failing return, so a caller may close whatever is not negative.
    fd = -1;
    if (!crossproc::RegistryIsPrivate())
        return Reach::Gone;
    std::string path = crossproc::SocketPath(window);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The terminator must fit as well, so a path exactly as long as sun_path is refused.
    if (path.size() >= sizeof address.sun_path)
        return Reach::Gone;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return Reach::Gone;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
        return Reach::Connected;
    // Saved first, because close may overwrite errno.
    int error = errno;
    ::close(fd);
    fd = -1;
    if (error == EAGAIN || error == EINPROGRESS)
        return Reach::Busy; // alive, its backlog is full
    // Other errors, such as a socket file that does not exist, leave the registry as it is.
    if (error == ECONNREFUSED)
        crossproc::RemoveEntry(window);
    return Reach::Gone;
}

} // namespace

BOOL IsCrossProcessWindow(HWND window)
{
    if (!window)
        return FALSE;
    int fd;
    Reach reach = Connect(window, fd);
    if (fd >= 0)
        ::close(fd);
    // Busy counts as open: a full backlog still has a living listener behind it.
    return reach == Reach::Gone ? FALSE : TRUE;
}

DWORD CrossProcessWindowProcessId(HWND window)
{
    if (!IsCrossProcessWindow(window))
        return 0;
    std::string info;
    if (!ReadFileBytes(crossproc::InfoPath(window), info))
        return 0;
    char* end = nullptr;
    const unsigned long pid = std::strtoul(info.c_str(), &end, 10);
    // The number must end at the line break: "1234\n" gives 1234, while "12x\n" or an empty file
    // gives 0.
    return end != info.c_str() && *end == '\n' && pid <= 0x7FFFFFFF ? static_cast<DWORD>(pid) : 0;
}

HWND FindCrossProcessWindow(LPCWSTR className)
{
    if (!className || !crossproc::RegistryIsPrivate())
        return nullptr;
    std::string folder = crossproc::RegistryFolder();
    for (const CString& entry : ListDirectory(CString(Utf8ToWide(folder)))) {
        // Six characters is the shortest useful name, one digit and the suffix, as in "7.info".
        if (entry.GetLength() < 6 || entry.Right(5) != u".info")
            continue;
        std::string number = WideToUtf8(entry.Left(entry.GetLength() - 5).str());
        char* end = nullptr;
        long value = std::strtol(number.c_str(), &end, 10);
        if (number.empty() || *end || value <= 0)
            continue;
        HWND window = WindowHandleFromNumber(value);
        std::string info;
        if (!ReadFileBytes(crossproc::InfoPath(window), info))
            continue;
        // The class name is the second line: in "1234\nEdit\n" the breaks are at 4 and 9, so the
        // name is the 4 characters from 5.
        size_t first = info.find('\n');
        size_t second = first == std::string::npos ? first : info.find('\n', first + 1);
        if (second == std::string::npos)
            continue;
        std::u16string name = Utf8ToWide(std::string_view(info).substr(first + 1, second - first - 1));
        // Names are compared first, so a connection is spent on matching entries alone; a dead
        // match lets the search go on.
        if (EqualsNoCase(name, className) && IsCrossProcessWindow(window))
            return window;
    }
    return nullptr;
}

LRESULT SendCrossProcessMessageTimeout(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT,
                                       UINT timeoutMs, DWORD_PTR* result)
{
    if (result)
        *result = 0;
    crossproc::Request request;
    request.target = static_cast<DWORD>(WindowHandleNumber(window));
    request.message = message;
    request.wParam = wParam;
    request.lParam = lParam;
    if (message == WM_COPYDATA) {
        const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        // A null lpData passes when cbData is 0; an oversized payload is refused before
        // connecting.
        if (!data || (data->cbData && !data->lpData) || data->cbData > crossproc::kMaxPayload) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        // The structure's address means nothing in the other process, so this field carries dwData
        // and the bytes travel as payload.
        request.lParam = static_cast<LONGLONG>(data->dwData);
        request.payload.assign(static_cast<const char*>(data->lpData), data->cbData);
    }
    // One deadline covers both writing and reading: with 500 ms allowed and 200 spent on the
    // request, 300 remain for the answer.
    long long deadline = crossproc::NowMs() + timeoutMs;
    int fd;
    Reach reach = Connect(window, fd);
    if (reach != Reach::Connected) {
        SetLastError(reach == Reach::Busy ? ERROR_TIMEOUT : ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    std::string answer;
    bool sent = crossproc::WriteAll(fd, crossproc::EncodeRequest(request), deadline);
    bool answered = sent && crossproc::ReadExact(fd, crossproc::kReplyBytes, answer, deadline);
    ::close(fd);
    auto reply = answered ? crossproc::DecodeReply(answer) : std::nullopt;
    // A non-zero status is the receiver's refusal, sent when the target number is not its
    // window's.
    if (!reply || reply->status != 0) {
        // No answer in time is a hung window; a closed connection or a
        // refusal is a window that went away.
        bool late = crossproc::NowMs() >= deadline;
        SetLastError(late ? ERROR_TIMEOUT : ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    if (result)
        *result = static_cast<DWORD_PTR>(reply->result);
    return 1;
}
