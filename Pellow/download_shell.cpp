/*
 * Drives one download engine together with the worker that uses it. Initialize sets default
 * folders, Start replaces them where asked and brings up the worker, and DownloadProp hands
 * requests to it, while CommitItems and Stop act on the engine from the caller's thread. The sink
 * is remembered here, so it can be set before a worker exists.
 */
#include "download_shell.h"

#include "paths.h"

namespace {

// A caller's text of at most MAX_PATH units with its terminator; anything
// longer is no valid request and reads as empty.
CString Bounded(const WCHAR* text)
{
    if (!text)
        return {};
    // MAX_PATH is 260: 259 units and a terminator pass, and nothing past the 260th unit is read.
    for (int i = 0; i < MAX_PATH; ++i)
        if (text[i] == 0)
            return CString(text, i);
    return {};
}

} // namespace

void CDownloadShellImpl::Initialize()
{
    m_worker.reset();
    CString app = GetAppPath();
    CString items = app.Left(app.GetLength() - 1) + u"/Item";
    m_engine.SetTargetFolder(items);
    m_engine.SetStagingBase(items);
}

void CDownloadShellImpl::SetNotify(IDownloadNotify* sink)
{
    m_sink = sink;
    if (m_worker)
        m_worker->SetNotify(sink);
}

int CDownloadShellImpl::Start(const WCHAR* targetFolder, const WCHAR* stagingBase, const WCHAR* server, int port)
{
    CString target = Bounded(targetFolder), staging = Bounded(stagingBase);
    // An empty or overlong folder leaves the one set before, such as Initialize's.
    if (!target.IsEmpty())
        m_engine.SetTargetFolder(target);
    if (!staging.IsEmpty())
        m_engine.SetStagingBase(staging);
    m_engine.SetServer(Bounded(server), static_cast<INTERNET_PORT>(port));
    if (!StartThread())
        return 0;
    return 1;
}

void CDownloadShellImpl::DownloadProp(const WCHAR* name, const WCHAR* remotePath)
{
    if (m_worker)
        m_worker->Request(Bounded(name), Bounded(remotePath));
}

void CDownloadShellImpl::CommitItems()
{
    if (!m_engine.StagingFolder().IsEmpty())
        m_engine.Install();
}

void CDownloadShellImpl::Stop()
{
    // The worker is joined first, because it downloads through the engine that is cleaned up and
    // disconnected next.
    StopThread();
    m_engine.Cleanup();
    m_engine.CloseConnections();
}

BOOL CDownloadShellImpl::StartThread()
{
    if (m_worker)
        return TRUE;
    auto worker = std::make_unique<CDownloadThread>(m_engine);
    worker->SetNotify(m_sink);
    if (!worker->Start())
        return FALSE;
    // Only a worker that has started is kept, so a set m_worker means that requests can be queued.
    m_worker = std::move(worker);
    return TRUE;
}

void CDownloadShellImpl::StopThread()
{
    if (!m_worker)
        return;
    m_worker->Stop();
    m_worker.reset();
}
