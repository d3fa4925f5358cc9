#include "wininet.h"

#include "textconv.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Body bytes held for a reader before the transfer pauses.
constexpr size_t kMaxBuffered = 1 << 20;
constexpr int kPollMs = 50;

std::string Narrow(LPCWSTR text)
{
    return text ? WideToUtf8(text) : std::string();
}

std::string NarrowHeaders(LPCWSTR headers, DWORD length)
{
    if (!headers)
        return {};
    if (length == static_cast<DWORD>(-1))
        return WideToUtf8(headers);
    return WideToUtf8(std::u16string_view(headers, length));
}

std::vector<std::string> SplitHeaderLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string::npos)
            end = text.size();
        if (end > pos)
            lines.push_back(text.substr(pos, end - pos));
        pos = end + 1;
    }
    return lines;
}

bool StartsWithNoCase(const std::string& s, const std::string& prefix)
{
    if (s.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

struct Settings {
    std::string agent;
    bool direct = false;
    std::string proxy;
    std::string proxyUser;
    std::string proxyPassword;
    DWORD connectTimeoutMs = kDefaultConnectTimeoutMs;
    DWORD receiveTimeoutMs = kDefaultReceiveTimeoutMs;
};

// State shared between a request handle and the thread that runs its transfer.
struct Transfer {
    std::mutex lock;
    std::condition_variable changed;
    bool headersDone = false;
    bool finished = false;
    bool failed = false;
    DWORD error = 0;
    long status = 0;
    std::string statusLine;
    std::vector<std::string> headers; // of the final response
    std::string body;
    size_t readPos = 0;
    bool paused = false;
    bool follow = true;
    std::atomic<bool> abort{false};
    Clock::time_point lastActivity = Clock::now();
    CURLM* multi = nullptr;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;

    size_t Buffered() const { return body.size() - readPos; }

    void Fail(DWORD code)
    {
        std::lock_guard<std::mutex> g(lock);
        if (!finished && !failed) {
            failed = true;
            error = code;
        }
        changed.notify_all();
    }
};

size_t OnHeader(char* data, size_t size, size_t count, void* user)
{
    auto* t = static_cast<Transfer*>(user);
    std::string line(data, size * count);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    std::lock_guard<std::mutex> g(t->lock);
    t->lastActivity = Clock::now();
    if (StartsWithNoCase(line, "HTTP/")) {
        t->statusLine = line;
        t->headers.clear();
        size_t sp = line.find(' ');
        t->status = sp == std::string::npos ? 0 : std::strtol(line.c_str() + sp + 1, nullptr, 10);
    } else if (line.empty()) {
        bool interim = t->status >= 100 && t->status < 200;
        bool redirected = false;
        if (t->follow && t->status >= 300 && t->status < 400)
            for (const auto& h : t->headers)
                redirected = redirected || StartsWithNoCase(h, "Location:");
        if (!interim && !redirected) {
            t->headersDone = true;
            t->changed.notify_all();
        }
    } else {
        t->headers.push_back(line);
    }
    return size * count;
}

size_t OnBody(char* data, size_t size, size_t count, void* user)
{
    auto* t = static_cast<Transfer*>(user);
    std::lock_guard<std::mutex> g(t->lock);
    if (t->abort)
        return 0;
    if (t->Buffered() >= kMaxBuffered) {
        t->paused = true;
        return CURL_WRITEFUNC_PAUSE;
    }
    if (t->readPos > 0 && t->readPos >= t->body.size() / 2) {
        t->body.erase(0, t->readPos);
        t->readPos = 0;
    }
    t->body.append(data, size * count);
    t->headersDone = true;
    t->lastActivity = Clock::now();
    t->changed.notify_all();
    return size * count;
}

DWORD MapCurlError(CURLcode code)
{
    switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
        return ERROR_INTERNET_TIMEOUT;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return ERROR_INTERNET_NAME_NOT_RESOLVED;
    case CURLE_COULDNT_CONNECT:
        return ERROR_INTERNET_CANNOT_CONNECT;
    case CURLE_URL_MALFORMAT:
        return ERROR_INTERNET_INVALID_URL;
    case CURLE_UNSUPPORTED_PROTOCOL: // the scheme was checked before: an answer that is no HTTP
    case CURLE_WEIRD_SERVER_REPLY:
        return ERROR_HTTP_INVALID_SERVER_RESPONSE;
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
        return ERROR_INTERNET_CONNECTION_RESET;
    case CURLE_SEND_ERROR:
        return ERROR_INTERNET_CONNECTION_ABORTED;
    case CURLE_ABORTED_BY_CALLBACK:
    case CURLE_WRITE_ERROR:
        return ERROR_INTERNET_OPERATION_CANCELLED;
    default:
        return ERROR_INTERNET_INTERNAL_ERROR;
    }
}

// Runs one transfer on its own thread; the receive time-out counts the time
// without any byte from the server, not the time the reader is behind.
void RunTransfer(std::shared_ptr<Transfer> t, DWORD receiveTimeoutMs)
{
    int running = 1;
    bool connected = false;
    while (running) {
        if (!connected) {
            // The receive time-out starts once the connection stands; the
            // connect time-out covers the time before.
            curl_off_t connectTime = 0;
            curl_easy_getinfo(t->easy, CURLINFO_CONNECT_TIME_T, &connectTime);
            connected = connectTime > 0;
            std::lock_guard<std::mutex> g(t->lock);
            t->lastActivity = Clock::now();
        }
        if (t->abort) {
            t->Fail(ERROR_INTERNET_OPERATION_CANCELLED);
            return;
        }
        bool resume = false;
        {
            std::lock_guard<std::mutex> g(t->lock);
            if (t->paused && t->Buffered() < kMaxBuffered / 2) {
                t->paused = false;
                t->lastActivity = Clock::now();
                resume = true;
            }
        }
        // Unlocked: resuming delivers the held-back data to OnBody at once.
        if (resume)
            curl_easy_pause(t->easy, CURLPAUSE_CONT);
        curl_multi_perform(t->multi, &running);
        int queued = 0;
        while (CURLMsg* msg = curl_multi_info_read(t->multi, &queued)) {
            if (msg->msg != CURLMSG_DONE)
                continue;
            if (msg->data.result != CURLE_OK) {
                t->Fail(t->abort ? ERROR_INTERNET_OPERATION_CANCELLED : MapCurlError(msg->data.result));
                return;
            }
            std::lock_guard<std::mutex> g(t->lock);
            t->finished = true;
            t->headersDone = true;
            t->changed.notify_all();
            return;
        }
        if (!running)
            break;
        {
            std::lock_guard<std::mutex> g(t->lock);
            auto idle = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t->lastActivity);
            if (!t->paused && receiveTimeoutMs != 0 && idle.count() > static_cast<long long>(receiveTimeoutMs)) {
                t->failed = true;
                t->error = ERROR_INTERNET_TIMEOUT;
                t->changed.notify_all();
                return;
            }
        }
        curl_multi_poll(t->multi, nullptr, 0, kPollMs, nullptr);
    }
    std::lock_guard<std::mutex> g(t->lock);
    if (!t->failed) {
        t->finished = true;
        t->headersDone = true;
    }
    t->changed.notify_all();
}

