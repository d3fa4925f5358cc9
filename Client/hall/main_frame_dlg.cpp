/*
 * Runs the client's main window: the hall connection, the login dialog, the timers, the tray icon
 * and hot key, the painting of its bands and the shutdown. OnInitDialog prepares the window and
 * ends in InitHallClient, which makes the Carrow object and starts the hall timers; StartLogin
 * needs that object to connect, so it belongs after it. From then on OnTimer drives the work, with
 * OnHallTick passing time to Carrow and refreshing the latency display. OnDestroy takes things
 * down in order: room window, timers, the sink's window handles, then Carrow. m_pCarrow may be
 * null, so its users test it first.
 */
#include "main_frame_dlg.h"

#include "html_external.h"
#include "page_control_calls.h"

#include "carrow_factory.h"
#include "client_app.h"
#include "dialog_game.h"
#include "dialog_login.h"
#include "global_data.h"
#include "hall_messages.h"
#include "html_messages.h"
#include "hot_keys.h"
#include "kick_box_rules.h"
#include "language_table.h"
#include "latency_indicator.h"
#include "dc_scopes.h"
#include "paths.h"
#include "player_dlg.h"
#include "room_messages.h"
#include "room_window_messages.h"
#include "threadqueue.h"
#include "skin_draw.h"
#include "skin_manager.h"
#include "textconv.h"
#include "tray_functions.h"

#include <dlfcn.h>

namespace {

constexpr COLORREF kVersionText = 0xFFFFFF;
constexpr UINT kTrayMenuMessage = WM_USER + 517;
constexpr UINT kCrossProcessSendMs = 10000;

} // namespace

IMPLEMENT_DYNAMIC(CMainFrameDlg, CDialogBase)

const DialogResource CMainFrameDlg::kTemplate({IDD_MAIN_FRAME, 1021, 736, WS_POPUP, u"",
                                               {{WC_STATIC, IDC_MAIN_BULLETIN, u"", 300, 40, 420, 22},
                                                {WC_STATIC, IDC_MAIN_LINK_1135, u"", 840, 44, 60, 18, 0},
                                                {WC_STATIC, IDC_MAIN_SETTINGS_LINK, u"", 920, 44, 60, 18}},
                                               kMainWindowClass});

