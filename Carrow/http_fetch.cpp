/*
 * Runs one blocking HTTP GET and delivers the body to a file, to the caller's buffer, or nowhere.
 * HttpFetch opens session, connection and request in turn, checks status, length and content type,
 * then passes the open request to the reader for the mode. File content goes through a temporary
 * that is renamed over the target last, so an earlier return leaves the old file alone. Handles
 * and TempFile clean up in their destructors, which lets the code return at any step. A cancel
 * object shares the session handle with another thread under its own lock.
 */
#include "http_fetch.h"

#include "file_word_sum.h"
#include "paths.h"
#include "textconv.h"
#include "ticks.h"
#include "window_message_sender.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr DWORD kPieceBytes = 80920;
constexpr DWORD kProgressEveryMs = 1000;
// Bounds the wait for a window that does not answer, so a hung one delays the download by about a
// second per report instead of stopping it.
constexpr UINT kProgressSendMs = 1000;
// Content-Length values above this are refused: nothing the hall serves comes near it.
constexpr unsigned long long kLargestContent = 0x7FFFFFFF;

// Closes the handles of one fetch in every case.
struct Handles {
    HINTERNET session = nullptr;
    HINTERNET connection = nullptr;
    HINTERNET request = nullptr;
    HttpFetchCancel* cancel = nullptr;
    // Closes children before their parent. Detach comes before the session is closed, so a Cancel
    // that arrives later finds no handle left to close.
    ~Handles()
    {
        if (request)
            InternetCloseHandle(request);
        if (connection)
            InternetCloseHandle(connection);
        if (cancel)
            cancel->Detach();
        if (session)
            InternetCloseHandle(session);
    }
};

DWORD StatusCode(HINTERNET request)
{
    DWORD status = 0, size = sizeof status;
    return HttpQueryInfoW(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr) ? status
                                                                                                              : 0;
}

bool HeaderText(HINTERNET request, DWORD level, std::u16string& text)
{
    char16_t buffer[256];
    DWORD size = sizeof buffer;
    if (!HttpQueryInfoW(request, level, buffer, &size, nullptr))
        return false;
    // The query returns the size in bytes without the terminator, hence the division. A value too
    // long for the buffer fails the query above and counts as missing.
    text.assign(buffer, size / sizeof(char16_t));
    return true;
}

// Only plain decimal digits count; anything else is no length.
DWORD ContentLength(HINTERNET request)
{
    std::u16string text;
    if (!HeaderText(request, HTTP_QUERY_CONTENT_LENGTH, text) || text.empty())
        return 0;
    unsigned long long n = 0;
    for (char16_t c : text) {
        if (c < u'0' || c > u'9')
            return 0;
        n = n * 10 + static_cast<unsigned>(c - u'0');
        // Tested after each digit, so n stays small enough that the 64-bit value cannot wrap,
        // however many digits arrive.
        if (n > kLargestContent)
            return 0;
    }
    return static_cast<DWORD>(n);
}

bool ContentTypeIs(HINTERNET request, const std::string& wanted)
{
    std::u16string text;
    return HeaderText(request, HTTP_QUERY_CONTENT_TYPE, text) && EqualsNoCase(text, Utf8ToWide(wanted));
}

class ProgressReporter {
public:
    ProgressReporter(HWND window, UINT message) : m_window(window), m_message(message), m_last(GetTickCount()) {}
    void During(DWORD done, DWORD total)
    {
        // The unsigned difference stays right when the tick count wraps around to 0.
        if (!m_window || GetTickCount() - m_last <= kProgressEveryMs)
            return;
        m_last = GetTickCount();
        // Widened first, since done * 100 passes 32 bits from about 43 MB on. The total is never 0
        // here because HttpFetch refuses an empty length.
        LPARAM percent = static_cast<LPARAM>(static_cast<unsigned long long>(done) * 100 / total);
        // 100 is left to Done, which runs only after the file is in place.
        if (percent < 100)
            Send(percent);
    }
    void Done()
    {
        if (m_window)
            Send(100);
    }

private:
    void Send(LPARAM percent)
    {
        DWORD_PTR result = 0;
        SendWindowMessageTimeout(m_window, m_message, 0, percent, kProgressSendMs, &result);
    }
    HWND m_window;
    UINT m_message;
    DWORD m_last;
};

