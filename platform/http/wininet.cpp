/*
 * Implements the WinINet-shaped calls on top of a handle table and RequestHandle. A session is
 * opened first, then either a URL directly or a connection and a request on it; each level copies
 * its parent's settings when it is created. Calls resolve their handle to a shared_ptr, which
 * keeps the object alive even if another thread closes the handle meanwhile. Sending runs through
 * RequestHandle::Start, and queries and reads then take their data from the request's Transfer
 * under its lock.
 */
#include "wininet.h"

#include "handle_table.h"
#include "header_text.h"
#include "internet_handles.h"
#include "textconv.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

using namespace http_internal;

// Nothing touches the network here. Access types other than direct and proxy leave both fields
// unset, so libcurl's environment variables decide about a proxy.
HINTERNET InternetOpenW(LPCWSTR agent, DWORD accessType, LPCWSTR proxy, LPCWSTR, DWORD)
{
    auto s = std::make_shared<HandleBase>(HandleBase::Session);
    s->settings.agent = Narrow(agent);
    s->settings.direct = accessType == INTERNET_OPEN_TYPE_DIRECT;
    if (accessType == INTERNET_OPEN_TYPE_PROXY)
        s->settings.proxy = Narrow(proxy);
    return Register(s, nullptr);
}

// Changes the settings of this one handle: children made earlier keep their copies, and a request
// reads its settings in Start, so options must be set before sending. The send time-out is
// accepted without effect.
BOOL InternetSetOptionW(HINTERNET handle, DWORD option, const void* buffer, DWORD length)
{
    auto h = Lookup(handle);
    if (!h)
        return FALSE;
    Settings& s = h->settings;
    // The buffer is untyped and may be unaligned, hence memcpy. A null or short buffer yields 0.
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
        // The length is not used for text options, so the string must be NUL-terminated.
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

// Opens and sends a GET in one step, straight under the session. The returned handle is a request,
// ready for HttpQueryInfoW and InternetReadFile.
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
    // Closing the handle may overwrite the last error, so the reason Start gave is saved across
    // it.
    if (!r->Start(NarrowHeaders(headers, headersLength), nullptr, 0)) {
        DWORD error = GetLastError();
        InternetCloseHandle(handle);
        SetLastError(error);
        return nullptr;
    }
    return handle;
}

// Records the server and credentials for later requests; no connection is made yet. Port 0 becomes
// 80, and 443 selects https. Another port such as 8443 stays http unless the request is opened
// with INTERNET_FLAG_SECURE.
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

// Composes the URL and stores everything Start will need; sending is left to HttpSendRequestW. The
// verb is kept as given, and Start compares it case-sensitively.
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

// Headers added here stay with the request and go out with each later send, unlike those passed to
// HttpSendRequestW.
BOOL HttpAddRequestHeadersW(HINTERNET request, LPCWSTR headers, DWORD headersLength, DWORD modifiers)
{
    auto r = LookupAs<RequestHandle>(request, HandleBase::Request);
    if (!r)
        return FALSE;
    for (auto& line : SplitHeaderLines(NarrowHeaders(headers, headersLength))) {
        if (modifiers & HTTP_ADDREQ_FLAG_REPLACE) {
            // The name keeps its colon, so replacing "Accept: x" leaves "Accept-Language: y"
            // alone. Lines are handled in order: with the replace flag, a second line of the same
            // name in one call displaces the first.
            std::string name = line.substr(0, line.find(':') + 1);
            r->headers.erase(std::remove_if(r->headers.begin(), r->headers.end(),
                                            [&](const std::string& h) { return StartsWithNoCase(h, name); }),
                             r->headers.end());
        }
        r->headers.push_back(line);
    }
    return TRUE;
}

