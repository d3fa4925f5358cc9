// A download on a thread of its own, which can be cut short from another
// thread. Jobs share nothing with the worker but the file system and the
// progress window.
#pragma once

#include "http_fetch.h"

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

class CDownloadJob {
public:
    using Body = std::function<LONG(HttpFetchCancel& cancel)>;

    // Null when the thread cannot be started.
    static std::shared_ptr<CDownloadJob> Start(Body body);
    ~CDownloadJob();
    CDownloadJob(const CDownloadJob&) = delete;
    CDownloadJob& operator=(const CDownloadJob&) = delete;

    // Ends the transfer at once; what was fetched so far is dropped.
    void Cancel() { m_cancel.Cancel(); }
    bool Finished() const { return m_finished; }

private:
    CDownloadJob() = default;

    HttpFetchCancel m_cancel;
    std::thread m_thread;
    std::atomic<bool> m_finished{false};
};
