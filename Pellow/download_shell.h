// The object behind CDownloadShell: Pellow's build of the download engine
// and its worker.
#pragma once

#include "download.h"
#include "download_thread.h"
#include "pellow.h"

#include <memory>

// Joins the engine, its worker and the caller's sink in one shell, and stops the worker before the
// members are destroyed.
class CDownloadShellImpl final : public CDownloadShell {
public:
    CDownloadShellImpl() : m_engine(kResourceProfile) {}
    ~CDownloadShellImpl() { Stop(); }

    void Initialize() override;
    void Stop() override;
    void SetNotify(IDownloadNotify* sink) override;
    int Start(const WCHAR* targetFolder, const WCHAR* stagingBase, const WCHAR* server, int port) override;
    void DownloadProp(const WCHAR* name, const WCHAR* remotePath) override;
    void CommitItems() override;

private:
    BOOL StartThread();
    void StopThread();

    // Declared before m_worker, which refers to it, so that it is destroyed later.
    CDownload m_engine;
    // Not owned; kept for a worker started later.
    IDownloadNotify* m_sink = nullptr;
    std::unique_ptr<CDownloadThread> m_worker;
};