// Sending again discards the previous response, because Start stops the old transfer first.
BOOL HttpSendRequestW(HINTERNET request, LPCWSTR headers, DWORD headersLength, const void* body, DWORD bodyLength)
{
    auto r = LookupAs<RequestHandle>(request, HandleBase::Request);
    if (!r)
        return FALSE;
    return r->Start(NarrowHeaders(headers, headersLength), body, bodyLength) ? TRUE : FALSE;
}

// Picks the value as text under the transfer's lock, then converts or copies it after the lock is
// released.
BOOL HttpQueryInfoW(HINTERNET request, DWORD infoLevel, void* buffer, DWORD* bufferLength, DWORD* index)
{
    auto r = LookupAs<RequestHandle>(request, HandleBase::Request);
    if (!r)
        return FALSE;
    // There is no transfer before the first send, hence nothing to query.
    if (!bufferLength || !r->transfer) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::u16string value;
    bool found = true;
    // The low 16 bits name the item and the high bits modify it: 0x20000013 is level 19, the
    // status code, with HTTP_QUERY_FLAG_NUMBER.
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
            // The text follows the second space: in "HTTP/1.1 404 Not Found" the spaces are at 8
            // and 12, which leaves "Not Found". A status line without a second space gives an
            // empty text, not an error.
            size_t sp = t.statusLine.find(' ');
            sp = sp == std::string::npos ? sp : t.statusLine.find(' ', sp + 1);
            value = sp == std::string::npos ? u"" : Utf8ToWide(t.statusLine.substr(sp + 1));
            break;
        }
        case HTTP_QUERY_RAW_HEADERS_CRLF: {
            // Ends with an empty line, as a header block does on the wire.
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
            // The buffer brings the header name in and takes the value out, so a null buffer names
            // no header and cannot be used to ask for the size.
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
        // strtoul stops at the first character that is no digit, and text without leading digits
        // gives 0.
        DWORD n = static_cast<DWORD>(std::strtoul(WideToUtf8(value).c_str(), nullptr, 10));
        std::memcpy(buffer, &n, sizeof n);
        *bufferLength = sizeof(DWORD);
        return TRUE;
    }
    // Sizes are in bytes: "OK" needs (2 + 1) * 2 = 6, and success reports 4.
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

// Hands out what the transfer's thread has buffered, sleeping while there is nothing; a short read
// is normal and does not mean the end.
BOOL InternetReadFile(HINTERNET request, void* buffer, DWORD toRead, DWORD* bytesRead)
{
    // Cleared first, so every failure below reports 0 bytes.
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
    // Buffered bytes come before any end or failure, so data received ahead of an error still
    // reaches the caller. With 1000 bytes buffered and 4096 asked for, the call returns 1000.
    if (t.Buffered() > 0) {
        DWORD n = static_cast<DWORD>(std::min<size_t>(toRead, t.Buffered()));
        std::memcpy(buffer, t.body.data() + t.readPos, n);
        t.readPos += n;
        *bytesRead = n;
        // Wake the transfer only when it can go on, not at every read.
        if (t.ReadyToResume() && t.multi)
            Curl()->multi_wakeup(t.multi);
        return TRUE;
    }
    // TRUE with 0 bytes is the end of the body.
    if (t.finished)
        return TRUE;
    // Neither finished nor failed means the wait ended through abort, when the handle was closed
    // or the transfer stopped.
    SetLastError(t.failed ? t.error : ERROR_INTERNET_OPERATION_CANCELLED);
    return FALSE;
}

// Unregister takes the handle out of the table, so closing it a second time returns FALSE. Abort
// then wakes a running transfer, and the children are closed the same way, down from a session to
// its requests.
BOOL InternetCloseHandle(HINTERNET handle)
{
    std::vector<HINTERNET> children;
    std::shared_ptr<HandleBase> h = Unregister(handle, children);
    if (!h)
        return FALSE;
    h->Abort();
    for (HINTERNET child : children)
        InternetCloseHandle(child);
    // The handle's thread is joined when the last user lets go of it.
    return TRUE;
}
