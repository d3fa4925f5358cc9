// The one top-level window of the client: hidden until an account has
// logged in, it owns Carrow with its sink and login connector, the tray icon,
// the hall timers and the global hot key, opens the login dialog at start,
// starts the updater when asked, and ends the program by its quit command.
// Its parts (room entry, hall lists, card games, pictures) stand beside it.
#pragma once

#include "adv_static.h"
#include "card_game_window.h"
#include "carrow_sink.h"
#include "change_notice.h"
#include "hall_relays.h"
#include "hall_splitter_rule.h"
#include "html_ctrl.h"
#include "client_main_frame.h"
#include "cross_process_window.h"
#include "dialog_color.h"
#include "dialog_base.h"
#include "frame_pictures.h"
#include "event_tables.h"
#include "hall_list_downloads.h"
#include "hall_pane_link.h"
#include "latency_strip.h"
#include "login_connector.h"
#include "login_requesters.h"
#include "room_entry.h"
#include "main_frame_ids.h"
#include "main_frame_rules.h"
#include "main_tray_host.h"
#include "splitter_bar.h"
#include "start_download.h"
#include "state_bar.h"
#include "tray_tip_wnd.h"
#include "updater_launches.h"
#include "wnd_hall_view.h"
#include "wnd_left_view.h"
#include "wnd_phone_dwn_bar.h"
#include "wnd_user_info.h"
#include "zw_dfl_btn.h"
#include "zw_tray_icon.h"

#include <functional>
#include <memory>

class CDialogLogin;
class CPlayerDlg;