struct HandleBase {
    enum Kind { Session, Connection, Request } kind;
    Settings settings;
    std::vector<HINTERNET> children;
    explicit HandleBase(Kind k) : kind(k) {}
    virtual ~HandleBase() = default;
    virtual void Abort() {}
};

struct ConnectionHandle : HandleBase {
    std::string scheme = "http";
    std::string host;
    INTERNET_PORT port = INTERNET_DEFAULT_HTTP_PORT;
    std::string user;
    std::string password;
    ConnectionHandle() : HandleBase(Connection) {}
};

struct RequestHandle : HandleBase {
    std::string url;
    std::string verb = "GET";
    std::string user;
    std::string password;
    std::vector<std::string> headers;
    DWORD flags = 0;
    std::shared_ptr<Transfer> transfer;
    std::thread worker;
    // InternetCloseHandle may come from another thread while Start is under
    // way: the lock orders it against publishing the transfer, and closed
    // keeps a transfer from starting after it.
    std::mutex transferLock;
    bool closed = false;

    RequestHandle() : HandleBase(Request) {}
    ~RequestHandle() override { Stop(); }

    void Abort() override
    {
        std::lock_guard<std::mutex> g(transferLock);
        closed = true;
        AbortTransfer();
    }

    void AbortTransfer() // transferLock held
    {
        if (!transfer)
            return;
        transfer->abort = true;
        if (transfer->multi)
            curl_multi_wakeup(transfer->multi);
        transfer->changed.notify_all();
    }