// A temporary beside the target, removed unless it was moved into place.
class TempFile {
public:
    explicit TempFile(const std::string& target) : m_target(target)
    {
        static std::atomic<unsigned> counter{0};
        // Process id and counter keep parallel fetches of one target apart. Staying in the
        // target's directory lets a rename replace the old file in one step.
        m_path = target + ".part" + std::to_string(::getpid()) + "." + std::to_string(counter++);
        size_t slash = target.rfind('/');
        if (slash != std::string::npos && slash > 0)
            CreateDirectoryTree(CString(Utf8ToWide(target.substr(0, slash))));
        m_fd = ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // The new file keeps the old one's permissions, made writable (the
        // read-only attribute is cleared).
        struct stat old;
        // An old mode of 0444, for example, becomes 0644 on the new file.
        if (m_fd >= 0 && ::stat(target.c_str(), &old) == 0)
            ::fchmod(m_fd, (old.st_mode & 07777) | S_IWUSR);
    }
    ~TempFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        if (!m_moved)
            ::unlink(m_path.c_str());
    }
    bool IsOpen() const { return m_fd >= 0; }
    const std::string& path() const { return m_path; }
    bool Write(const BYTE* data, size_t size)
    {
        // A write may take only part of the data, so it goes on from where the last one stopped.
        while (size > 0) {
            ssize_t n = ::write(m_fd, data, size);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            data += n;
            size -= static_cast<size_t>(n);
        }
        return true;
    }
    bool Close()
    {
        // Cleared first so that the destructor does not close the descriptor again. The result
        // counts because some file systems report a failed write only at close.
        int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }
    bool MoveIntoPlace()
    {
        m_moved = ::rename(m_path.c_str(), m_target.c_str()) == 0;
        return m_moved;
    }

private:
    std::string m_target;
    std::string m_path;
    int m_fd = -1;
    bool m_moved = false;
};

LONG ReadIntoFile(HINTERNET request, DWORD contentLength, const HttpFetchRequest& r)
{
    TempFile temp(r.program ? NativeProgramPath(r.localFile) : NativeWritePath(r.localFile));
    if (!temp.IsOpen())
        return -1;
    ProgressReporter progress(r.progressWindow, r.progressMessage);
    std::vector<BYTE> piece(kPieceBytes);
    DWORD total = 0;
    // The total never passes contentLength, so the subtraction in the check below cannot wrap:
    // with 100 announced and 80 stored, a piece of 30 exceeds the remaining 20 and fails.
    for (;;) {
        DWORD n = 0;
        if (!InternetReadFile(request, piece.data(), kPieceBytes, &n))
            return -1;
        if (n == 0)
            break;
        // More than announced: the answer is not what its header said.
        if (n > contentLength - total || !temp.Write(piece.data(), n))
            return -1;
        total += n;
        progress.During(total, contentLength);
    }
    // A connection that ends early shows up here as a short total. The file is closed before the
    // checks below open it by its path.
    if (total != contentLength || !temp.Close())
        return -1;
    // An unreadable file sums to 0, which cannot equal the non-zero value expected, so it fails
    // too.
    if (r.expectedWordSum != 0 && FileWordSum(CString(Utf8ToWide(temp.path()))) != r.expectedWordSum)
        return -1;
    if (r.accept && !r.accept(temp.path()))
        return -1;
    if (!temp.MoveIntoPlace())
        return -1;
    progress.Done();
    return 0;
}

