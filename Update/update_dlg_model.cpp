/*
 * Runs one update as a chain of messages: OnInitDialog reads the settings, recovers a cut install,
 * starts the worker and kicks it, and each finished unit it reports leads to the next kick. The
 * worker's reports only enter the window's queue; WindowProc hands them to the handlers, which
 * update the controls. A failure either kicks the worker again or ends the run, and IDOK records
 * success. These endings meet in FinishUpdate, which sets m_finished first and therefore does its
 * work once.
 */
#include "update_dlg_model.h"

#include "cross_process_send.h"
#include "install_transaction.h"
#include "lasterror.h"
#include "named_mutex.h"
#include "paths.h"
#include "process.h"
#include "profile.h"
#include "textconv.h"
#include "ticks.h"
#include "update_messages.h"
#include "window_handles.h"

#include <sys/stat.h>

namespace {

constexpr const char16_t* kClientMutex = u"CorvinaMutex";
constexpr const char16_t* kLanmoorMutex = u"LanmoorMutex";
constexpr DWORD kErrorAccessDenied = 5;
constexpr const char16_t* kProgramsByPackageManager = u"本程序由系统的软件包管理器升级。";

// The single-instance mutex of the client to start again: a new client
// started while the old one still ends would give way to it.
const char16_t* ClientMutexOf(const CString& appName)
{
    CString name = appName;
    // The length test leaves a name that is just ".exe" whole. "Lanmoor.exe" becomes "Lanmoor" and
    // selects kLanmoorMutex; "CorvexClient.exe" matches nothing and gets kClientMutex.
    if (name.GetLength() > 4 && name.Right(4).CompareNoCase(u".exe") == 0)
        name = name.Left(name.GetLength() - 4);
    return name.CompareNoCase(u"Lanmoor") == 0 ? kLanmoorMutex : kClientMutex;
}

} // namespace

CUpdateDlgModel::CUpdateDlgModel(const UpdateOptions& options, IUpdateWindow& window)
    : m_options(options), m_window(window)
{
}

CUpdateDlgModel::~CUpdateDlgModel()
{
    // After FinishUpdate this does nothing. It covers a model destroyed in mid-run, whose worker
    // still holds this and the address of m_engine.
    StopDownloadThread();
}

void CUpdateDlgModel::OnInitDialog()
{
    m_window.EnableOK(false);
    CString app = GetAppPath();
    // app keeps its final separator because ReadUpdateSettings appends file names to it directly;
    // m_programFolder drops it because OnOK adds its own "/".
    m_programFolder = app.Left(app.GetLength() - 1);
    if (m_options.type < 0 || m_options.type > 2) {
        // Nothing is known to update for other types.
        FinishUpdate();
        return;
    }
    m_settings = ReadUpdateSettings(app, m_options.type);
    m_window.SetFileProgress(0);
    m_window.SetTotalRange(100);
    if (m_options.type == 0) {
        if (!ProgramsUpdatableInPlace()) {
            // A package manager keeps these programs: nothing is changed here.
            m_window.SetStatusText(kProgramsByPackageManager);
            FinishUpdate(); // nothing to retry: the caller hears of a failure
            return;
        }
        SetWritesReachInstalledFolder(true);
    }

    m_engine.SetType(m_options.type);
    // An install that a kill cut short is finished or rolled back before anything else.
    RecoverCutInstall(m_engine.StagingFolder(), m_engine.TargetFolder());
    m_engine.SetProgressCallback(OnDownloadProgress, this);
    m_engine.SetServer(m_settings.server, static_cast<INTERNET_PORT>(m_settings.port));

    if (!StartDownloadThread()) {
        FinishUpdate();
        return;
    }
    // The worker does one unit of work per step message, so without this first kick no report
    // would ever come back to keep the chain going.
    KickDownloadThread();
    // For types 1 and 2 ReadUpdateSettings leaves appName at "Lanmoor.exe", so the watch starts
    // only in a hidden run of type 0. OnTimer then looks once a second whether the client has
    // ended.
    if (!m_options.visible && m_settings.appName.CompareNoCase(u"CorvexClient.exe") == 0) {
        m_clientWatchTimer = kClientWatchTimer;
        m_window.SetTimer(kClientWatchTimer, 1000);
    }
}

