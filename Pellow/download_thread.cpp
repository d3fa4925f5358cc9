/*
 * Runs downloads one after another on a thread with a message queue. Request adds to a locked list
 * and posts a step; the loop in Run takes one entry per step, fetches it and reports to the sink.
 * Stop cancels the engine, raises the flag, posts WM_QUIT to end the loop and waits for the
 * thread.
 */
#include "download_thread.h"

#include "paths.h"
#include "queue_thread.h"
#include "safe_name.h"
#include "threadqueue.h"


CDownloadThread::~CDownloadThread()
{
    Stop();
}

BOOL CDownloadThread::Start()
{
    if (!m_thread.joinable())
        m_thread = StartQueueThread([this] { Run(); }, &m_threadId);
    return TRUE;
}

void CDownloadThread::Stop()
{
    if (!m_thread.joinable())
        return;
    m_engine.Cancel();
    m_stop = true;
    PostThreadMessageW(m_threadId, WM_QUIT, 0, 0);
    m_thread.join();
}

void CDownloadThread::Request(const CString& name, const CString& remotePath)
{
    {
        std::lock_guard<std::mutex> g(m_lock);
        m_pending.push_back({name, remotePath});
    }
    PostThreadMessageW(m_threadId, TM_DOWNLOAD_STEP, 0, 0);
}

void CDownloadThread::Run()
{
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0)) {
        if (msg.message == TM_DOWNLOAD_STEP)
            OnDownloadProp();
    }
    DestroyThreadQueue();
}

void CDownloadThread::Fail(const CString& name)
{
    // Read once, so that both calls reach the same sink even if SetNotify changes it meanwhile.
    if (IDownloadNotify* sink = m_sink) {
        sink->OnMessage(CString(FormatText(u"下载道具%s失败!", name.GetString())));
        sink->OnFinished(1);
    }
}

void CDownloadThread::OnDownloadProp()
{
    Pending request;
    {
        // The lock ends before the download and the report: the sink may queue the next request
        // from inside OnFinished, and Request takes this same non-recursive mutex.
        std::lock_guard<std::mutex> g(m_lock);
        if (m_pending.empty())
            return;
        request = m_pending.front();
        m_pending.pop_front();
    }
    // The name becomes a path only inside the staging folder.
    if (!IsSafeRelativeName(request.name.str()))
        return m_stop ? void() : Fail(request.name);
    CString local = m_engine.StagingFolder() + u"/" + request.name;
    // With one kind of slash, ReverseFind below finds the last folder, so a name with subfolders
    // gets them created first.
    local.Replace(u'\\', u'/');
    for (int attempt = 1; attempt <= kAttempts; ++attempt) {
        if (m_stop)
            return;
        CreateDirectoryTree(local.Left(local.ReverseFind(u'/')));
        if (m_engine.DownloadFile(request.remotePath, local, 4096) == 0) {
            if (IDownloadNotify* sink = m_sink)
                sink->OnFinished(1);
            return;
        }
    }
    if (!m_stop)
        Fail(request.name);
}