    void Stop()
    {
        std::shared_ptr<Transfer> t;
        {
            std::lock_guard<std::mutex> g(transferLock);
            AbortTransfer();
            t = std::move(transfer);
        }
        if (worker.joinable())
            worker.join();
        if (t) {
            if (t->multi && t->easy)
                curl_multi_remove_handle(t->multi, t->easy);
            if (t->easy)
                curl_easy_cleanup(t->easy);
            if (t->multi)
                curl_multi_cleanup(t->multi);
            curl_slist_free_all(t->headerList);
        }
    }

    bool Start(const std::string& extraHeaders, const void* body, DWORD bodyLength);
};

bool RequestHandle::Start(const std::string& extraHeaders, const void* body, DWORD bodyLength)
{
    Stop();
    auto t = std::make_shared<Transfer>();
    t->follow = (flags & INTERNET_FLAG_NO_AUTO_REDIRECT) == 0;
    t->easy = curl_easy_init();
    t->multi = curl_multi_init();
    if (!t->easy || !t->multi) {
        {
            std::lock_guard<std::mutex> g(transferLock);
            transfer = t;
        }
        Stop();
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return false;
    }
    CURL* e = t->easy;
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, t->follow ? 1L : 0L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(settings.connectTimeoutMs));
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    if (!settings.agent.empty())
        curl_easy_setopt(e, CURLOPT_USERAGENT, settings.agent.c_str());
    // Loopback never goes through a proxy, whatever the environment says.
    std::string noProxy = "localhost,127.0.0.1,::1";
    if (settings.direct) {
        noProxy = "*";
    } else if (!settings.proxy.empty()) {
        curl_easy_setopt(e, CURLOPT_PROXY, settings.proxy.c_str());
        if (!settings.proxyUser.empty())
            curl_easy_setopt(e, CURLOPT_PROXYUSERNAME, settings.proxyUser.c_str());
        if (!settings.proxyPassword.empty())
            curl_easy_setopt(e, CURLOPT_PROXYPASSWORD, settings.proxyPassword.c_str());
    } else if (const char* env = std::getenv("no_proxy")) {
        noProxy += std::string(",") + env;
    }
    curl_easy_setopt(e, CURLOPT_NOPROXY, noProxy.c_str());
    if (!user.empty()) {
        curl_easy_setopt(e, CURLOPT_USERNAME, user.c_str());
        curl_easy_setopt(e, CURLOPT_PASSWORD, password.c_str());
    }

    std::vector<std::string> all = headers;
    for (auto& h : SplitHeaderLines(extraHeaders))
        all.push_back(h);
    for (const auto& h : all)
        t->headerList = curl_slist_append(t->headerList, h.c_str());
    if (verb == "POST" || verb == "PUT" || body) {
        t->headerList = curl_slist_append(t->headerList, "Expect:");
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE, static_cast<long>(body ? bodyLength : 0));
        curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, body ? static_cast<const char*>(body) : "");
    }
    if (verb == "HEAD")
        curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
    else if (verb != "GET" && verb != "POST")
        curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, verb.c_str());
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headerList);
    curl_multi_add_handle(t->multi, e);

    bool cancelled;
    {
        std::lock_guard<std::mutex> g(transferLock);
        cancelled = closed;
        transfer = t;
        if (!cancelled)
            worker = std::thread(RunTransfer, t, settings.receiveTimeoutMs);
    }
    if (cancelled) {
        Stop();
        SetLastError(ERROR_INTERNET_OPERATION_CANCELLED);
        return false;
    }

    std::unique_lock<std::mutex> g(t->lock);
    t->changed.wait(g, [&] { return t->headersDone || t->failed || t->finished; });
    // Once the headers are in, a later failure is the reader's to see.
    if (!t->headersDone && t->failed) {
        SetLastError(t->error);
        return false;
    }
    return true;
}

// ---- handle table: a handle value is never reused, so a closed handle is
// recognised instead of reaching freed memory ----

std::mutex g_tableLock;
std::unordered_map<std::uintptr_t, std::shared_ptr<HandleBase>> g_handles;
std::uintptr_t g_nextHandle = 0x1000;

