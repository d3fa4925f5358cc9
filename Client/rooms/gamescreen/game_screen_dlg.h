// The game-screen room window: the big-screen room turned into a room that
// plays web games. One host seat (its video bar with the game button) in
// front of the game banner, the game tabs under the caption bar, game pages
// that cover the room; while a game page shows, the room's panels hide and
// the host's video moves into the floating popup over the game, and back
// when the room tab returns. Its chat lines go to its two chat bars.
#pragma once

#include "big_screen_dlg.h"
#include "big_screen_mic_events.h"
#include "fans_bar.h"
#include "game_screen_layout.h"
#include "game_screen_mic_link.h"
#include "game_screen_room.h"
#include "game_screen_view.h"
#include "new_room_header.h"
#include "chat_bar_routed_room.h"
#include "splitter_bar.h"
#include "wnd_game_av_bar.h"
#include "wnd_maixu_bar.h"
#include "wnd_pop_game_av_bar.h"
#include "wnd_sscreen_manager_bar.h"
#include "wnd_tab_ctrl.h"

#include <memory>

class CGameScreenDlg : public CChatBarRoutedRoom<CBigScreenDlg>, public IGameScreenRoom, public IGameTabOwner, private IGameScreenPopup {
public:
    static constexpr UINT kTabCtrlId = 12345, kBarId = 0xFFFF;
    static constexpr UINT_PTR kMoveVideoTimer = 1006, kRestartVideoTimer = 1007;
    static constexpr UINT kVideoDelayMs = 100;

    CGameScreenDlg();
    ~CGameScreenDlg() override;

    // The room's game (0: every game, named "所有游戏"); its tab is added and shown.
    void SetCurrentGame(LONG gameId, const CString& name);
    LONG GetCurrentGameId() const { return m_gameId; }
    const CString& GetCurrentGameName() const { return m_gameName; }
    void SwitchGameTab(int which) override;
    void SetViewMode(int mode) override;
    int GetViewMode() const { return m_view.Mode(); }
    void SetFullScreen(bool on) override;
    int IsFullScreen() const { return m_fullScreen.IsOn() ? 1 : 0; }
    void ShowRoomPanels(bool show) override;
    void ShowPopupVideo(bool show) override;
    void PlaceGamePage(CWnd* page) override;
    bool RoomPanelsHidden() const { return m_panelsHidden; }
    // The host video to host bar 1 (the room tab) or to the popup (a game page).
    void MoveHostVideo(bool toHostBar);

    void OnUserEntered(const RoomUserRecord& record, int mark, int isNew) override;
    void OnUserLeft(WPARAM a, LONG userId) override;
    void OnHostMicEvent(const MicRequestRecord& record, int flag) override;
    int CreateChatView() override { return 0; }
    LONG GetMicUserId(int seat) const override;
    void OnSkinChanged() override;
    void SetMicQueueCollapsed(int folded) override;
    void OnFansMicLeft(WPARAM seat, LPARAM target) override;
    int GetPopupAreaTop() override { return kGameScreenVideoHeight + 30; }
    void OnRoomTitleChanged() override;

    CWndGameAvBar* GetGameHostBar() const;
    CWndHostAVBar* GetHostAVBar(int seat) const override;
    CWndPopGameAvBar* GetPopupVideo() const;
    CWndTabCtrl* GetTabCtrl() const;
    // The big-screen room's side bars under the names the top-screen room
    // gives its own.
    CWndNewMaixuBar* MicListBar() { return GetMicListBar(); }
    CWndNewSScreenManangerBar* ManagerBar() { return GetManagerBar(); }
    CWndNewFansBar* FansBar() { return GetFansBar(); }
    const CBigScreenMicEvents& GameMicEvents() const { return m_micEvents; }
    const CBigScreenMicEvents& MicEvents() const override { return m_micEvents; }
    BigScreenMicMenuState MicMenuState() const override;
    GameScreenLayout CurrentLayout();
    int IsBannerHovered() const { return m_bannerHover; }
    void DrawFrame(CDC* dc, int left, int top, int right, int bottom) override;

protected:
    // The big-screen room's steps on this room's own children.
    void PlaceChildren() override;
    void ClearChatLines() override;
    void ClearHostVideos() override;
    // The chat line takes the viewer again and the mic button's toggle is cleared.
    void AfterRoomEntered() override;
    CBigScreenMicEvents& MicMachine() override { return m_micEvents; }
    void AddPackageBanner(const PackageGift& banner) override { m_upperChat.AddPackageGiftLine(banner); }
    BOOL OnInitDialog() override;
    void OnPaintBackground(CDC* dc) override;
    afx_msg LRESULT OnGameTabCommand(WPARAM, LPARAM key);
    afx_msg LRESULT OnRoomChatSettings(WPARAM, LPARAM);
    afx_msg LRESULT OnWebPageClick(WPARAM, LPARAM);
    afx_msg LRESULT OnGameScreenStart(WPARAM, LPARAM);
    afx_msg LRESULT OnSplitterMoved(WPARAM id, LPARAM notify);
    afx_msg LRESULT OnLinkClicked(WPARAM, LPARAM) { return 0; }
    afx_msg void OnBannerMouseMove(UINT flags, CPoint point);
    afx_msg LRESULT OnBannerMouseLeave(WPARAM, LPARAM);
    afx_msg void OnBannerClick(UINT flags, CPoint point);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnMove(int x, int y);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    friend class CGameScreenMicLink;

    void CreateChildren();
    void LoadBanners();
    void PlacePopupVideo(POINT client);
    void ApplyViewModeConfig(int mode) override;
    void SetBannerHover(bool hover);

    // The popup as the view model sees it.
    bool HasWindow() const override { return GetPopupVideo() != nullptr; }
    LONG UserId() const override;
    CString UserName() const override;
    void SetPendingUser(LONG userId, const CString& name, int mode) override;
    void SetAudioEnabled(bool on) override;
    void PlaceAtOwnTopLeft(int mode) override;
    bool IsViewer(LONG userId) const override;
    void StartRestartTimer() override;
    void KillRestartTimer() override;

    CGameScreenFullScreen m_fullScreen;
    CGameScreenViewMode m_view{*this};
    int m_bannerHover = 0, m_bTracking = 0;
    LONG m_gameId = 0;
    CString m_gameName = u"所有游戏";
    HBITMAP m_hBanner = nullptr, m_hBannerHover = nullptr;
    bool m_panelsHidden = false;
    BigScreenPaneState m_panes;

    std::unique_ptr<CWndGameAvBar> m_hostBar;
    std::unique_ptr<CWndPopGameAvBar> m_popup;
    CSplitterBar m_splitter;
    CWndTabCtrl m_tabCtrl;
    CRoomUserBarLink m_gameUserBarLink{*this};
    CGameScreenMicLink m_micLink{*this};
    CBigScreenMicEvents m_micEvents{m_micLink};
};