BEGIN_MESSAGE_MAP(CMainFrameDlg, CDialogBase)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_TIMER()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_DESTROY()
    ON_WM_SYSCOMMAND()
    ON_WM_COPYDATA()
    ON_MESSAGE(WM_WEB_COMMAND, OnWebCommand)
    ON_MESSAGE(WM_EXTERNAL_ENTER_ROOM, OnExternalEnterRoom)
    ON_MESSAGE(WM_ROOM_HEADER_MENU, OnRoomHeaderMenu)
    ON_MESSAGE(WM_ENTER_ROOM_ID, OnEnterRoomIdMsg)
    ON_MESSAGE(WM_ROOM_WINDOW_CLOSED, OnRoomWindowClosed)
    ON_MESSAGE(WM_HALL_TEXT_NOTICE, OnHallTextNotice)
    ON_MESSAGE(WM_HALL_TEXT_NOTICE2, OnHallTextNotice2)
    ON_MESSAGE(WM_PROGRAM_URL, OnProgramUrl)
    ON_MESSAGE(WM_PROP_ID_LIST, OnPropIdList)
    ON_MESSAGE(WM_ROOM_SESSION_UPDATE, OnRoomSessionUpdate)
    ON_MESSAGE(WM_CLOSE_ROOM_TO_HALL, OnShowRoomTab)
    ON_MESSAGE(WM_ROOM_AFTER_LOGIN, OnRoomAfterLogin)
    ON_MESSAGE(WM_HALL_PANES_DUE, OnHallPanesDue)
    ON_MESSAGE(WM_LINK_CLICKED, OnLinkClicked)
    ON_MESSAGE(WM_EVENT_USER_LIST, OnEventUserList)
    ON_MESSAGE(WM_EVENT_PICTURES_DONE, OnEventPicturesDone)
    ON_MESSAGE(WM_EVENT_PICTURES_FAILED, OnEventPicturesFailed)
    ON_MESSAGE(WM_PACKAGE_LIST, OnPackageList)
    ON_MESSAGE(WM_PACKAGE_PICTURES_DONE, OnPackagePicturesDone)
    ON_MESSAGE(WM_PACKAGE_PICTURES_FAILED, OnPackagePicturesFailed)
    ON_MESSAGE(WM_ACTIVITY_INFO, OnActivityInfo)
    ON_MESSAGE(WM_ACTIVITY_DONE, OnActivityDone)
    ON_MESSAGE(WM_ACTIVITY_FAILED, OnActivityFailed)
    ON_MESSAGE(WM_QUERYENDSESSION, OnQueryEndSession)
    ON_MESSAGE(WM_HOTKEY, OnHotKey)
    ON_MESSAGE(WM_TRAY_NOTIFY, OnTrayNotify)
    ON_COMMAND(ID_MAIN_QUIT, OnMainQuit)
    ON_COMMAND(ID_MAIN_FRAME, OnShowCommand)
    ON_COMMAND(ID_MAIN_ABOUT, OnAbout)
    ON_COMMAND(ID_MAIN_UPDATE, OnCheckUpdate)
    ON_MESSAGE(WM_LOGIN_RESULT, OnLoginState)
    ON_MESSAGE(WM_LOGIN_FINISHED, OnAccountLogin)
    ON_MESSAGE(WM_LOGIN_DIALOG_CLOSED, OnLoginDialogClosed)
    ON_MESSAGE(WM_AFTER_LOGIN_SHOWN, OnAfterLoginShown)
    ON_MESSAGE(WM_HALL_NOTICE, OnHallNotice)
    ON_MESSAGE(WM_HALL_BULLETIN, OnHallBulletin)
    ON_MESSAGE(WM_STAGE_UPDATE_REQUEST, OnStageRequest)
    ON_MESSAGE(WM_GAME_UPDATE_REQUEST, OnGameRequest)
    ON_MESSAGE(WM_STAGE_UPDATED, OnStageAnswer)
    ON_MESSAGE(WM_GAME_UPDATED, OnGameAnswer)
    ON_MESSAGE(WM_CLIENT_UPDATED, OnClientAnswer)
    ON_MESSAGE(WM_HALL_DATA_READY, OnHallDataReady)
    ON_MESSAGE(WM_ONLINE_COUNTS_REFRESH, OnOnlineCounts)
    ON_MESSAGE(WM_SPLITTER_MOVED, OnSplitterMoved)
    ON_MESSAGE(WM_USER + 511, OnThemeQuery)
    ON_MESSAGE(WM_USER + 512, OnShowSettings)
    ON_MESSAGE(WM_CLOSE_PENDING_POPUP, OnGameDialogClosed)
    ON_MESSAGE(WM_USER + 520, OnSwitchAccount)
    ON_MESSAGE(kTrayMenuMessage, OnTrayMenu)
    ON_MESSAGE(WM_USER + 524, OnRoomActivity)
    ON_MESSAGE(WM_USER + 525, OnCaptionMenuAtCursor)
END_MESSAGE_MAP()

CMainFrameDlg* GetMainFrame() { return dynamic_cast<CMainFrameDlg*>(AfxGetMainWnd()); }

CMainFrameDlg::CMainFrameDlg(CWnd* parent) : CDialogBase(kTemplate, parent)
{
    SetMainFrameStyle(TRUE);
    // The connector reports a started client updater to this object. Both are members of the same
    // window, so the pointer stays good as long as the connector does.
    m_connector.SetUpdaterStates(&m_updaters);
}