// Null when the parent was closed meanwhile: a child it never knew of would
// escape the abort that closing the parent promises.
HINTERNET Register(std::shared_ptr<HandleBase> h, HINTERNET parent)
{
    std::lock_guard<std::mutex> g(g_tableLock);
    HandleBase* owner = nullptr;
    if (parent) {
        auto it = g_handles.find(reinterpret_cast<std::uintptr_t>(parent));
        if (it == g_handles.end()) {
            SetLastError(ERROR_INTERNET_OPERATION_CANCELLED);
            return nullptr;
        }
        owner = it->second.get();
    }
    std::uintptr_t id = g_nextHandle += 4;
    g_handles[id] = std::move(h);
    if (owner)
        owner->children.push_back(reinterpret_cast<HINTERNET>(id));
    return reinterpret_cast<HINTERNET>(id);
}

std::shared_ptr<HandleBase> Lookup(HINTERNET h)
{
    std::lock_guard<std::mutex> g(g_tableLock);
    auto it = g_handles.find(reinterpret_cast<std::uintptr_t>(h));
    if (it == g_handles.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return it->second;
}

template <typename T>
std::shared_ptr<T> LookupAs(HINTERNET h, HandleBase::Kind kind)
{
    auto base = Lookup(h);
    if (!base)
        return nullptr;
    if (base->kind != kind) {
        SetLastError(ERROR_INTERNET_INCORRECT_HANDLE_TYPE);
        return nullptr;
    }
    return std::static_pointer_cast<T>(base);
}

void EnsureCurl()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::shared_ptr<RequestHandle> NewRequest(const Settings& settings)
{
    auto r = std::make_shared<RequestHandle>();
    r->settings = settings;
    return r;
}

std::u16string HeaderValue(const std::vector<std::string>& headers, const std::string& name, DWORD index, bool& found)
{
    DWORD seen = 0;
    for (const auto& h : headers) {
        size_t colon = h.find(':');
        if (colon == std::string::npos || colon != name.size() || !StartsWithNoCase(h, name))
            continue;
        if (seen++ != index)
            continue;
        size_t v = colon + 1;
        while (v < h.size() && (h[v] == ' ' || h[v] == '\t'))
            ++v;
        found = true;
        return Utf8ToWide(h.substr(v));
    }
    found = false;
    return {};
}

} // namespace

HINTERNET InternetOpenW(LPCWSTR agent, DWORD accessType, LPCWSTR proxy, LPCWSTR, DWORD)
{
    EnsureCurl();
    auto s = std::make_shared<HandleBase>(HandleBase::Session);
    s->settings.agent = Narrow(agent);
    s->settings.direct = accessType == INTERNET_OPEN_TYPE_DIRECT;
    if (accessType == INTERNET_OPEN_TYPE_PROXY)
        s->settings.proxy = Narrow(proxy);
    return Register(s, nullptr);
}

