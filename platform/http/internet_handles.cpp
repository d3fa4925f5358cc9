/*
 * Turns the stored fields of a request into a running libcurl transfer. Start ends the previous
 * transfer, sets up a new easy and multi handle, launches RunTransfer on a worker thread and
 * sleeps until that thread reports headers, end or failure. The Transfer is shared between the
 * request and the thread; transferLock guards which transfer the request owns, while the
 * Transfer's own lock guards its progress.
 */
#include "internet_handles.h"

#include "header_text.h"

#include <cstdlib>

namespace http_internal {

// The settings are copied, so options set on the parent afterwards do not reach this request.
std::shared_ptr<RequestHandle> NewRequest(const Settings& settings)
{
    auto r = std::make_shared<RequestHandle>();
    r->settings = settings;
    return r;
}

bool RequestHandle::Start(const std::string& extraHeaders, const void* body, DWORD bodyLength)
{
    // A request may be sent again: the old thread has to be joined first, because assigning to a
    // joinable std::thread ends the process.
    Stop();
    const CurlApi* curl = Curl();
    if (!curl) {
        SetLastError(ERROR_INTERNET_INTERNAL_ERROR);
        return false;
    }
    auto t = std::make_shared<Transfer>();
    t->follow = (flags & INTERNET_FLAG_NO_AUTO_REDIRECT) == 0;
    t->easy = curl->easy_init();
    t->multi = curl->multi_init();
    // Publishing the half-built transfer lets Stop free whichever of the two handles was created.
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
    curl->easy_setopt(e, CURLOPT_URL, url.c_str());
    // Keeps libcurl from using signals for time-outs, which does not work with transfers on
    // several threads.
    curl->easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl->easy_setopt(e, CURLOPT_FOLLOWLOCATION, t->follow ? 1L : 0L);
    curl->easy_setopt(e, CURLOPT_MAXREDIRS, 10L);
    curl->easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(settings.connectTimeoutMs));
    curl->easy_setopt(e, CURLOPT_HEADERFUNCTION, OnHeader);
    curl->easy_setopt(e, CURLOPT_HEADERDATA, t.get());
    curl->easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody);
    curl->easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl->easy_setopt(e, CURLOPT_BUFFERSIZE, 256L * 1024);
    if (!settings.agent.empty())
        curl->easy_setopt(e, CURLOPT_USERAGENT, settings.agent.c_str());
    // Loopback never goes through a proxy, whatever the environment says.
    std::string noProxy = "localhost,127.0.0.1,::1";
    if (settings.direct) {
        noProxy = "*";
    } else if (!settings.proxy.empty()) {
        curl->easy_setopt(e, CURLOPT_PROXY, settings.proxy.c_str());
        if (!settings.proxyUser.empty())
            curl->easy_setopt(e, CURLOPT_PROXYUSERNAME, settings.proxyUser.c_str());
        if (!settings.proxyPassword.empty())
            curl->easy_setopt(e, CURLOPT_PROXYPASSWORD, settings.proxyPassword.c_str());
    } else if (const char* env = std::getenv("no_proxy")) {
        noProxy += std::string(",") + env;
    }
    curl->easy_setopt(e, CURLOPT_NOPROXY, noProxy.c_str());
    if (!user.empty()) {
        curl->easy_setopt(e, CURLOPT_USERNAME, user.c_str());
        curl->easy_setopt(e, CURLOPT_PASSWORD, password.c_str());
    }

    // Working on a copy limits extraHeaders to this one send.
    std::vector<std::string> all = headers;
    for (auto& h : SplitHeaderLines(extraHeaders))
        all.push_back(h);
    for (const auto& h : all)
        t->headerList = curl->slist_append(t->headerList, h.c_str());
    // "Expect:" without a value removes that header, so libcurl does not wait for a 100 Continue.
    // The size must be set before COPYPOSTFIELDS, which copies that many bytes at once; a body may
    // therefore contain NUL bytes.
    if (verb == "POST" || verb == "PUT" || body) {
        t->headerList = curl->slist_append(t->headerList, "Expect:");
        curl->easy_setopt(e, CURLOPT_POSTFIELDSIZE, static_cast<long>(body ? bodyLength : 0));
        curl->easy_setopt(e, CURLOPT_COPYPOSTFIELDS, body ? static_cast<const char*>(body) : "");
    }
    // NOBODY tells libcurl to expect no body after the headers; merely renaming the method to HEAD
    // would leave it waiting for one. PUT is the POST set up above under another name.
    if (verb == "HEAD")
        curl->easy_setopt(e, CURLOPT_NOBODY, 1L);
    else if (verb != "GET" && verb != "POST")
        curl->easy_setopt(e, CURLOPT_CUSTOMREQUEST, verb.c_str());
    curl->easy_setopt(e, CURLOPT_HTTPHEADER, t->headerList);
    curl->multi_add_handle(t->multi, e);

    bool cancelled;
    {
        // Checking closed and starting the thread under one lock leaves Abort two outcomes: it
        // came earlier and no thread starts, or it comes later and finds the transfer to wake. A
        // cancelled transfer is still published so that Stop can free it.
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

} // namespace http_internal