CMainFrameDlg::~CMainFrameDlg()
{
    InstallRoomHost(false);
    m_crossProcess.reset();
    m_pictures.Free();
}

BOOL CMainFrameDlg::CreateFrame() { return Create(IDD_MAIN_FRAME, nullptr); }

void CMainFrameDlg::DoDataExchange(CDataExchange* dx)
{
    CDialogBase::DoDataExchange(dx);
    DDX_Control(dx, IDC_MAIN_BULLETIN, m_bulletin);
    DDX_Control(dx, IDC_MAIN_LINK_1135, m_link1135);
    DDX_Control(dx, IDC_MAIN_SETTINGS_LINK, m_settingsLink);
}

int CMainFrameDlg::OnCreate(LPCREATESTRUCT cs)
{
    if (CDialogBase::OnCreate(cs) == -1)
        return -1;
    SetMenuTipText(u"主菜单");
    // The notice window can be named as soon as the handle exists; the main and bulletin windows
    // follow in OnInitDialog, once the controls are there.
    m_sink.SetNoticeWindow(m_hWnd);
    return 0;
}

BOOL CMainFrameDlg::OnInitDialog()
{
    // This runs the data exchange that ties m_bulletin and the two links to their controls, so it
    // must come before they are used below.
    CDialog::OnInitDialog();
    // The card games' dialog asks before it closes, with or without a room.
    InstallGameServices(true);
    const CString& title = g_GlobalData.FrameName;
    SetWindowText(title);
    SetTitleText(title);
    m_strVersion = GetVersionText();
    m_updaters.ShowUpdateContents = UpdateContentsDue();

    m_bulletin.SetTextFont(&g_SkinManager.NormalFont);
    m_bulletin.ShowWindow(SW_SHOW);
    m_settingsLink.SetText(u"个人设置");
    m_settingsLink.ShowWindow(SW_SHOW);
    m_link1135.ShowWindow(SW_HIDE);

    m_sink.SetMainWindow(m_hWnd);
    m_sink.SetBulletinWindow(m_bulletin.m_hWnd);
    RegisterGlobalHotKey();
    OnLanguageChanged();

    // Other processes (the updater, a second client, the uninstaller) reach
    // this window by its handle or class; what they send is handled here.
    HWND self = m_hWnd;
    // The handler captures only the window handle, not the object, so it never reaches into a
    // CMainFrameDlg that is gone.
    m_crossProcess = std::make_unique<CCrossProcessWindow>(self, kMainWindowClass, [self](UINT m, WPARAM w, LPARAM l) {
        DWORD_PTR result = 0;
        // The sender waits at most 10 seconds for this window; if the send fails, the 0 set above
        // is the answer.
        SendMessageTimeoutW(self, m, w, l, SMTO_BLOCK, kCrossProcessSendMs, &result);
        return static_cast<LRESULT>(result);
    });
    // After the window is reachable: the bridge registers it by its process.
    RegisterWebBridge(m_hWnd);

    CreateUserPanel();
    OnHideRoomWindow();
    InitHallClient();
    // The window takes no input until kTimerEnable fires once and OnTimer enables it again.
    EnableWindow(FALSE);
    StartTimer(kTimerEnable, kEnableMs);
    return TRUE;
}