BOOL InternetSetOptionW(HINTERNET handle, DWORD option, const void* buffer, DWORD length)
{
    auto h = Lookup(handle);
    if (!h)
        return FALSE;
    Settings& s = h->settings;
    auto number = [&]() -> DWORD {
        DWORD v = 0;
        if (buffer && length >= sizeof(DWORD))
            std::memcpy(&v, buffer, sizeof v);
        return v;
    };
    switch (option) {
    case INTERNET_OPTION_CONNECT_TIMEOUT:
        s.connectTimeoutMs = number();
        return TRUE;
    case INTERNET_OPTION_RECEIVE_TIMEOUT:
        s.receiveTimeoutMs = number();
        return TRUE;
    case INTERNET_OPTION_SEND_TIMEOUT:
        return TRUE;
    case INTERNET_OPTION_PROXY_USERNAME:
        s.proxyUser = Narrow(static_cast<LPCWSTR>(buffer));
        return TRUE;
    case INTERNET_OPTION_PROXY_PASSWORD:
        s.proxyPassword = Narrow(static_cast<LPCWSTR>(buffer));
        return TRUE;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
}

HINTERNET InternetOpenUrlW(HINTERNET session, LPCWSTR url, LPCWSTR headers, DWORD headersLength, DWORD flags,
                           DWORD_PTR)
{
    auto s = LookupAs<HandleBase>(session, HandleBase::Session);
    if (!s)
        return nullptr;
    std::string target = Narrow(url);
    if (!StartsWithNoCase(target, "http://") && !StartsWithNoCase(target, "https://")) {
        SetLastError(ERROR_INTERNET_INVALID_URL);
        return nullptr;
    }
    auto r = NewRequest(s->settings);
    r->url = target;
    r->flags = flags;
    // Registered before it starts, so closing the session aborts the open.
    HINTERNET handle = Register(r, session);
    if (!handle)
        return nullptr;
    if (!r->Start(NarrowHeaders(headers, headersLength), nullptr, 0)) {
        DWORD error = GetLastError();
        InternetCloseHandle(handle);
        SetLastError(error);
        return nullptr;
    }
    return handle;
}

HINTERNET InternetConnectW(HINTERNET session, LPCWSTR serverName, INTERNET_PORT port, LPCWSTR userName,
                           LPCWSTR password, DWORD, DWORD flags, DWORD_PTR)
{
    auto s = LookupAs<HandleBase>(session, HandleBase::Session);
    if (!s)
        return nullptr;
    if (!serverName || !*serverName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto c = std::make_shared<ConnectionHandle>();
    c->settings = s->settings;
    c->host = Narrow(serverName);
    c->port = port ? port : INTERNET_DEFAULT_HTTP_PORT;
    if (port == INTERNET_DEFAULT_HTTPS_PORT)
        c->scheme = "https";
    c->user = Narrow(userName);
    c->password = Narrow(password);
    return Register(c, session);
}

HINTERNET HttpOpenRequestW(HINTERNET connection, LPCWSTR verb, LPCWSTR objectName, LPCWSTR, LPCWSTR referrer,
                           LPCWSTR*, DWORD flags, DWORD_PTR)
{
    auto c = LookupAs<ConnectionHandle>(connection, HandleBase::Connection);
    if (!c)
        return nullptr;
    auto r = NewRequest(c->settings);
    std::string object = Narrow(objectName);
    if (object.empty() || object[0] != '/')
        object = "/" + object;
    std::string scheme = (flags & INTERNET_FLAG_SECURE) ? "https" : c->scheme;
    std::string host = c->host.find(':') != std::string::npos ? "[" + c->host + "]" : c->host;
    r->url = scheme + "://" + host + ":" + std::to_string(c->port) + object;
    r->verb = verb && *verb ? Narrow(verb) : "GET";
    r->flags = flags;
    r->user = c->user;
    r->password = c->password;
    if (referrer && *referrer)
        r->headers.push_back("Referer: " + Narrow(referrer));
    return Register(r, connection);
}

BOOL HttpAddRequestHeadersW(HINTERNET request, LPCWSTR headers, DWORD headersLength, DWORD modifiers)
{
    auto r = LookupAs<RequestHandle>(request, HandleBase::Request);
    if (!r)
        return FALSE;
    for (auto& line : SplitHeaderLines(NarrowHeaders(headers, headersLength))) {
        if (modifiers & HTTP_ADDREQ_FLAG_REPLACE) {
            std::string name = line.substr(0, line.find(':') + 1);
            r->headers.erase(std::remove_if(r->headers.begin(), r->headers.end(),
                                            [&](const std::string& h) { return StartsWithNoCase(h, name); }),
                             r->headers.end());
        }
        r->headers.push_back(line);
    }
    return TRUE;
}

BOOL HttpSendRequestW(HINTERNET request, LPCWSTR headers, DWORD headersLength, const void* body, DWORD bodyLength)
{
    auto r = LookupAs<RequestHandle>(request, HandleBase::Request);
    if (!r)
        return FALSE;
    return r->Start(NarrowHeaders(headers, headersLength), body, bodyLength) ? TRUE : FALSE;
}

BOOL HttpQueryInfoW(HINTERNET request, DWORD infoLevel, void* buffer, DWORD* bufferLength, DWORD* index)
{
    auto r = LookupAs<RequestHandle>(request, HandleBase::Request);
    if (!r)
        return FALSE;
    if (!bufferLength || !r->transfer) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::u16string value;
    bool found = true;
    DWORD level = infoLevel & 0xFFFF;
    DWORD which = index ? *index : 0;
    {
        Transfer& t = *r->transfer;
        std::lock_guard<std::mutex> g(t.lock);
        switch (level) {
        case HTTP_QUERY_STATUS_CODE:
            value = Utf8ToWide(std::to_string(t.status));
            break;
        case HTTP_QUERY_STATUS_TEXT: {
            size_t sp = t.statusLine.find(' ');
            sp = sp == std::string::npos ? sp : t.statusLine.find(' ', sp + 1);
            value = sp == std::string::npos ? u"" : Utf8ToWide(t.statusLine.substr(sp + 1));
            break;
        }
        case HTTP_QUERY_RAW_HEADERS_CRLF: {
            std::string all = t.statusLine + "\r\n";
            for (const auto& h : t.headers)
                all += h + "\r\n";
            value = Utf8ToWide(all + "\r\n");
            break;
        }
        case HTTP_QUERY_CONTENT_LENGTH:
            value = HeaderValue(t.headers, "Content-Length", which, found);
            break;
        case HTTP_QUERY_CONTENT_TYPE:
            value = HeaderValue(t.headers, "Content-Type", which, found);
            break;
        case HTTP_QUERY_CONTENT_RANGE:
            value = HeaderValue(t.headers, "Content-Range", which, found);
            break;
        case HTTP_QUERY_LAST_MODIFIED:
            value = HeaderValue(t.headers, "Last-Modified", which, found);
            break;
        case HTTP_QUERY_CUSTOM:
            if (!buffer) {
                found = false;
                break;
            }
            value = HeaderValue(t.headers, WideToUtf8(static_cast<LPCWSTR>(buffer)), which, found);
            break;
        default:
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
    }
    if (!found) {
        SetLastError(ERROR_HTTP_HEADER_NOT_FOUND);
        return FALSE;
    }
    if (index)
        ++*index;
    if (infoLevel & HTTP_QUERY_FLAG_NUMBER) {
        if (*bufferLength < sizeof(DWORD) || !buffer) {
            *bufferLength = sizeof(DWORD);
            SetLastError(ERROR_INSUFFICIENT_BUFFER);
            return FALSE;
        }
        DWORD n = static_cast<DWORD>(std::strtoul(WideToUtf8(value).c_str(), nullptr, 10));
        std::memcpy(buffer, &n, sizeof n);
        *bufferLength = sizeof(DWORD);
        return TRUE;
    }
    DWORD needed = static_cast<DWORD>((value.size() + 1) * sizeof(char16_t));
    if (!buffer || *bufferLength < needed) {
        *bufferLength = needed;
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    std::memcpy(buffer, value.c_str(), needed);
    *bufferLength = needed - sizeof(char16_t);
    return TRUE;
}

BOOL InternetReadFile(HINTERNET request, void* buffer, DWORD toRead, DWORD* bytesRead)
{
    if (bytesRead)
        *bytesRead = 0;
    auto r = LookupAs<RequestHandle>(request, HandleBase::Request);
    if (!r)
        return FALSE;
    if (!r->transfer || !bytesRead || (!buffer && toRead)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    Transfer& t = *r->transfer;
    std::unique_lock<std::mutex> g(t.lock);
    t.changed.wait(g, [&] { return t.Buffered() > 0 || t.finished || t.failed || t.abort; });
    if (t.Buffered() > 0) {
        DWORD n = static_cast<DWORD>(std::min<size_t>(toRead, t.Buffered()));
        std::memcpy(buffer, t.body.data() + t.readPos, n);
        t.readPos += n;
        *bytesRead = n;
        if (t.paused && t.multi)
            curl_multi_wakeup(t.multi);
        return TRUE;
    }
    if (t.finished)
        return TRUE;
    SetLastError(t.failed ? t.error : ERROR_INTERNET_OPERATION_CANCELLED);
    return FALSE;
}

BOOL InternetCloseHandle(HINTERNET handle)
{
    std::shared_ptr<HandleBase> h;
    {
        std::lock_guard<std::mutex> g(g_tableLock);
        auto it = g_handles.find(reinterpret_cast<std::uintptr_t>(handle));
        if (it == g_handles.end()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        h = it->second;
        g_handles.erase(it);
    }
    std::vector<HINTERNET> children;
    {
        std::lock_guard<std::mutex> g(g_tableLock);
        children.swap(h->children);
    }
    h->Abort();
    for (HINTERNET child : children)
        InternetCloseHandle(child);
    // The handle's thread is joined when the last user lets go of it.
    return TRUE;
}
