/*
 * Runs one download in two blocking steps, each on its own thread. The constructor opens the
 * session and starts RunOpen. PollOpen sees it end, fills the response, reports the opening and
 * starts RunRead, which appends chunks to a buffer until PollRead reports the end. The atomic
 * flags hand results from thread to UI thread, and m_bufferLock guards the buffer, which
 * TakeReceivedData may empty while reading goes on.
 */
#include "http_download_task.h"

#include "http_download_manager.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

const char16_t* const kDefaultUserAgent =
    u"Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0 Safari/537.36";

namespace {

// The platform knows no level of its own for the server header.
constexpr const char16_t* kServerHeader = u"Server";

// Asks for the length first, then reads into a buffer one character longer.
// A custom level carries the header name in the buffer on both calls.
CString QueryText(HINTERNET request, DWORD level, const char16_t* customName = nullptr)
{
    std::vector<char16_t> name;
    if (customName)
        name.assign(customName, customName + WideLength(customName) + 1);
    std::vector<char16_t> buffer = name;
    // Sizes are in bytes here. With a custom name the first call already offers room, 14 bytes for
    // "Server" and its terminator, so a short value can come back at once.
    DWORD length = static_cast<DWORD>(buffer.size() * sizeof(char16_t));
    if (HttpQueryInfoW(request, level, buffer.empty() ? nullptr : buffer.data(), &length, nullptr))
        return CString(buffer.data(), static_cast<int>(length / sizeof(char16_t)));
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || length == 0)
        return CString();
    // If the call asks for 8 bytes, the buffer gets 8 / 2 + 1 = 5 zeroed characters.
    buffer.assign(length / sizeof(char16_t) + 1, 0);
    // The first call may have overwritten the name in the old buffer, so it is copied in again
    // from the saved one.
    std::copy(name.begin(), name.end(), buffer.begin());
    length = static_cast<DWORD>(buffer.size() * sizeof(char16_t));
    if (!HttpQueryInfoW(request, level, buffer.data(), &length, nullptr))
        return CString();
    return CString(buffer.data(), static_cast<int>(length / sizeof(char16_t)));
}

// Leading blanks, a sign and decimal digits, as _wtoi reads them.
int ToInt(const CString& text)
{
    // An empty text, as QueryText gives for an absent header, yields 0, the "unknown" of
    // HttpResponseInfo.
    const char16_t* p = text.GetString();
    while (*p == u' ' || *p == u'\t')
        ++p;
    bool negative = *p == u'-';
    if (*p == u'-' || *p == u'+')
        ++p;
    long long value = 0;
    for (; *p >= u'0' && *p <= u'9' && value <= 0x7FFFFFFF; ++p)
        value = value * 10 + (*p - u'0');
    return static_cast<int>(negative ? -value : value);
}

} // namespace

CHttpDownloadTask::CHttpDownloadTask(CHttpDownloadManager* manager, int id, const HttpRequestInfo& request)
    : m_id(id), m_manager(manager), m_request(request),
      m_buffer(new BYTE[kInitialCapacity]), m_capacity(kInitialCapacity)
{
    // The session must exist before the thread starts, because RunOpen reads m_session without a
    // lock.
    OpenSession();
    m_openPoll.Start(kPollMs);
    m_openThread = std::thread(&CHttpDownloadTask::RunOpen, this);
}

CHttpDownloadTask::~CHttpDownloadTask()
{
    // With the polls stopped first, no tick can start the read thread or post an event during the
    // teardown. PollOpen joins the open thread before it starts the read thread, so at most one of
    // the two is joinable below.
    m_openPoll.Stop();
    m_readPoll.Stop();
    // Closing the handle a thread waits on makes its call return; the handle
    // is forgotten only once the thread no longer reads it.
    if (m_openThread.joinable()) {
        InternetCloseHandle(m_session);
        m_openThread.join();
        m_session = nullptr;
    } else if (m_readThread.joinable()) {
        InternetCloseHandle(m_requestHandle);
        m_readThread.join();
        m_requestHandle = nullptr;
    }
    // The request goes before the session it was opened from. CloseHandle skips handles that are
    // already null.
    CloseHandle(m_requestHandle);
    CloseHandle(m_session);
}

