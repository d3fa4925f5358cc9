/*
 * Runs a list of downloads one after another: StartRun asks for the first file and OnFinished for
 * the next, until the list ends or a result other than 1 stops it. InitOwner has to come before
 * StartRun, which does nothing without a download object. The owner handle is read and cleared
 * under one lock, so Release can cut off posts from another thread.
 */
#include "resource_downloader.h"

#include "paths.h"

CResourceDownloader::CResourceDownloader(UINT doneMessage, UINT failedMessage, OwnerPost post)
    : m_done(doneMessage), m_failed(failedMessage), m_post(std::move(post))
{
}

CResourceDownloader::~CResourceDownloader()
{
    Release(true);
}

int CResourceDownloader::InitOwner(HWND owner)
{
    m_step = 0;
    {
        std::lock_guard<std::mutex> g(m_ownerLock);
        m_owner = owner;
    }
    if (m_shell.load())
        return 1;
    CDownloadShell* shell = CreateDownloadObject();
    if (!shell)
        return 0;
    shell->Initialize();
    // The sink is set before m_shell publishes the object, so no run starts without it.
    shell->SetNotify(this);
    m_shell = shell;
    return 1;
}

void CResourceDownloader::Commit()
{
    if (CDownloadShell* shell = m_shell.load())
        shell->CommitItems();
}

void CResourceDownloader::Release(bool stop)
{
    {
        std::lock_guard<std::mutex> g(m_ownerLock);
        m_owner = nullptr;
    }
    if (!stop)
        return;
    // Taking the pointer out lets a second Release, such as the destructor's, find null and free
    // nothing twice. The owner lock is already free, so a Post under way can finish while Stop
    // runs.
    if (CDownloadShell* shell = m_shell.exchange(nullptr)) {
        shell->Stop();
        ReleaseDownloadObject(shell);
    }
}

void CResourceDownloader::StartRun(ResourceRun run)
{
    CDownloadShell* shell = m_shell.load();
    if (!shell)
        return;
    m_requests = std::move(run.requests);
    m_step = 0;
    if (m_requests.empty()) {
        Post(m_done, 0);
        return;
    }
    const CString folder = GetAppPath() + run.folder;
    CreateDirectoryTree(folder);
    if (!shell->Start(folder, folder, run.host, run.port)) {
        Post(m_failed, 1);
        return;
    }
    Request(0);
}

void CResourceDownloader::OnFinished(int result)
{
    if (result != 1) {
        Post(m_failed, 1);
        return;
    }
    // With three requests the finishes give 1, 2 and 3; 3 is past the last index, so the run is
    // done.
    const size_t step = ++m_step;
    if (step >= m_requests.size()) {
        Post(m_done, 0);
        return;
    }
    Request(step);
}

void CResourceDownloader::Request(size_t step)
{
    if (CDownloadShell* shell = m_shell.load())
        shell->DownloadProp(m_requests[step].localName, m_requests[step].remotePath);
}

void CResourceDownloader::Post(UINT message, WPARAM wParam)
{
    std::lock_guard<std::mutex> g(m_ownerLock);
    if (m_owner && m_post)
        m_post(m_owner, message, wParam);
}
