/*
 * Runs the client's life from the start-up decision to shutdown. InitInstance first asks
 * CheckStartup, which handles an uninstall request, records the launch mode and room, and creates
 * the single-instance mutex when the rules call for it; a non-zero answer ends start-up before
 * anything else is set up. The services, window class, folders, fonts and settings follow, and
 * then the main frame is made, sized and sent to login. ExitInstance takes down the window, saves
 * the settings and releases the mutex, in that order.
 */
#include "client_app.h"

#include "client_ui_services.h"
#include "cross_process_send.h"
#include "global_data.h"
#include "language_table.h"
#include "named_mutex.h"
#include "autostart.h"
#include "paths.h"
#include "process.h"
#include "profile.h"
#include "skin_manager.h"
#include "web_links.h"
#include "winuser.h"
#include "zw_tray_icon.h"

#include <chrono>
#include <thread>

namespace {

constexpr const char16_t* kDataFolders[] = {u"Config", u"Profile", u"ItemRv", u"Item", u"Item_KTV"};
constexpr int kUninstallCloseRounds = 500;
constexpr auto kUninstallCloseWait = std::chrono::milliseconds(250);
constexpr UINT kQuitSendTimeoutMs = 5000;

HWND FindRunningClient()
{
    if (HWND other = FindCrossProcessWindow(kMainWindowClass))
        return other;
    return FindWindowW(kMainWindowClass, nullptr);
}

// Copies the system dialog class under the client's own name, so a window of that class still
// behaves as a dialog while FindRunningClient can find it by name. Runs before CreateFrame, so the
// class exists when the window is made.
void RegisterMainWindowClass()
{
    WNDCLASSW wc{};
    if (!GetClassInfoW(nullptr, WC_DIALOG, &wc))
        return;
    wc.lpszClassName = kMainWindowClass;
    RegisterClassW(&wc);
}

} // namespace

CClientApp* GetClientApp() { return dynamic_cast<CClientApp*>(AfxGetApp()); }

CClientApp::CClientApp(MainFrameFactory mainFrameFactory)
    : CWinApp(u"Lanmoor"), m_mainFrameFactory(std::move(mainFrameFactory))
{
}

CClientApp::~CClientApp() = default;

BOOL CClientApp::InitInstance()
{
    if (CheckStartup() != 0)
        return FALSE;
    m_bStartedUp = true;
    InstallClientUiServices();
    RegisterMainWindowClass();
    for (const char16_t* folder : kDataFolders)
        CreateDirectoryPath(GetAppPath() + folder);
    DeleteDirectoryTree(GetAppPath() + u"Images");
    g_SkinManager.CreateFonts();
    g_SkinManager.LoadFrameIcons();
    {
        // Some two hundred values from a handful of files: each file is
        // found and checked once, not at every value.
        const ProfileReadScope reads;
        g_GlobalData.LoadSettings();
        g_LanguageTable.EnumLanguages();
        g_LanguageTable.SelectLanguage();
    }

    m_mainFrame = m_mainFrameFactory ? m_mainFrameFactory() : nullptr;
    if (!m_mainFrame)
        return FALSE;
    CWnd* frame = m_mainFrame->FrameWindow();
    m_pMainWnd = frame;
    if (!m_mainFrame->CreateFrame())
        return FALSE;
    // Only the saved size lasts: CenterWindow right after replaces the saved position.
    RestoreFrameRect(frame);
    frame->CenterWindow();
    frame->ShowWindow(SW_HIDE);
    m_mainFrame->StartLogin();
    // Behind the first window: no room opens before the account login.
    PostUiTask([] { g_GlobalData.LoadRoomCatalogues(); });
    m_mainFrame->IncrementStartCount();
    return TRUE;
}

void CClientApp::RestoreFrameRect(CWnd* frame)
{
    const RECT saved = g_GlobalData.FrameRect;
    const int width = saved.right - saved.left, height = saved.bottom - saved.top;
    // An empty or inverted rectangle leaves the frame at the size it was created with.
    if (width <= 0 || height <= 0)
        return;
    CRect now;
    frame->GetWindowRect(&now);
    // The same size again would be no size change: grow by one first.
    if (now.Width() == width && now.Height() == height)
        frame->MoveWindow(now.left, now.top, now.Width() + 1, now.Height() + 1, FALSE);
    frame->MoveWindow(saved.left, saved.top, width, height, TRUE);
}