LONG ReadIntoBuffer(HINTERNET request, const HttpFetchRequest& r)
{
    // In and out: HttpFetch has already lowered it to the announced length, so it is the exact
    // count to read here, not the buffer's capacity.
    DWORD& size = *r.size;
    DWORD total = 0;
    for (;;) {
        BYTE probe;
        // Once the buffer is full, one more byte may only show the end.
        BYTE* into = total < size ? r.buffer + total : &probe;
        // With a size of 10 and 10 bytes read, the next call asks for 1 byte into the probe: 0
        // bytes is the proper end, 1 byte means too much content.
        DWORD room = total < size ? size - total : 1;
        DWORD n = 0;
        if (!InternetReadFile(request, into, room, &n) || (into == &probe && n > 0)) {
            size = 0;
            return -1;
        }
        if (n == 0)
            break;
        total += n;
    }
    if (total != size) {
        size = 0;
        return -1;
    }
    return 0;
}

} // namespace

void HttpFetchCancel::Cancel()
{
    // Held across the close, so Detach waits and the fetching thread cannot close the session at
    // the same moment.
    std::lock_guard<std::mutex> lock(m_lock);
    m_cancelled = true;
    if (m_session)
        InternetCloseHandle(m_session);
    m_session = nullptr;
}

bool HttpFetchCancel::Attach(HINTERNET session)
{
    std::lock_guard<std::mutex> lock(m_lock);
    // The flag is not reset, so a cancelled object refuses each later fetch as well.
    if (m_cancelled)
        return false;
    m_session = session;
    return true;
}

void HttpFetchCancel::Detach()
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_session = nullptr;
}

LONG HttpFetch(const HttpFetchRequest& r)
{
    if (r.mode == HttpFetchMode::Memory && (!r.buffer || !r.size))
        return -1;
    Handles h;
    h.session = InternetOpenW(u"AUTOUPDATE", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
    if (!h.session)
        return -1;
    if (r.cancel) {
        // Attached before connecting, so that a cancel can also cut the connect. When refused,
        // h.cancel stays null and only the session is closed.
        if (!r.cancel->Attach(h.session))
            return -1;
        h.cancel = r.cancel;
    }
    InternetSetOptionW(h.session, INTERNET_OPTION_CONNECT_TIMEOUT, &r.connectTimeoutMs, sizeof(DWORD));
    InternetSetOptionW(h.session, INTERNET_OPTION_RECEIVE_TIMEOUT, &r.receiveTimeoutMs, sizeof(DWORD));
    std::u16string host = Utf8ToWide(r.host), path = Utf8ToWide(r.remotePath);
    h.connection = InternetConnectW(h.session, host.c_str(), r.port, nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0);
    if (!h.connection)
        return -1;
    h.request = HttpOpenRequestW(h.connection, u"GET", path.c_str(), nullptr, nullptr, nullptr,
                                 INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE, 0);
    if (!h.request || !HttpSendRequestW(h.request, nullptr, 0, nullptr, 0))
        return -1;
    if (StatusCode(h.request) != HTTP_STATUS_OK)
        return -1;
    const DWORD contentLength = ContentLength(h.request);
    // Applies to all three modes: even a request without a body to read needs a 200 and a positive
    // length to succeed.
    if (contentLength == 0)
        return -1;
    if (r.mode == HttpFetchMode::Memory) {
        // From here on a failure sets the size to 0. Earlier failures leave the caller's value, so
        // the return value decides, not the size.
        if (*r.size < contentLength) {
            *r.size = 0;
            return -1;
        }
        *r.size = contentLength;
    }
    if (!r.contentType.empty() && !ContentTypeIs(h.request, r.contentType)) {
        if (r.mode == HttpFetchMode::Memory)
            *r.size = 0;
        return -1;
    }
    switch (r.mode) {
    case HttpFetchMode::File:
        return ReadIntoFile(h.request, contentLength, r);
    case HttpFetchMode::Memory:
        return ReadIntoBuffer(h.request, r);
    case HttpFetchMode::RequestOnly:
        return 0;
    }
    return -1;
}