void CMainFrameDlg::InitHallClient()
{
    m_eventTables.Load();
    // Makes the Carrow object only once and only when a factory is set. Without one the timers
    // below still start, and OnHallTick returns at once.
    if (!m_pCarrow && GetCarrowFactory().create) {
        m_pCarrow = GetCarrowFactory().create();
        if (m_pCarrow) {
            m_pCarrow->Init();
            // Until an account logs in, the user is the guest that Carrow supplies: user id 57
            // puts "(游客57)" behind the frame name in the caption.
            HallUserRecord guest{};
            m_pCarrow->GetUserRecord(&guest);
            g_GlobalData.CurrentUser = guest;
            const CString caption = g_GlobalData.FrameName + CString(FormatText(u"(游客%d)", static_cast<int>(guest.userId)));
            SetWindowText(caption);
            SetTitleText(caption);
            if (m_userInfo.m_hWnd)
                m_userInfo.ShowUser(CString(FormatText(u"游客%d", static_cast<int>(guest.userId))), 1);
            m_pCarrow->SetLoginHost(WideToAnsi(g_GlobalData.LoginUrl.GetString()).c_str());
            m_pCarrow->SetUserId(static_cast<LONG>(g_GlobalData.MachineId), static_cast<LONG>(g_GlobalData.DiskChecksum));
            m_pCarrow->SetClientValue2(g_GlobalData.StageBuilderId);
            m_pCarrow->SetClientValue1(g_GlobalData.GameBuilderId);
            m_pCarrow->SetNoticeInterval(20);
            // The sink is attached last, so notices through it cannot arrive before the host, the
            // ids and the interval are set.
            m_pCarrow->SetNotify(&m_sink);
        }
    }
    StartHallTimers();
}

void CMainFrameDlg::RegisterWebBridge(HWND window)
{
    // The web-page bridge Skelder, when the program folder has it; kept
    // loaded for the life of the process.
    static void* module = nullptr;
    // The library is loaded once for the process. When the file is missing or does not load, the
    // pointer stays null and a later call tries again.
    if (!module) {
        const std::string path = NativeProgramPath(GetAppPath() + u"libSkelder.so");
        if (!FileExists(CString(Utf8ToWide(path))))
            return;
        // With RTLD_NOW a library that has unresolved symbols fails here, not in the middle of a
        // later call.
        module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
        if (!module)
            return;
    }
    // These two entry points are optional: a missing one is skipped and the rest goes on. Without
    // the class object below, no page-control handler is set.
    if (auto registerServer = reinterpret_cast<DllServerFunction>(dlsym(module, "DllRegisterServer")))
        registerServer();
    if (auto setAppWnd = reinterpret_cast<SetAppWndFunction>(dlsym(module, "SetAppWnd")))
        setAppWnd(window);
    // Community pages in the client's browser views reach the bridge's object.
    auto getClassObject = reinterpret_cast<DllGetClassObjectFunction>(dlsym(module, "DllGetClassObject"));
    const skelder::ExeClientClassObject* factory = nullptr;
    if (!getClassObject || getClassObject(skelder::kExeClientClassId, &factory) != S_OK || !factory)
        return;
    // The factory's own Release is the deleter, so the library that made the object also frees it.
    // The handler keeps a copy of the pointer, which holds the object until OnDestroy clears the
    // handler.
    std::shared_ptr<skelder::IExeClient> client(factory->CreateInstance(), factory->Release);
    if (!client)
        return;
    web::SetPageControlHandler([client](const web::PageControlCall& call) {
        // The address of the calling page is checked at every call, and a call from a page that
        // does not pass is dropped.
        if (PageMayDriveClient(CString(call.pageUrl)))
            CallExeClient(*client, call);
    });
}

void CMainFrameDlg::StartLogin()
{
    // Connecting starts before the dialog is built. Without a Carrow object the dialog still
    // opens, but no server is contacted.
    if (m_pCarrow)
        ConnectLoginServer();
    ShowLoginDialog();
    m_startDownload.Start();
    // The rest of the hall once the login dialog is on the screen.
    PostMessage(WM_HALL_PANES_DUE);
}

void CMainFrameDlg::ConnectLoginServer() { m_connector.Connect(m_pCarrow, &m_sink, this); }

