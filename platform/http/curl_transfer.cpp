/*
 * Drives one curl transfer on a thread of its own choosing and publishes its progress in the
 * shared Transfer. RunTransfer pumps curl, which calls OnHeader and OnBody on the same thread;
 * these take the transfer's lock, store what arrived and signal changed. It must therefore not
 * hold that lock while calling into curl. The body buffer is bounded: OnBody pauses the transfer
 * when it is full, and RunTransfer resumes it after enough has been read.
 */
#include "curl_transfer.h"

#include "header_text.h"
#include "wininet.h"

#include <cstdlib>

namespace http_internal {

namespace {

constexpr int kPollMs = 50;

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
    // OnBody returns 0 on abort, which curl reports as a write error, hence a cancellation.
    case CURLE_WRITE_ERROR:
        return ERROR_INTERNET_OPERATION_CANCELLED;
    default:
        return ERROR_INTERNET_INTERNAL_ERROR;
    }
}

} // namespace

void Transfer::Fail(DWORD code)
{
    std::lock_guard<std::mutex> g(lock);
    // The first outcome stands: a later failure changes neither a finished transfer nor an earlier
    // error. headersDone is left alone, so whoever waits for headers must test failed as well.
    if (!finished && !failed) {
        failed = true;
        error = code;
    }
    changed.notify_all();
}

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
        // Each response of a redirect chain, and each interim one, begins with a status line;
        // clearing here leaves only the latest response's headers.
        t->headers.clear();
        size_t sp = line.find(' ');
        // In "HTTP/1.1 404 Not Found" the space is at 8, and parsing from 9 gives 404.
        t->status = sp == std::string::npos ? 0 : std::strtol(line.c_str() + sp + 1, nullptr, 10);
    } else if (line.empty()) {
        // The empty line ends a header block. A 1xx block, or a 3xx with Location while following,
        // will be succeeded by another response, so readers are not woken yet; a 304 without
        // Location counts as final.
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
    // Nothing is stored on a pause, because curl keeps this chunk and delivers it again after
    // resuming. The test comes before the append, so the buffer can exceed 1 MiB by up to one
    // chunk.
    if (t->Full()) {
        t->paused = true;
        return CURL_WRITEFUNC_PAUSE;
    }
    // Drops the read part only once it is at least half the buffer, which keeps the moving of
    // bytes cheap: with 1000 bytes and readPos 600, 400 are moved to the front.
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

// The shared pointer is taken by value so that the Transfer outlives this call even if its other
// owners let go.
void RunTransfer(std::shared_ptr<Transfer> t, DWORD receiveTimeoutMs)
{
    int running = 1;
    bool connected = false;
    while (running) {
        if (!connected) {
            // The receive time-out starts once the connection stands; the
            // connect time-out covers the time before.
            curl_off_t connectTime = 0;
            Curl()->easy_getinfo(t->easy, CURLINFO_CONNECT_TIME_T, &connectTime);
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
            // Resuming below 512 KiB, not right under the 1 MiB limit, keeps the transfer from
            // switching at every small read. The idle clock restarts so that the time spent paused
            // is not held against the server.
            if (t->ReadyToResume()) {
                t->paused = false;
                t->lastActivity = Clock::now();
                resume = true;
            }
        }
        // Unlocked: resuming delivers the held-back data to OnBody at once.
        if (resume)
            Curl()->easy_pause(t->easy, CURLPAUSE_CONT);
        Curl()->multi_perform(t->multi, &running);
        int queued = 0;
        while (CURLMsg* msg = Curl()->multi_info_read(t->multi, &queued)) {
            if (msg->msg != CURLMSG_DONE)
                continue;
            if (msg->data.result != CURLE_OK) {
                // After an abort any curl error is reported as the cancellation that caused it.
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
            // A paused transfer is exempt, since the silence is then the reader's doing; a
            // time-out of 0 disables the check.
            if (!t->paused && receiveTimeoutMs != 0 && idle.count() > static_cast<long long>(receiveTimeoutMs)) {
                // Set directly because Fail would lock the same non-recursive mutex again.
                t->failed = true;
                t->error = ERROR_INTERNET_TIMEOUT;
                t->changed.notify_all();
                return;
            }
        }
        // Waits at most 50 ms, so an abort or a drained buffer is noticed soon even when the
        // network is silent.
        Curl()->multi_poll(t->multi, nullptr, 0, kPollMs, nullptr);
    }
    std::lock_guard<std::mutex> g(t->lock);
    if (!t->failed) {
        t->finished = true;
        t->headersDone = true;
    }
    t->changed.notify_all();
}

} // namespace http_internal
