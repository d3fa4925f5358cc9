// One libcurl transfer and the state its thread shares with the request
// handle: the final response's headers, the body bytes not yet read, and how
// it ended.
#pragma once

#include "wintypes.h"

#include "curl_api.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace http_internal {

using Clock = std::chrono::steady_clock;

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

    // Body bytes held for a reader before the transfer pauses; it goes on
    // once the reader has taken half of them.
    static constexpr size_t kMaxBuffered = 1 << 20;

    size_t Buffered() const { return body.size() - readPos; }
    bool Full() const { return Buffered() >= kMaxBuffered; }
    // Paused and drained far enough to go on (lock held).
    bool ReadyToResume() const { return paused && Buffered() < kMaxBuffered / 2; }
    void Fail(DWORD code);
};

// libcurl's header and body callbacks; user data is the Transfer.
size_t OnHeader(char* data, size_t size, size_t count, void* user);
size_t OnBody(char* data, size_t size, size_t count, void* user);

// Runs the transfer to its end on the calling thread; the receive time-out
// counts the time without any byte from the server, not the time the reader
// is behind.
void RunTransfer(std::shared_ptr<Transfer> t, DWORD receiveTimeoutMs);

} // namespace http_internal
