// The update dialog's logic, apart from any window: it starts the worker,
// answers its reports by stepping it on, asks Retry or Cancel on a failure
// when visible, and at the end cleans up, answers the caller's window once
// and quits.
#pragma once

#include "download.h"
#include "download_thread.h"
#include "update_options.h"
#include "update_settings.h"
#include "update_window.h"

#include <memory>

class CUpdateDlgModel {
public:
    static constexpr UINT_PTR kClientWatchTimer = 1000;
    static constexpr UINT kAnswerTimeoutMs = 10000;

    CUpdateDlgModel(const UpdateOptions& options, IUpdateWindow& window);
    ~CUpdateDlgModel();

    void OnInitDialog();
    // Every message of the dialog window.
    void WindowProc(UINT message, WPARAM wParam, LPARAM lParam);

    int Result() const { return m_result; }
    bool Finished() const { return m_finished; }

private:
    static void OnDownloadProgress(int total, int done, void* self);
    void OnUpdateProgress(WPARAM total, LPARAM done);
    void OnFileStatus(WPARAM status, LPARAM value);
    void OnManifestStatus(WPARAM status, LPARAM value);
    void OnFailure(const CString& text);
    void OnOK();
    void OnTimer(UINT_PTR id);
    void WaitForClientExit();
    void FinishUpdate();
    void AnswerCaller();
    BOOL StartDownloadThread();
    void KickDownloadThread();
    BOOL StopDownloadThread();

    UpdateOptions m_options;
    IUpdateWindow& m_window;
    CString m_programFolder; // without a trailing separator
    UpdateSettings m_settings;
    CString m_statusText;
    CDownload m_engine;
    // Kept until the end: reports still queued point into its manifest.
    std::unique_ptr<CDownloadThread> m_worker;
    bool m_workerRunning = false;
    UINT_PTR m_clientWatchTimer = 0;
    int m_result = 0;
    bool m_finished = false;
};