void CMainFrameDlg::ShowLoginDialog()
{
    auto* dialog = new CDialogLogin(this);
    // A client installed for another partner offers no guest entry.
    const int install = g_GlobalData.InstallId;
    // An install id of 12 with partner 5 hides the guest entry; an install id of 0, or 12 with
    // partner 12, keeps it.
    dialog->SetGuestHidden(install != 0 && install != g_GlobalData.GetPartnerId());
    if (!dialog->Create(IDD_LOGIN, this)) {
        delete dialog;
        return;
    }
    // Stored only after the window was made. The frame owns the dialog from here on, and
    // DestroyLoginDialog deletes it.
    m_pLoginDlg = dialog;
    SetForegroundWindow();
    dialog->SetUserPanel(m_userInfo.m_hWnd ? &m_userInfo : nullptr);
    if (m_userInfo.m_hWnd)
        m_userInfo.EnableWindow(TRUE);
}

void CMainFrameDlg::DestroyLoginDialog()
{
    if (!m_pLoginDlg)
        return;
    CDialogLogin* dialog = m_pLoginDlg;
    // The member is cleared before the window goes, so a message handled during DestroyWindow
    // finds no dialog and cannot delete it a second time.
    m_pLoginDlg = nullptr;
    if (dialog->GetSafeHwnd())
        dialog->DestroyWindow();
    delete dialog;
}

void CMainFrameDlg::StartTimer(UINT_PTR id, UINT elapse)
{
    SetTimer(id, elapse, nullptr);
}

void CMainFrameDlg::StopTimer(UINT_PTR id) { KillTimer(id); }

void CMainFrameDlg::StartHallTimers()
{
    StartWebCommandTimer(true);
    StartTimer(kTimerTrim, kTrimMs);
    StartTimer(kTimerAdverts, kAdvertsMs);
    m_bHallPagesPending = true;
    StartTimer(kTimerHallStart, kHallStartMs);
}

void CMainFrameDlg::OnTimer(UINT_PTR id)
{
    switch (id) {
    case kTimerLoginRetry:
        // The timer is not stopped here, so connecting is repeated at each interval until
        // something else stops it.
        ConnectLoginServer();
        break;
    case kTimerHallStart:
        // This timer is only a delay: it fires once and hands over to the repeating hall tick.
        StopTimer(kTimerHallStart);
        StartTimer(kTimerHallTick, kHallTickMs);
        break;
    case kTimerHallTick:
        OnHallTick();
        break;
    case kTimerTrim:
        TrimWorkingSet(IsWindowVisible());
        break;
    case kTimerAdverts:
        // A web command that waited for the hall pages runs first, then the adverts load.
        StopTimer(id);
        m_bHallPagesPending = false;
        DispatchPendingWebCommand();
        OpenHallAdverts();
        break;
    case kTimerWebCommand:
        // The flag and the timer are cleared before the dispatch, so a command that starts the
        // timer again does not have it stopped by this case.
        m_bWebCommandTimer = false;
        StopTimer(id);
        DispatchPendingWebCommand();
        break;
    case kTimerTrayClick:
        StopTimer(kTimerTrayClick);
        OnShowCommand();
        break;
    case kTimerEnable:
        StopTimer(kTimerEnable);
        EnableWindow(TRUE);
        break;
    default:
        break;
    }
    CDialogBase::OnTimer(id);
}

void CMainFrameDlg::OnHallTick()
{
    if (!m_pCarrow)
        return;
    m_pCarrow->OnTimer(1000);
    // Ticks without a new reading end here, so the room header and the strip are refreshed only
    // when there is a new value to show.
    if (!m_latency.Sample(*m_pCarrow))
        return;
    if (GetRoomWindow() && GetRoomWindow()->GetSafeHwnd())
        GetRoomWindow()->SetHeaderNetState(m_latency.LastRoundTrip(), g_GlobalData.GetNetworkArea());
    CRect strip = LatencyStripRect();
    InvalidateRect(&strip, FALSE);
}