class CMainFrameDlg : public CDialogBase,
                      public IMainTrayHost,
                      public IClientMainFrame,
                      public ISkinReloadHost {
    DECLARE_DYNAMIC(CMainFrameDlg)
public:
    static const DialogResource kTemplate;

    explicit CMainFrameDlg(CWnd* parent = nullptr);
    ~CMainFrameDlg() override;

    CWnd* FrameWindow() override { return this; }
    BOOL CreateFrame() override;
    void StartLogin() override;
    void IncrementStartCount() override { ++m_nShowCount; }
    CZWTrayIcon* GetTrayIcon() override { return &m_trayIcon; }
    CTrayTipWnd* GetTrayTip() override { return &m_trayTip; }

    void InitHallClient();
    void ConnectLoginServer();
    void ShowLoginDialog();
    bool IsStartDownloadDone() const { return m_startDownload.IsDone(); }
    void StartHallTimers();
    void RegisterGlobalHotKey();
    void RegisterWebBridge(HWND window);
    void DestroyLoginDialog();
    CCarrow* GetHallClient() const { return m_pCarrow; }
    // Nonzero when the request went to Carrow; the result reaches the requester.
    int LoginByName(const CString& name, const CString& password, CWnd* requester);
    int LoginById(LONG id, const CString& password, CWnd* requester);
    // 1: the account logged in; 2: guest entry; others only close a hidden frame.
    void ShowAfterLogin(int kind = 1);
    // A chosen network area that differs from the one in use becomes it,
    // and Carrow fetches the room list again for it.
    void ApplyNetworkArea();
    int GetAreaInUse() const { return m_nAreaInUse; }
    // Shows the frame: SW_SHOW when it is visible already, maximised when hidden.
    void ShowFrame();

    CUpdaterStates& GetUpdaterStates() { return m_updaters; }
    CLoginConnector& GetConnector() { return m_connector; }
    CDialogLogin* GetLoginDialog() const { return m_pLoginDlg; }
    LONG GetLastRoundTrip() const { return m_latency.LastRoundTrip(); }
    // Where netrate.bmp's frame stands: the right of the bottom band.
    CRect LatencyStripRect() const;
    const CToolTipCtrl& GetLatencyTip() const { return m_latency.Tip(); }

    // Web commands: the sign-in reply fills the current user.
    bool OnThirdLoginReply(const CString& json);

    // The rooms: the room entry owns the open room window.
    CRoomEntry& Rooms() { return m_rooms; }
    CPlayerDlg* GetRoomWindow() const { return m_rooms.Window(); }
    void EnterRoomById(DWORD roomId) { m_rooms.EnterById(roomId); }
    static void SetRoomRandomSource(std::function<unsigned()> random);
    // The room windows reach the main window through it from their first one on.
    void InstallRoomHost(bool install);
    // What the games ask of the main window (main_frame_games.cpp).
    void InstallGameServices(bool install);
    // The hall tab (1233): the room window hides behind the hall.
    void OnHideRoomWindow();
    // The room tab (1232): the room window is the one shown.
    void ShowRoomTab();
    bool IsRoomShown() const { return m_bRoomShown; }
    // Shown and not minimised, the user panel refreshed.
    void RestoreWindow();
    // The room tab (1232) goes.
    void HideRoomButton();
    // The start login dialog or the user panel's has a window.
    bool IsLoginDialogOpen() const;
    // After a theme change: the frame's pictures again, every window repainted.
    void ReloadSkin() override;
    const CEventTables& EventTables() const { return m_eventTables; }
    // The hall: its panes, pages and the room window's relays.
    void OnTreeItemAction(HTREEITEM item, DWORD_PTR data, const CString& text);
    CCardGameWindow& CardGames() { return m_cardGames; }
    void ShowHallPage(CWndBase* target, const CString& title, const CString& link, int value1, int value2);
    void MoveSplitter(BOOL force, int delta);
    void SetTitleButtonText(const CString& text);
    // The open room window as the relays see it (null: none); a window that
    // goes clears only itself.
    void SetRoomRelayTarget(IRoomRelayTarget* room, bool open = true);
    IRoomRelayTarget* GetRoomRelayTarget() const { return m_pRoomRelay; }
    CWndUserInfo m_userInfo;
    CWndHallView m_hallView;
    CWndLeftView m_leftView;
    CWndPhoneDwnBar m_phoneBar;
    // The advert pane on the Ad2 link: it stands where the hall view is and
    // shows while another pane is the hall's page.
    CHtmlCtrl m_adPane;
    CSplitterBar m_splitter;
    CZWDflBtn m_titleTab, m_helpTab;
    // The hall and room tabs (1233, 1232): made hidden; their commands run.
    CZWDflBtn m_hallTab, m_roomTab;
    CSkinButtonEx m_toolButtons[6];
    // The advert strip at the top of the window, on the Ad3 link.
    CHtmlCtrl m_banner;

protected:
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnPaintBackground(CDC* dc) override;
    void OnFrameResized() override;

    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg LRESULT OnHallDataReady(WPARAM count, LPARAM block);
    afx_msg LRESULT OnOnlineCounts(WPARAM, LPARAM);
    afx_msg LRESULT OnSplitterMoved(WPARAM, LPARAM notify);
    afx_msg LRESULT OnThemeQuery(WPARAM which, LPARAM);
    // wParam: the list position of the page shown first.
    afx_msg LRESULT OnShowSettings(WPARAM page, LPARAM front);
    afx_msg LRESULT OnLinkClicked(WPARAM link, LPARAM);
    afx_msg LRESULT OnGameDialogClosed(WPARAM, LPARAM);
    afx_msg LRESULT OnSwitchAccount(WPARAM, LPARAM);
    afx_msg LRESULT OnTrayMenu(WPARAM, LPARAM);
    afx_msg LRESULT OnCaptionMenuAtCursor(WPARAM, LPARAM);
    afx_msg LRESULT OnRoomActivity(WPARAM, LPARAM);
    // The menu button of the caption: the tray's main menu.
    void OnCaptionMenu(int x, int y) override;

    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnDestroy();
    afx_msg void OnSysCommand(UINT id, LPARAM lParam);
    afx_msg BOOL OnCopyData(CWnd* from, COPYDATASTRUCT* data);
    afx_msg LRESULT OnWebCommand(WPARAM code, LPARAM);
    afx_msg LRESULT OnExternalEnterRoom(WPARAM roomId, LPARAM);
    afx_msg LRESULT OnRoomHeaderMenu(WPARAM, LPARAM);
    afx_msg LRESULT OnEnterRoomIdMsg(WPARAM roomId, LPARAM);
    afx_msg LRESULT OnRoomWindowClosed(WPARAM, LPARAM);
    afx_msg LRESULT OnHallTextNotice(WPARAM kind, LPARAM text);
    afx_msg LRESULT OnHallTextNotice2(WPARAM, LPARAM text);
    afx_msg LRESULT OnProgramUrl(WPARAM, LPARAM record);
    afx_msg LRESULT OnPropIdList(WPARAM count, LPARAM records);
    afx_msg LRESULT OnRoomSessionUpdate(WPARAM, LPARAM record);
    afx_msg LRESULT OnShowRoomTab(WPARAM, LPARAM);
    afx_msg LRESULT OnRoomAfterLogin(WPARAM, LPARAM);
    afx_msg LRESULT OnHallPanesDue(WPARAM, LPARAM)
    {
        EnsureHallPanes();
        return 0;
    }
    afx_msg LRESULT OnEventUserList(WPARAM count, LPARAM records);
    afx_msg LRESULT OnEventPicturesDone(WPARAM, LPARAM);
    afx_msg LRESULT OnEventPicturesFailed(WPARAM, LPARAM);
    afx_msg LRESULT OnPackageList(WPARAM count, LPARAM records);
    afx_msg LRESULT OnPackagePicturesDone(WPARAM, LPARAM);
    afx_msg LRESULT OnActivityInfo(WPARAM, LPARAM record);
    afx_msg LRESULT OnActivityDone(WPARAM, LPARAM);
    afx_msg LRESULT OnPackagePicturesFailed(WPARAM, LPARAM);
    afx_msg LRESULT OnActivityFailed(WPARAM, LPARAM);
    afx_msg LRESULT OnQueryEndSession(WPARAM, LPARAM);
    afx_msg LRESULT OnHotKey(WPARAM id, LPARAM);
    afx_msg LRESULT OnTrayNotify(WPARAM, LPARAM mouse);
    afx_msg void OnMainQuit();
    afx_msg void OnShowCommand();
    afx_msg void OnAbout();
    afx_msg void OnCheckUpdate();
    afx_msg LRESULT OnLoginState(WPARAM result, LPARAM);
    afx_msg LRESULT OnAccountLogin(WPARAM result, LPARAM);
    afx_msg LRESULT OnLoginDialogClosed(WPARAM, LPARAM);
    afx_msg LRESULT OnAfterLoginShown(WPARAM, LPARAM);
    afx_msg LRESULT OnHallNotice(WPARAM sequence, LPARAM popUp);
    afx_msg LRESULT OnHallBulletin(WPARAM kind, LPARAM);
    afx_msg LRESULT OnStageRequest(WPARAM build, LPARAM);
    afx_msg LRESULT OnGameRequest(WPARAM build, LPARAM);
    afx_msg LRESULT OnStageAnswer(WPARAM, LPARAM installed);
    afx_msg LRESULT OnGameAnswer(WPARAM, LPARAM installed);
    afx_msg LRESULT OnClientAnswer(WPARAM, LPARAM installed);
    DECLARE_MESSAGE_MAP()

private:
    void StartTimer(UINT_PTR id, UINT elapse);
    void StopTimer(UINT_PTR id);
    void OnHallTick();
    void Launch(UpdaterKind kind);
    void AddTrayIcon();
    void OpenStreamsOnce();
    void EmptyTempFolder();
    void DispatchPendingWebCommand();
    // Timer 120 for a command younger than 20 s (at start-up only 12004).
    void StartWebCommandTimer(bool atStartup);
    void RunUserCommand(const CString& text);
    void RefreshRoomBalance();
    // The user panel, which the login dialog shows in, is made with the
    // window; the rest of the hall once the login dialog is up, or before
    // the first message the hall answers, whichever comes first.
    void CreateUserPanel();
    void CreateHallPanes();
    void EnsureHallPanes();
    static bool NeedsHallPanes(UINT message, WPARAM wParam);
    bool OnHallCommand(UINT id);
    void LayoutHall();
    void OpenHallAdverts();
    void RefreshBanner();
    void RefreshAdPane();
    void LayoutCaptionLine(int toolsLeft);
    void LayoutBanner();
    void OnHallAccountLogin();
    void ShowRoomWindow(int show);
    void ReconnectRoomOrShowHall();
    CRect HallBody() const;
    RelayViewer Viewer() const;

    CCarrowSink m_sink;
    CLoginRequesters m_loginRequesters;
    CCarrow* m_pCarrow = nullptr;
    // The room, not the hall, is the one shown: a close then closes the room.
    bool m_bRoomShown = false;
    CZWTrayIcon m_trayIcon;
    CTrayTipWnd m_trayTip;
    CLoginConnector m_connector;
    CDialogLogin* m_pLoginDlg = nullptr;
    CString m_strVersion;
    CStartDownload m_startDownload;
    CAdvStatic m_bulletin;
    CStateBar m_link1135, m_settingsLink;
    UINT_PTR m_timers[11] = {};
    bool m_bWebCommandTimer = false;
    CRoomEntry m_rooms{*this};
    CEventTables m_eventTables;
    CHallListDownloads m_listDownloads{*this};
    bool m_bHallPagesPending = false; // timer 8 has not fired yet
    bool m_bHallPanesDue = false;     // the user panel is made, the rest not yet
    CLatencyStrip m_latency;
    int m_nShowCount = 0;
    int m_nAreaInUse = 0;
    int m_bStreamsOpened = 0;
    int m_bTrayIconAdded = 0;
    CUpdaterStates m_updaters;
    CFramePictures m_pictures;
    // The caption band under the tool buttons (a share of the skin's).
    CBitmap m_captionBand;
    HallSplitter m_split;
    CCardGameWindow m_cardGames{*this};
    CHallPaneLink m_paneLink{*this};
    CWnd* m_pSettingsDlg = nullptr; // while it runs
    IRoomRelayTarget* m_pRoomRelay = nullptr;
    int m_bHallListReceived = 0;
    CChangeNotice<>::Subscription m_userChanged, m_balanceChanged;
    // Last: it goes first, after the window, so a send in flight finds the
    // window gone and returns.
    std::unique_ptr<CCrossProcessWindow> m_crossProcess;
};

CMainFrameDlg* GetMainFrame();