void CUpdateDlgModel::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_finished)
        return; // what the worker posted before it stopped
    switch (message) {
    case WM_UPDATE_PROGRESS:
        return OnUpdateProgress(wParam, lParam);
    case WM_UPDATE_FILE_STATUS:
        return OnFileStatus(wParam, lParam);
    case WM_UPDATE_MANIFEST_STATUS:
        return OnManifestStatus(wParam, lParam);
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK)
            return OnOK();
        if (LOWORD(wParam) == IDCANCEL)
            return FinishUpdate();
        return;
    case WM_CLOSE:
        return FinishUpdate();
    case WM_TIMER:
        return OnTimer(wParam);
    default:
        return;
    }
}

void CUpdateDlgModel::OnDownloadProgress(int total, int done, void* self)
{
    // Only posts, because Post may be called from any thread, while the controls are left to the
    // message handlers.
    static_cast<CUpdateDlgModel*>(self)->m_window.Post(WM_UPDATE_PROGRESS, static_cast<WPARAM>(total), done);
}

void CUpdateDlgModel::OnUpdateProgress(WPARAM total, LPARAM done)
{
    // The total was an int before it was widened to WPARAM, so the cast back restores a negative
    // one. Zero would divide by zero and leaves the bar as it is.
    long long expected = static_cast<int>(total);
    if (expected == 0)
        return;
    // Widened before the multiplication: 30,000,000 bytes times 100 no longer fits an int. 50 of
    // 200 gives 25; 300 of 200 gives 150 and is clamped to 100, and a negative total ends at 0.
    long long percent = static_cast<long long>(done) * 100 / expected;
    m_window.SetFileProgress(static_cast<int>(percent < 0 ? 0 : (percent > 100 ? 100 : percent)));
}

void CUpdateDlgModel::OnFileStatus(WPARAM status, LPARAM value)
{
    // value is a pointer to the file name here and for kStatusFailed but a count for kStatusDone,
    // so it may be cast only once the status is known.
    if (status == kStatusWorking) {
        m_statusText = reinterpret_cast<const char16_t*>(value);
        m_window.SetFileProgress(0);
    } else if (status == kStatusDone) {
        m_window.SetFileProgress(100);
        m_window.SetTotalProgress(static_cast<int>(value));
        KickDownloadThread();
    } else if (status == kStatusFailed) {
        // Shown before OnFailure, which may hold the user in the Retry box or end the run; the
        // return then skips the update at the bottom.
        m_window.SetStatusText(m_statusText);
        return OnFailure(CString(FormatText(u"下载文件：'%s' 失败\n", reinterpret_cast<const char16_t*>(value))));
    }
    m_window.SetStatusText(m_statusText);
}

void CUpdateDlgModel::OnManifestStatus(WPARAM status, LPARAM value)
{
    if (status == kStatusWorking) {
        m_statusText = u"正在下载版本信息...";
    } else if (status == kStatusDone) {
        // The file count becomes the range of the total bar, against which OnFileStatus later sets
        // the number of files done.
        m_window.SetTotalRange(static_cast<int>(value));
        m_window.SetTotalProgress(0);
        m_statusText = u"下载版本信息成功";
        KickDownloadThread();
    } else if (status == kStatusFailed) {
        m_window.SetStatusText(m_statusText);
        return OnFailure(u"下载版本信息失败，可能网络有问题！");
    }
    m_window.SetStatusText(m_statusText);
}

void CUpdateDlgModel::OnFailure(const CString& text)
{
    // A hidden run never reaches AskRetry and ends at its first reported failure, with m_result
    // still 0.
    if (m_options.visible && m_window.AskRetry(text))
        KickDownloadThread(); // five more attempts at the same unit
    else
        FinishUpdate();
}

void CUpdateDlgModel::OnOK()
{
    // Every file is current and installed: the caller records the new version
    // even when nothing had to be fetched, so it does not ask again.
    m_result = 1;
    if (m_options.type == 0) {
        CString ini = m_programFolder + u"/Update.ini";
        bool replaced = m_worker && m_worker->FetchedFiles() > 0;
        // The file's mode is touched only if one of the two writes below will follow. A mode of
        // 0444 becomes 0644: the other permission bits stay and the owner gains write.
        if (!m_options.builderId.IsEmpty() || replaced) {
            struct stat st;
            if (::stat(NativePath(ini).c_str(), &st) == 0) // clear a read-only flag
                ::chmod(NativePath(ini).c_str(), (st.st_mode & 07777) | S_IWUSR);
        }
        if (!m_options.builderId.IsEmpty())
            WritePrivateProfileStringW(u"UpdateSrv", u"BuilderID", m_options.builderId, ini);
        // Counted, so that the client that started this run sees that it was
        // replaced; the client that runs next shows the notes.
        if (replaced) {
            // A missing key reads as 0, so the first replacement writes 1; a count of 2 not yet
            // cleared becomes 3.
            int due = static_cast<int>(GetPrivateProfileIntW(u"UpdateSrv", u"ShowUpdateContents", 0, ini));
            WritePrivateProfileStringW(u"UpdateSrv", u"ShowUpdateContents", CString(FormatText(u"%d", due + 1)), ini);
        }
        if (m_options.visible) {
            // WaitForClientExit sleeps on this thread, so no button press is handled until it
            // returns. The client is started afterwards even if the wait ran out.
            m_window.EnableCancel(false);
            WaitForClientExit();
            m_window.EnableOK(true);
            CString program = m_programFolder + u"/" + m_settings.appName;
            ShellExecuteW(nullptr, u"open", program, nullptr, m_programFolder, SW_SHOWNORMAL);
        }
    }
    FinishUpdate();
}