void CMainFrameDlg::RegisterGlobalHotKey()
{
    // The old registration goes first, because the same id is used again when the setting changes.
    // At the first call there is none to remove, and the failure has no effect.
    UnregisterHotKey(m_hWnd, ID_MAIN_HOTKEY);
    const HotKeyCombination key = HotKeyFromSetting(g_GlobalData.HotkeyValue, g_GlobalData.DefaultHotkey);
    RegisterHotKey(m_hWnd, ID_MAIN_HOTKEY, key.modifiers, key.virtualKey);
}

LRESULT CMainFrameDlg::OnHotKey(WPARAM id, LPARAM)
{
    if (static_cast<int>(id) != ID_MAIN_HOTKEY)
        return 0;
    OnShowCommand();
    // Tested after the toggle above: a window that has just appeared hides the tray icon, and one
    // that has just gone brings the icon back.
    if (IsWindowVisible())
        m_trayIcon.HideIcon();
    else if (m_trayIcon.m_bHidden)
        m_trayIcon.ShowIcon();
    return 0;
}

LRESULT CMainFrameDlg::OnTrayNotify(WPARAM, LPARAM mouse)
{
    // A left click acts only when the timer fires. A second click within the delay restarts the
    // same timer, so a double click toggles the window once, not twice. The right-click menu is
    // posted, so it opens after this handler has returned.
    if (mouse == WM_LBUTTONUP)
        StartTimer(kTimerTrayClick, kTrayClickMs);
    else if (mouse == WM_RBUTTONUP)
        PostMessage(kTrayMenuMessage, 0, 0);
    return 0;
}

LRESULT CMainFrameDlg::OnTrayMenu(WPARAM, LPARAM)
{
    m_trayIcon.ShowTrayMenu();
    return 0;
}

void CMainFrameDlg::OnCaptionMenu(int x, int y) { m_trayIcon.ShowMainMenu(POINT{x, y}); }

LRESULT CMainFrameDlg::OnCaptionMenuAtCursor(WPARAM, LPARAM)
{
    POINT at{};
    GetCursorPos(&at);
    OnCaptionMenu(at.x, at.y);
    return 0;
}

void CMainFrameDlg::OnShowCommand()
{
    CPlayerDlg* roomWindow = GetRoomWindow();
    const bool room = roomWindow && roomWindow->GetSafeHwnd();
    // The hot key, the tray click and the menu command share this toggle. Hiding takes the room
    // window along, so that it does not stay on the screen alone.
    if (IsWindowVisible()) {
        if (room) {
            roomWindow->ShowWindow(SW_MINIMIZE);
            roomWindow->ShowWindow(SW_HIDE);
        }
        // The window is minimised before it is hidden, so the showing branch below finds it iconic
        // and restores it.
        if (!IsIconic())
            ShowWindow(SW_MINIMIZE);
        ShowWindow(SW_HIDE);
        return;
    }
    ShowWindow(SW_SHOW);
    if (IsIconic())
        ShowWindow(SW_RESTORE);
    if (m_bRoomShown && room) {
        roomWindow->ShowWindow(SW_SHOW);
        roomWindow->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        m_cardGames.BringToTop();
    }
    // With a room the room window is the one in front; the hall waits minimised.
    if (room) {
        // Maximising the room is sent and done at once, while minimising the hall is posted and
        // waits for the message loop. The room window is therefore already up when the hall goes
        // down.
        roomWindow->SendMessage(WM_SYSCOMMAND, SC_MAXIMIZE, 0);
        PostMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0);
    } else {
        SetForegroundWindow();
    }
    ++m_nShowCount;
}

// A window already on the screen keeps its size; a hidden one appears maximised.
void CMainFrameDlg::ShowFrame() { ShowWindow(IsWindowVisible() ? SW_SHOW : SW_SHOWMAXIMIZED); }

