#include "download_thread.h"

#include "code_signature.h"
#include "file_word_sum.h"
#include "install_transaction.h"
#include "paths.h"
#include "program_files.h"
#include "queue_thread.h"
#include "textconv.h"
#include "update_messages.h"

#include <cstdio>
#include <sys/stat.h>


CDownloadThread::~CDownloadThread()
{
    Stop();
}

void CDownloadThread::SetParams(Poster dialog, CDownload* engine, int updateType)
{
    m_dialog = std::move(dialog);
    m_engine = engine;
    m_updateType = updateType;
}

BOOL CDownloadThread::Start()
{
    if (m_thread.joinable())
        return TRUE;
    DWORD id = 0;
    m_ended = m_endedPromise.get_future();
    m_thread = StartQueueThread([this] { Run(); }, &id);
    m_threadId = id;
    m_state = kFetchManifest;
    return TRUE;
}

void CDownloadThread::Stop()
{
    if (!m_thread.joinable())
        return;
    // The flag first: a download that the cancel cuts must not be retried.
    m_stop = true;
    if (m_engine)
        m_engine->Cancel();
    PostThreadMessageW(m_threadId, WM_QUIT, 0, 0);
    // A download that began just after that Cancel would wait for its server
    // to answer: cancel again until the thread is gone. Cancel never cuts an
    // install, which always completes.
    while (m_ended.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready)
        if (m_engine)
            m_engine->Cancel();
    m_thread.join();
}

void CDownloadThread::Run()
{
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0)) {
        if (msg.message == TM_DOWNLOAD_STEP)
            OnDownloadStep();
    }
    DestroyThreadQueue();
    m_endedPromise.set_value();
}

void CDownloadThread::PostToWindow(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_dialog)
        m_dialog(message, wParam, lParam);
}

bool CDownloadThread::FetchManifest()
{
    PostToWindow(WM_UPDATE_MANIFEST_STATUS, kStatusWorking, 0);
    // Start from an empty staging folder: what a run that was killed left
    // there must not be installed with this one, and an install it cut short
    // is rolled back first.
    if (!m_engine->ClearStaging())
        return false;
    CreateDirectoryTree(m_engine->StagingFolder());
    m_installedVersion = InstalledVersion(m_engine->TargetFolder());
    m_signedVersion = 0;
    m_fetchedFiles = 0;
    CString remote;
    if (m_updateType == 0)
        remote = m_versionText == u"0.0.0.0" ? CString(u"/update.xml") : u"/" + m_versionText + u"/update.xml";
    else
        remote = m_updateType == 1 ? u"/stage/update.xml" : u"/game/update.xml";
    CString local = m_engine->StagingFolder() + u"/update.xml";
    if (m_engine->DownloadFile(remote, local, 4096) != 0)
        return false;
    m_xmlInfo.ParseManifest(local, m_updateType);
    UpdateVersionRecord* version = m_xmlInfo.NewestVersion();
    if (!version)
        return false;
    PostToWindow(WM_UPDATE_MANIFEST_STATUS, kStatusDone, version->fileCount);
    m_state = kUpdateFiles;
    m_fileIndex = 0;
    return true;
}

bool CDownloadThread::IsFileCurrent(const UpdateFileRecord& file)
{
    // A missing file is not current, even when the manifest's sum is that of nothing.
    return FileExists(ProgramFolderView(m_engine->TargetFolder() + file.f_name)) &&
           m_engine->GetFileChecksum(file.f_name) == file.f_crc;
}

bool CDownloadThread::FetchFile(UpdateVersionRecord& version, UpdateFileRecord& file)
{
    CString local = m_engine->StagingFolder() + file.f_name;
    local.Replace(u'\\', u'/');
    CreateDirectoryTree(local.Left(local.ReverseFind(u'/')));
    CString remote = m_updateType == 0 ? version.ver_root + file.f_name
                                       : (m_updateType == 1 ? u"/stage" : u"/game") + file.f_name;
    if (m_engine->DownloadFile(remote, local, file.f_size) != 0)
        return false;
    if (m_stop)
        return false; // cut by the stop: the step ends without a report
    // Only what the manifest describes is installed, and a file that can run
    // only with the publisher's signature of its name and version, never of
    // a version older than the one installed.
    std::string native = NativePath(local);
    const char* refusal = nullptr;
    bool runs = CanRun(file.f_name, native, NativePath(ProgramFolderView(m_engine->TargetFolder() + file.f_name)));
    if (FileWordSum(local) != file.f_crc)
        refusal = "its bytes differ from the manifest";
    else if (runs && m_publisherKey.empty())
        refusal = "a program, and no publisher key is set";
    else if (runs && !HasPublisherSignature(native, WideToUtf8(file.f_name.str()), version.ver_id, file.f_sig,
                                            m_publisherKey))
        refusal = "a program without the publisher's signature of this name and version";
    else if (runs && version.ver_id < m_installedVersion)
        refusal = "a program older than the installed version";
    if (refusal) {
        DeleteFilePath(local);
        std::fprintf(stderr, "update: %s refused: %s\n", WideToUtf8(file.f_name.str()).c_str(), refusal);
        return false;
    }
    // Only a verified program may run once installed.
    ::chmod(native.c_str(), runs ? 0755 : 0644);
    if (runs && version.ver_id > m_signedVersion)
        m_signedVersion = version.ver_id;
    ++m_fetchedFiles;
    return true;
}

void CDownloadThread::OnDownloadStep()
{
    if (!m_engine)
        return;
    for (int attempt = 1;; ++attempt) {
        if (m_stop)
            return;
        if (m_state == kFetchManifest) {
            if (FetchManifest())
                return;
            if (attempt < kAttempts)
                continue;
            PostToWindow(WM_UPDATE_MANIFEST_STATUS, kStatusFailed, 0);
            return;
        }

        UpdateVersionRecord* version = m_xmlInfo.NewestVersion();
        if (!version) {
            if (attempt >= kAttempts) {
                PostToWindow(WM_UPDATE_MANIFEST_STATUS, kStatusFailed, 0);
                return;
            }
            m_state = kFetchManifest;
            continue;
        }
        if (m_fileIndex >= version->fileCount) {
            m_state = kInstalling;
            if (!m_engine->Install(m_signedVersion)) {
                // The target folder is as it was; a Retry installs again.
                m_state = kUpdateFiles;
                PostToWindow(WM_UPDATE_FILE_STATUS, kStatusFailed,
                             reinterpret_cast<LPARAM>(m_engine->TargetFolder().GetString()));
                return;
            }
            m_state = kInstalled;
            PostToWindow(WM_COMMAND, IDOK, 0);
            return;
        }
        UpdateFileRecord* file = version->GetFile(m_fileIndex);
        if (!file || file->done)
            return;
        LPARAM name = reinterpret_cast<LPARAM>(file->f_name.GetString());
        PostToWindow(WM_UPDATE_FILE_STATUS, kStatusWorking, name);

        bool skipped = m_updateType != 0 && file->f_name == u"/Thumbs.db";
        if (!skipped && !IsFileCurrent(*file) && !FetchFile(*version, *file)) {
            if (attempt < kAttempts)
                continue;
            PostToWindow(WM_UPDATE_FILE_STATUS, kStatusFailed, name);
            return;
        }
        file->done = 1;
        ++m_fileIndex;
        PostToWindow(WM_UPDATE_FILE_STATUS, kStatusDone, m_fileIndex);
        return;
    }
}