int CClientApp::ExitInstance()
{
    if (m_mainFrame) {
        CWnd* frame = m_mainFrame->FrameWindow();
        if (frame->GetSafeHwnd())
            frame->DestroyWindow();
        // Saved after the window is destroyed, so changes made to the global data while it closes
        // are still written.
        if (m_bStartedUp)
            g_GlobalData.SaveAll();
        m_mainFrame.reset();
        m_pMainWnd = nullptr;
    }
    if (m_hInstanceMutex) {
        CloseMutexHandle(m_hInstanceMutex);
        m_hInstanceMutex = nullptr;
    }
    return CWinApp::ExitInstance();
}

int CClientApp::CheckStartup()
{
    // The mutex is opened just to learn whether it exists already; the handle is closed again
    // below, or this process would itself keep the name alive.
    HANDLE opened = nullptr;
    // The MultiClient setting goes in as a function, so it is read only if the rules ask for it.
    StartupCheck check = CheckStartupRules(
        m_strCommandLine,
        [&] {
            opened = OpenMutexW(MUTEX_ALL_ACCESS, TRUE, kSingleInstanceMutex);
            return opened != nullptr;
        }(),
        FindRunningClient() != nullptr,
        [] { return CSettingsFiles::GetIniInt(u"diy.ini", u"FRAME", u"MultiClient", 0); });
    if (opened)
        CloseMutexHandle(opened);
    if (check.uninstall)
        return RunUninstall();
    g_GlobalData.LaunchMode = check.launchMode;
    g_GlobalData.RoomToEnter = check.roomToEnter;
    if (check.createMutex) {
        m_hInstanceMutex = CreateMutexW(nullptr, TRUE, kSingleInstanceMutex);
        RegisterPlayerControl();
    }
    return check.result;
}

int CClientApp::RunUninstall()
{
    // Asks one running client per round to quit, and stops as soon as none is found. The pauses
    // alone add up to 500 times 250 ms, or 125 seconds; a client that doesn't answer can add 5
    // seconds a round. After the last round the removal goes on regardless.
    for (int round = 0; round < kUninstallCloseRounds; ++round) {
        HWND running = FindCrossProcessWindow(kMainWindowClass);
        if (!running)
            break;
        DWORD_PTR result = 0;
        SendCrossProcessMessageTimeout(running, WM_COMMAND, ID_MAIN_QUIT, 0, SMTO_BLOCK, kQuitSendTimeoutMs, &result);
        std::this_thread::sleep_for(kUninstallCloseWait);
    }
    RemoveAutostartEntry(kAutostartName);
    // The UnInstall flag is set once the page has been requested, so a repeated uninstall doesn't
    // show it again.
    if (CSettingsFiles::GetIniInt(CSettingsFiles::kMainFile, u"SETTING", u"UnInstall", 0) == 0) {
        CString link = CSettingsFiles::GetIniString(u"diy.ini", u"OTHERS", u"UnistallLink",
                                                    u"http://127.0.0.1:8080/uninstall/survey.aspx");
        link = link.Left(1023);
        // This path never reaches LoadSettings in InitInstance, so the machine id is loaded here.
        g_GlobalData.LoadMachineId();
        OpenInIExplore(nullptr, CString(FormatText(u"%s?clientid=%d", link.GetString(), static_cast<int>(g_GlobalData.MachineId))),
                       SW_SHOW);
        CSettingsFiles::SetIniInt(CSettingsFiles::kMainFile, u"SETTING", u"UnInstall", 1);
    }
    // For a program folder /opt/app/ this is /opt/ZWCache.
    const CString cache = UninstallCacheFolder(GetAppPath());
    if (!cache.IsEmpty() && DirectoryExists(cache))
        DeleteFolderTree(cache);
    UnregisterPlayerControl();
    return 1;
}