BOOL CMainFrameDlg::PreTranslateMessage(MSG* msg)
{
    // Swallowed, because a dialog takes Enter as its default button, which could close the main
    // window.
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN)
        return TRUE;
    // Escape would cancel the dialog in the same way. A child window still gets the key, sent to
    // it directly; the main window's own is dropped.
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) {
        if (msg->hwnd != m_hWnd)
            ::SendMessageW(msg->hwnd, WM_KEYDOWN, VK_ESCAPE, msg->lParam);
        return TRUE;
    }
    m_latency.Relay(msg, m_hWnd);
    return CDialogBase::PreTranslateMessage(msg);
}

LRESULT CMainFrameDlg::OnQueryEndSession(WPARAM, LPARAM)
{
    // Sent, not posted, so OnMainQuit has stored the window state before the system gets its
    // answer.
    SendMessage(WM_COMMAND, ID_MAIN_QUIT, 0);
    return TRUE;
}

void CMainFrameDlg::OnMainQuit()
{
    DestroyLoginDialog();
    g_GlobalData.Maxsize = IsZoomed() ? 1 : 0;
    // The rectangle is stored only in the normal state, since that of a minimised or maximised
    // window is not the size to come back to. In the other states the earlier FrameRect stays.
    if (!IsIconic() && !IsZoomed()) {
        CRect rect;
        GetWindowRect(&rect);
        g_GlobalData.FrameRect = rect;
    }
    RestoreMixerStartState(g_GlobalData.MixerAtStart, GetSystemMixerDevices());
    PostQuitMessage(0);
}

void CMainFrameDlg::OnDestroy()
{
    // The room is reset and closed first, while the timers, the sink's windows and the Carrow
    // object are all still there.
    if (GetRoomWindow()) {
        GetRoomWindow()->ResetRoom(0);
        m_rooms.CloseRoomWindow();
    }
    for (UINT_PTR id : {kTimerEnable, kTimerAdverts, kTimerTrim, kTimerHallStart, kTimerHallTick, kTimerWebCommand,
                        kTimerTrayClick, kTimerLoginRetry})
        StopTimer(id);
    UnregisterHotKey(m_hWnd, ID_MAIN_HOTKEY);
    // Clearing the handler also lets go of the bridge object it holds, and pages can no longer
    // call into the client.
    web::SetPageControlHandler(nullptr);
    CHtmlExternal::s_findUserPanel = nullptr;
    // The sink gives up its window handles before Uninit, so nothing that Carrow reports while it
    // shuts down is aimed at this closing window.
    m_sink.SetMainWindow(nullptr);
    m_sink.SetBulletinWindow(nullptr);
    m_sink.SetNoticeWindow(nullptr);
    if (m_pCarrow) {
        m_pCarrow->Uninit();
        // The object goes back to the factory that made it, after Uninit. The null pointer then
        // makes OnHallTick and a second pass here do nothing.
        if (GetCarrowFactory().release)
            GetCarrowFactory().release(m_pCarrow);
        m_pCarrow = nullptr;
    }
    DestroyLoginDialog();
    OnGameDialogClosed(0, 0);
    m_userChanged = {};
    m_balanceChanged = {};
    m_startDownload.Stop();
    CDialogBase::OnDestroy();
    m_trayIcon.RemoveIcon();
    m_pictures.Free();
    EmptyTempFolder();
}

void CMainFrameDlg::EmptyTempFolder()
{
    const CString& temp = g_GlobalData.TempPath;
    if (temp.IsEmpty())
        return;
    // The setting may name any folder: only one inside the program folder
    // is emptied, never the user's own files elsewhere.
    std::string folder = NativePath(temp);
    // The closing slash makes the tests below work on whole folder names; a path that ends in ".."
    // becomes one that contains "/../".
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    const auto inside = [&folder](const std::string& program) {
        // The folder must be longer than the one it is compared with and start with it:
        // "/opt/hall/tmp/" is inside "/opt/hall/", but "/opt/hall/" itself is not.
        return folder.size() > program.size() && folder.compare(0, program.size(), program) == 0;
    };
    // A path such as "/opt/hall/../docs/" passes the comparison of beginnings but leads outside,
    // so any path with "/../" is refused. The user layer folder is accepted as well as the program
    // folder.
    if (!(inside(NativePath(GetAppPath())) || inside(UserLayerFolder())) || folder.find("/../") != std::string::npos)
        return;
    for (const CString& name : ListDirectory(temp)) {
        const CString path = temp + u"/" + name;
        if (FileExists(path))
            DeleteFilePath(path);
    }
}