void CHttpDownloadTask::OpenSession()
{
    if (!m_request.ProxyHost.IsEmpty()) {
        CString proxy;
        // The host and port become one text, such as "host:80" with the default port.
        proxy.Format(u"%s:%d", m_request.ProxyHost.GetString(), m_request.ProxyPort);
        m_session = InternetOpenW(m_request.Agent, INTERNET_OPEN_TYPE_PROXY, proxy, nullptr, 0);
    } else {
        m_session = InternetOpenW(m_request.Agent, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
    }
    if (!m_session)
        return;
    auto setText = [&](DWORD option, const CString& text) {
        if (!text.IsEmpty())
            InternetSetOptionW(m_session, option, text.GetString(),
                               static_cast<DWORD>((text.GetLength() + 1) * sizeof(char16_t)));
    };
    setText(INTERNET_OPTION_PROXY_USERNAME, m_request.ProxyUser);
    setText(INTERNET_OPTION_PROXY_PASSWORD, m_request.ProxyPassword);
    DWORD receiveTimeout = m_request.ReceiveTimeoutMs;
    InternetSetOptionW(m_session, INTERNET_OPTION_RECEIVE_TIMEOUT, &receiveTimeout, sizeof receiveTimeout);
}

void CHttpDownloadTask::RunOpen()
{
    CString headers;
    // The range line ends with its own CR LF so that the caller's headers start on a new line. An
    // offset of 1000 asks for "bytes=1000-", everything from byte 1000 on.
    if (m_request.ResumeOffset != 0)
        headers.Format(u"Range: bytes=%d-\r\n", m_request.ResumeOffset);
    headers += m_request.Headers;
    m_requestHandle = InternetOpenUrlW(m_session, m_request.Url, headers, static_cast<DWORD>(headers.GetLength()),
                                       m_request.OpenFlags, 0);
    // Set last: PollOpen touches m_requestHandle only after it has seen this flag.
    m_openEnded = true;
}

void CHttpDownloadTask::PollOpen()
{
    if (!m_openEnded)
        return;
    // The thread has set its flag and is about to return, so the join hardly holds up the UI
    // thread.
    m_openThread.join();
    m_openPoll.Stop();
    FillResponse();
    // Posted before the read thread starts, so the opened event comes ahead of the done event. A
    // failed open takes the same path: the response has a null Request, the first read fails, and
    // the done event follows with ReadResult 0.
    m_manager->PostEvent(CHttpDownloadManager::kEventOpened, m_id);
    m_readPoll.Start(kPollMs);
    m_readThread = std::thread(&CHttpDownloadTask::RunRead, this);
}

void CHttpDownloadTask::FillResponse()
{
    m_response.Request = m_requestHandle;
    if (!m_requestHandle)
        return;
    m_response.StatusCode = ToInt(QueryText(m_requestHandle, HTTP_QUERY_STATUS_CODE));
    m_response.ContentLength = ToInt(QueryText(m_requestHandle, HTTP_QUERY_CONTENT_LENGTH));
    m_response.LastModified = QueryText(m_requestHandle, HTTP_QUERY_LAST_MODIFIED);
    m_response.Server = QueryText(m_requestHandle, HTTP_QUERY_CUSTOM, kServerHeader);
}

void CHttpDownloadTask::RunRead()
{
    BYTE chunk[kReadChunk];
    BOOL ok = FALSE;
    for (;;) {
        DWORD got = 0;
        // The blocking read fills a local chunk without the lock, so TakeReceivedData never waits
        // for the network. Success with 0 bytes is the end of the body; failure also ends the
        // loop, and what was appended before it stays in the buffer.
        ok = InternetReadFile(m_requestHandle, chunk, kReadChunk, &got);
        m_speed.Add(got);
        if (!ok || got == 0)
            break;
        Append(chunk, got);
    }
    m_speed.Finish();
    // The result is stored before the flag, since PollRead reads it as soon as the flag is set.
    m_readExit = ok ? 1 : 0;
    m_readEnded = true;
}

void CHttpDownloadTask::Append(const BYTE* data, DWORD count)
{
    std::lock_guard<CCriticalSection> g(m_bufferLock);
    int needed = m_length + static_cast<int>(count);
    // Capacity grows in whole steps. Sixteen full chunks of 8192 fill the initial 131072 bytes
    // exactly; the seventeenth needs 139264 and raises the capacity to 262144.
    if (needed > m_capacity) {
        int capacity = m_capacity;
        while (capacity < needed)
            capacity += kCapacityStep;
        std::unique_ptr<BYTE[]> grown(new BYTE[capacity]);
        std::memcpy(grown.get(), m_buffer.get(), static_cast<size_t>(m_length));
        m_buffer = std::move(grown);
        m_capacity = capacity;
    }
    std::memcpy(m_buffer.get() + m_length, data, count);
    m_length = needed;
}

void CHttpDownloadTask::PollRead()
{
    if (!m_readEnded)
        return;
    m_response.ReadResult = m_readExit;
    m_readThread.join();
    m_readPoll.Stop();
    m_manager->PostEvent(CHttpDownloadManager::kEventDone, m_id);
}

void CHttpDownloadTask::TakeReceivedData(std::unique_ptr<BYTE[]>& data, int& length)
{
    std::lock_guard<CCriticalSection> g(m_bufferLock);
    // The length leaves out the two closing zeros: 10 received bytes give a 12-byte block and a
    // length of 10.
    length = m_length;
    if (m_length == 0) {
        data.reset();
        return;
    }
    data.reset(new BYTE[m_length + 2]);
    std::memcpy(data.get(), m_buffer.get(), static_cast<size_t>(m_length));
    data[m_length] = 0;
    data[m_length + 1] = 0;
    // Only the length is reset. The buffer keeps its capacity, and the next Append writes from its
    // start.
    m_length = 0;
}

int CHttpDownloadTask::GetBufferCapacity() const
{
    std::lock_guard<CCriticalSection> g(m_bufferLock);
    return m_capacity;
}

void CHttpDownloadTask::CloseHandle(HINTERNET& handle)
{
    if (handle)
        InternetCloseHandle(handle);
    handle = nullptr;
}
