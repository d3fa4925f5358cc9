// The update program's worker: each TM_DOWNLOAD_STEP does one unit of work
// (fetch and read the manifest, bring one file up to date, or install), with
// up to five attempts, and reports by posting to the dialog.
#pragma once

#include "download.h"
#include "xml_info.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <thread>

class CDownloadThread {
public:
    enum State { kFetchManifest = 1, kUpdateFiles = 2, kInstalling = 3, kInstalled = 4 };
    static constexpr int kAttempts = 5;
    // Posts a report to the dialog window.
    using Poster = std::function<void(UINT message, WPARAM wParam, LPARAM lParam)>;

    CDownloadThread() = default;
    ~CDownloadThread();

    void SetParams(Poster dialog, CDownload* engine, int updateType);
    void SetVersionText(const CString& text) { m_versionText = text; }
    // Hex Ed25519 public key that program files must be signed with; without
    // one no program is installed.
    void SetPublisherKey(const std::string& hexKey) { m_publisherKey = hexKey; }
    // Files downloaded since the manifest was read: what the install replaced.
    int FetchedFiles() const { return m_fetchedFiles; }

    // Starts the thread with its own queue; TRUE once it runs.
    BOOL Start();
    DWORD ThreadId() const { return m_threadId; }
    // Sets the stop flag, asks the thread to quit and waits for it: a running
    // download is cut by the engine's Cancel, an install always completes.
    void Stop();

    void SetState(int state) { m_state = state; }
    int State() const { return m_state; }

    // The step itself, on the worker thread (public for the tests).
    void OnDownloadStep();

private:
    void Run();
    void PostToWindow(UINT message, WPARAM wParam, LPARAM lParam);
    bool FetchManifest();
    // False when the attempt failed; the reason is reported by the caller.
    bool FetchFile(UpdateVersionRecord& version, UpdateFileRecord& file);
    bool IsFileCurrent(const UpdateFileRecord& file);

    CString m_versionText;
    Poster m_dialog;
    std::atomic<int> m_state{kFetchManifest};
    std::atomic<bool> m_stop{false};
    int m_fileIndex = 0;
    CXmlInfo m_xmlInfo;
    CDownload* m_engine = nullptr;
    int m_updateType = 0;
    std::string m_publisherKey;
    DWORD m_installedVersion = 0; // of the target folder, when the manifest was read
    DWORD m_signedVersion = 0;    // of the signed programs fetched, for the install
    std::atomic<int> m_fetchedFiles{0};
    std::thread m_thread;
    std::promise<void> m_endedPromise; // set as the thread's last act
    std::future<void> m_ended;
    std::atomic<DWORD> m_threadId{0};
};