void CMainFrameDlg::OnPaintBackground(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    // The panes' row of the head band (user panel, tool buttons, tabs) keeps
    // the band; the body below it takes the dialog colour.
    const int top = GetTitleBarHeight();
    dc->FillSolidRect(GetLeftBorder(), top, client.Width() - GetLeftBorder() - GetRightBorder(),
                      client.Height() - top - GetBottomBorder(), g_SkinManager.DialogColor);
    CDCSaver saved(dc);
    dc->SelectObject(&g_SkinManager.NormalFont);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(kVersionText);
    dc->TextOut(12, client.bottom - GetBottomBorder() + 7, CString(u"当前版本：") + m_strVersion);
    if (HBITMAP netRate = m_pictures.NetRate()) {
        const CRect strip = LatencyStripRect();
        // The cell follows the last sampled round trip, not a fresh one, so painting never asks
        // Carrow for anything.
        const int frame = LatencyFrame(static_cast<int>(m_latency.LastRoundTrip()), m_nAreaInUse);
        DrawTransparentCell(dc, strip.left, strip.top, strip.right, strip.bottom, netRate, kLatencyFrames, frame,
                            nullptr, kSkinKey);
    }
    if (HBITMAP left = m_pictures.LeftFlower())
        DrawTransparentCell(dc, 6, 0, 0, 0, left, 1, 0, nullptr, kSkinKey);
    BITMAP bm{};
    // The width is needed to place the picture 10 from the right edge: in a client area 1021 wide,
    // one of 200 starts at 811. If its size cannot be read, it is not drawn.
    if (HBITMAP right = m_pictures.RightFlower(); right && GetObjectW(right, sizeof(bm), &bm))
        DrawTransparentCell(dc, client.right - 10 - bm.bmWidth, 0, 0, 0, right, 1, 0, nullptr, kSkinKey);
}

void CMainFrameDlg::OnFrameResized() {}

CRect CMainFrameDlg::LatencyStripRect() const
{
    BITMAP bm{};
    // Without the picture there is no strip. The empty rectangle tells the hover and click code
    // that no point is on it.
    if (!m_pictures.NetRate() || !GetObjectW(m_pictures.NetRate(), sizeof(bm), &bm))
        return {};
    CRect client;
    ::GetClientRect(m_hWnd, &client);
    const int width = bm.bmWidth / kLatencyFrames;
    // Centred in the bottom border and then 2 lower: with a client height of 736, a border of 30
    // and a picture 16 high, the top is 736 - 30 + 7 + 2 = 715.
    const int top = client.bottom - GetBottomBorder() + (GetBottomBorder() - bm.bmHeight) / 2 + 2;
    return CRect(client.right - 48 - width, top, client.right - 48, top + bm.bmHeight);
}

void CMainFrameDlg::OnMouseMove(UINT flags, CPoint point)
{
    // The rectangle is worked out anew at each move, so the tooltip follows the strip after the
    // window changes size.
    m_latency.Hover(*this, LatencyStripRect(), point, m_nAreaInUse);
    CDialogBase::OnMouseMove(flags, point);
}

void CMainFrameDlg::OnLButtonUp(UINT flags, CPoint point)
{
    const CRect strip = LatencyStripRect();
    // A click on the strip opens the settings through OnShowSettings. The message is posted, so
    // the base class finishes with the button first.
    if (!strip.IsRectEmpty() && strip.PtInRect(point))
        PostMessage(WM_USER + 512, 3, 0);
    CDialogBase::OnLButtonUp(flags, point);
}