void CUpdateDlgModel::OnTimer(UINT_PTR id)
{
    if (id != kClientWatchTimer)
        return;
    // The client holds this name while it runs; a name that is new means it ended.
    CString name = CString(kClientMutex) + CString(FormatText(u"%d", m_options.type));
    HANDLE mutex = CreateMutexW(nullptr, FALSE, name);
    // Read before CloseMutexHandle, which could change the last error. The handle is closed at
    // once so that this probe does not keep the name alive for the next one.
    bool existed = GetLastError() == ERROR_ALREADY_EXISTS;
    CloseMutexHandle(mutex);
    // A null handle proves nothing about the client, so the watch goes on.
    if (mutex && !existed)
        FinishUpdate();
}

void CUpdateDlgModel::WaitForClientExit()
{
    // 120 rounds of 500 ms bound the wait to about a minute.
    for (int i = 0; i < 120; ++i) {
        HANDLE mutex = CreateMutexW(nullptr, FALSE, ClientMutexOf(m_settings.appName));
        if (!mutex)
            return;
        DWORD error = GetLastError();
        CloseMutexHandle(mutex);
        // Either error counts as the name still being taken; any other value means the old client
        // has let go of it.
        if (error != ERROR_ALREADY_EXISTS && error != kErrorAccessDenied)
            return;
        Sleep(500);
    }
}

void CUpdateDlgModel::FinishUpdate()
{
    if (m_finished)
        return;
    // Set before the steps below, so that a message handled from here on is dropped by WindowProc
    // and a second call returns at once.
    m_finished = true;
    if (m_clientWatchTimer) {
        m_window.KillTimer(m_clientWatchTimer);
        m_clientWatchTimer = 0;
    }
    // The worker uses m_engine through a pointer, so it is stopped before the engine is cleaned up
    // and closed.
    StopDownloadThread();
    m_engine.Cleanup();
    m_engine.Close();
    AnswerCaller();
    m_window.Quit();
}

void CUpdateDlgModel::AnswerCaller()
{
    HWND caller = WindowHandleFromNumber(m_options.callerWindow);
    // An answerMessage of 0, the default when the command line names none, means that nobody is
    // told.
    if (!caller || !m_options.answerMessage || !IsCrossProcessWindow(caller))
        return;
    DWORD_PTR ignored = 0;
    // m_result travels as lParam: 1 if OnOK ran, otherwise 0. The time-out keeps a caller that
    // does not respond from holding up Quit for good.
    SendCrossProcessMessageTimeout(caller, m_options.answerMessage, 0, m_result, SMTO_ABORTIFHUNG | SMTO_BLOCK,
                                   kAnswerTimeoutMs, &ignored);
}

BOOL CUpdateDlgModel::StartDownloadThread()
{
    if (m_workerRunning)
        return TRUE;
    m_worker = std::make_unique<CDownloadThread>();
    m_worker->SetParams([this](UINT m, WPARAM w, LPARAM l) { m_window.Post(m, w, l); }, &m_engine,
                        m_options.type);
    m_worker->SetVersionText(m_settings.versionText);
    m_worker->SetPublisherKey(m_settings.publisherKey);
    // If the start fails, m_worker stays set but m_workerRunning stays false, so later kicks and
    // stops do nothing.
    if (!m_worker->Start())
        return FALSE;
    m_workerRunning = true;
    return TRUE;
}

void CUpdateDlgModel::KickDownloadThread()
{
    if (m_workerRunning)
        PostThreadMessageW(m_worker->ThreadId(), TM_DOWNLOAD_STEP, 0, 0);
}

BOOL CUpdateDlgModel::StopDownloadThread()
{
    if (!m_workerRunning)
        return FALSE;
    m_worker->Stop();
    m_workerRunning = false;
    return TRUE;
}
