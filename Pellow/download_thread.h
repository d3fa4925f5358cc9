// Pellow's worker: each TM_DOWNLOAD_STEP downloads one requested file into
// the staging folder, with up to five attempts, and tells the sink.
#pragma once

#include "cstring.h"
#include "download.h"
#include "pellow.h"
#include "threadqueue.h"

#include <atomic>
#include <deque>
#include <mutex>
#include <thread>

constexpr UINT TM_DOWNLOAD_STEP = WM_USER + 105;

class CDownloadThread {
public:
    static constexpr int kAttempts = 5;

    explicit CDownloadThread(CDownload& engine) : m_engine(engine) {}
    ~CDownloadThread();

    void SetNotify(IDownloadNotify* sink) { m_sink = sink; }
    BOOL Start();
    // Cuts a running download and waits for the thread to end.
    void Stop();
    // Queues a request; each gets its own step.
    void Request(const CString& name, const CString& remotePath);

private:
    struct Pending {
        CString name;
        CString remotePath;
    };
    void Run();
    void OnDownloadProp();
    void Fail(const CString& name);

    CDownload& m_engine;
    std::atomic<IDownloadNotify*> m_sink{nullptr};
    std::atomic<bool> m_stop{false};
    std::mutex m_lock;
    std::deque<Pending> m_pending;
    std::thread m_thread;
    DWORD m_threadId = 0;
};
