// The big-screen room window: the new caption bar across the top, the
// host's large screen in the middle with its status strip and the golden-egg
// and treasure buttons, two chat panes under it, the user bar, private-mic
// list and mic manager bar on the left, the fans, gift and horn bars on the
// right. Its children are placed by the big-screen layout functions; one
// that could not be made (or a game-screen room's tab strip the big-screen
// room has none of) stays null and is skipped.
#pragma once

#include "big_screen_av_bar.h"
#include "caption_bar_room.h"
#include "room_bars.h"
#include "big_screen_chat_routes.h"
#include "big_screen_gift_lines.h"
#include "tip_line_builder.h"
#include "effect_wnd.h"
#include "big_screen_layout.h"
#include "big_screen_mic_events.h"
#include "big_screen_mic_link.h"
#include "big_screen_mic_menu.h"
#include "big_screen_status.h"
#include "mic_prompt_table.h"
#include "fans_bar.h"
#include "flash_host_wnd.h"
#include "free_gift_rules.h"
#include "new_room_header.h"
#include "png_picture.h"
#include "player_dlg.h"
#include "room_staff_present.h"
#include "skin_picture.h"
#include "star_grab_dialogs.h"
#include "room_chat_host.h"
#include "room_user_bar_link.h"
#include "wnd_maixu_bar.h"
#include "wnd_popup_av_bar.h"
#include "wnd_sscreen_manager_bar.h"
#include "wnd_tab_ctrl.h"
#include "zw_gloden_egg_btn.h"
#include "zw_static.h"
#include "zw_treasure_btn.h"

#include <array>
#include <ctime>
#include <utility>
#include <memory>
#include <random>
#include <string>
#include <vector>

class CBigScreenDlg : public CCaptionBarRoom<CPlayerDlg>, protected IRoomVisitLayout {
public:
    static constexpr UINT kChatViewId = 1237, kUserBarId = 1276, kHornBarId = 1278, kGiftBarId = 1277,
                          kBarId = 0xFFFF, kEggButtonId = 50011, kTreasureButtonId = 50012, kOnAirClockId = 50013;

    CBigScreenDlg();
    ~CBigScreenDlg() override;

    void ResetRoom(int full) override;
    void OnUserEntered(const RoomUserRecord& record, int mark, int isNew) override;
    void OnUserLeft(WPARAM a, LONG userId) override;
    void OnHostMicEvent(const MicRequestRecord& record, int flag) override;
    // A consent request: the "上麦提示" prompt, modal; a withdrawn request or
    // the user's leaving closes it.
    void AskMicConsent(LONG requesterId) override { ShowMicPrompt(requesterId); }
    void ShowMicPrompt(LONG userId);
    void CloseMicPrompts(LONG userId);
    const CMicPromptTable& MicPrompts() const { return m_prompts; }
    // The children placed unless the window is minimised.
    BOOL RecalcLayout(int a, int b) override;
    virtual int CreateChatView();
    LONG GetMicUserId(int seat) const override;
    void SetCountdown(LONG remaining) override;
    // A fans mic's watch link or menu item: seat 2 or 3 opens its popup on
    // the user (target: his record), others close the popup showing him.
    void OnFansMicLeft(WPARAM seat, LPARAM target) override;
    static constexpr const char16_t* kAVConfigFile = u"Sorvane\\AVModule-1.xml";
    // With one screen or none the lower pane says the second is not set up.
    void CheckDualScreen(CWnd* wnd);
    void OnSkinChanged() override;
    void OnEnterRoomResult(LONG code, LONG roomId) override;
    void SetTreasureBoxCount(LONG count) override;
    // The room's treasure pool on the nine-digit counter.
    void SetTreasurePool(LONG value) override;
    // A gift line (kind 260): the gift show, the caption bar's recent-gift
    // ticker (not in KTV rooms) and one broadcast per gift, however often
    // it comes; flag 0 for the echo of one sent here.
    void AddGiftLine(const BYTE* data, size_t size, LPARAM flag) override;
    // A package gift: its banner line and, but for the free gift, the texts.
    void OnPackageGift(const PackageResult& result, int own) override;
    // A gift line or horn the connection refused answers 0 and shows nothing.
    int SendRoomData(const void* data, LONG length, LONG type) override;
    // The free gifts held, on the free-stage movie's badge.
    void SetSpecialPackageLeft(LONG count) override;
    // The free-gift box beside the host screen; null in KTV rooms or
    // without its movie.
    CFlashHostWnd* GetFreeStageMovie() const { return m_freeStage.get(); }
    // A free gift in the room: its effect joins the next batch over the host video.
    void OnSpecialPackageUsed(int count) override;
    // The room's notices for the host-level badge: the host's experience
    // (its two halves) and a gain from a gift to the manager.
    void OnGrabStarState(LONG low, LONG high) override;
    void AddManagerPresent(LONGLONG value) override { AddHostExperience(value); }
    void SetHostExperience(LONGLONG value);
    void AddHostExperience(LONGLONG amount);
    const CHostLevel& HostLevel() const { return m_level; }
    // The room's activity value for the activity movie.
    void ShowGrabStar(LONG first, LONG second) override { ShowActivityValue(first, second); }
    void ShowActivityValue(int first, int second);
    // The activity movie beside the host screen while an activity runs;
    // null without one or without its movie file.
    CFlashHostWnd* GetActivityMovie() const { return m_activityMovie.get(); }
    // The value of the movie's last "show" call, 0 before any.
    int ActivityShown() const { return m_activityShown; }
    bool IsActivityRevertRunning() const { return m_activityRevertTimer != 0; }
    bool IsActivityRetryRunning() const { return m_activityRetryTimer != 0; }
    // The star-grab popup follows the star-grab props and the balance.
    void OnStarPropListChanged() override;
    void OnBalanceChanged() override;
    // The whisper box of the chat input's tool bar (the game-screen room's
    // input bar holds its own).
    void UncheckChatInput() override { Lines().StartPrivateChat(0); }
    const std::vector<std::unique_ptr<CEffectWnd>>& EffectWindows() const { return m_effectWindows; }
    int PendingEffects() const { return m_effects.Pending(); }
    void SetHeaderNetState(LONG roundTripMs, int networkArea) override;
    void UpdateOnlineState() override;
    void SetMicQueueCollapsed(int value) override;
    // The private-mic popups are tiled beside the left column, under the host screen.
    int GetPopupAreaLeft() override;
    int GetPopupAreaTop() override;
    // The fans-mic popups are shown and hidden with the private-mic ones.
    void ShowPrivateMicPopups(int show) override;
    void DrawFrame(CDC* dc, int left, int top, int right, int bottom) override;
    // The mic items of the user menus follow this layout's rules, and its
    // take-off sends the public leave and then the private seat's.
    std::optional<bool> LayoutMenuRule(UINT id) const;
    void OnMicDown() override;
    // The chat input takes the selected user; the gift bar too, but an
    // invisible one only for the ranks that see him.
    void SelectChatTarget(const CString& name, LONG userId, int giftFlag, int listFlag) override;
    // What those rules read of the room now.
    virtual BigScreenMicMenuState MicMenuState() const;

    // The children; null when not made.
    CWndNewRoomHeader* GetRoomHeader() const;
    CWndNewSScreenManangerBar* GetManagerBar();
    CWndNewMaixuBar* GetMicListBar();
    CWndNewFansBar* GetFansBar();
    CZWGlodenEggBtn* GetEggButton();
    CZWTreasureBtn* GetTreasureButton();
    CZWStatic* GetOnAirClock();
    // The game-screen room's tab strip; the big-screen room makes none.
    CWndTabCtrl* GetGameTabs() const;

    CBigScreenAvBar* GetHostBar() const;
    // The one host video bar is seat 1's.
    CWndHostAVBar* GetHostAVBar(int seat) const override;
    CWndPopupAVBar* GetFansPopup(int seat) const;
    // The mic machine of the room; a deriving room has its own.
    virtual const CBigScreenMicEvents& MicEvents() const { return m_micEvents; }
    BigScreenLayout CurrentLayout();
    const CFreeGiftCountdown& Countdown() const { return m_countdown; }
    const CRollingCounter& Counter() const { return m_counter; }
    int FollowState() const { return m_followState; }
    int StarGrabState() const { return m_starGrabState; }
    // The star-grab popup of a viewer who grabs, made hidden with the window.
    CDialogStarStage* GetStarStagePopup() const;
    CToolTipCtrl& StarGrabTip() { return m_starTip; }
    CToolTipCtrl& LevelTip() { return m_levelTip; }
    BOOL PreTranslateMessage(MSG* msg) override;
    // The free gift to the room's manager; the refusal shown instead when
    // there is one. Answers the request sent, empty when none was.
    std::string SendFreeGift();

protected:
    BOOL OnInitDialog() override;
    void OnPaintBackground(CDC* dc) override;
    void OnRoomTitleChanged() override;
    // Enter and leave steps the game-screen room shares: a host-level user
    // opens the fans and private mics (on the manager bar too, when asked);
    // a staff member of a listed user is offered as gift recipient once; the
    // viewer's entry enables the force-off buttons his rank allows.
    void OpenPrivateMics(bool open, CWndNewSScreenManangerBar* bar);
    void NoteListedStaff(const RoomUserRecord& record, bool self);
    void EnableForceOffButtons(CWndHostAVBar* hostBar);
    // The leave's last steps, minus the user bar and chat pane: the list
    // bar, his mic prompts (unless closePrompts is false) and the gift bar.
    void ForgetLeavingUser(LONG userId, bool closePrompts);
    // The fans-mic popups stop their users and go.
    void DestroyFansPopups();
    // The package gift's banner.
    virtual void AddPackageBanner(const PackageGift& banner);
    // What a deriving room does its own way: its children placed, its chat
    // lines and host videos cleared on a reset, its steps once the room is
    // entered, its mic machine.
    virtual void PlaceChildren();
    virtual void ClearChatLines();
    virtual void ClearHostVideos();
    virtual void AfterRoomEntered();
    virtual CBigScreenMicEvents& MicMachine() { return m_micEvents; }
    // The caption bar across the top and the bars of the side columns.
    void PlaceSideBars(const RECT& header, const BigScreenLeftColumn& left, const BigScreenRightColumn& right);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnMove(int x, int y);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg LRESULT OnFreeGiftClicked(WPARAM, LPARAM);
    afx_msg void OnTreasureButton();
    DECLARE_MESSAGE_MAP()

    // The game-screen room's tab strip, which a room deriving from this one
    // makes; the layout puts it under the caption bar when it is there.
    std::unique_ptr<CWndTabCtrl> m_gameTabs;
    // Fans mics 2 and 3; a deriving room places them its own way.
    std::unique_ptr<CWndPopupAVBar> m_fansPopups[2];
    CRoomStaffPresent m_managersPresent;
    CMicPromptTable m_prompts;
    CBigScreenGiftLines m_giftLines;
    // The caption bar and the side columns' bars; a deriving room makes them
    // its own way.
    std::unique_ptr<CWndNewRoomHeader> m_roomHeader;
    CWndNewSScreenManangerBar m_managerBar;
    CWndNewMaixuBar m_micListBar;
    CWndNewFansBar m_fansBar;

private:
    friend class CBigScreenMicLink;

    void CreateHostBar();
    void CreateGiftBar();
    void CreateLeftBars();
    void CreateStripChildren();
    void CreateTips();
    void ShowEffectBatch();
    void CreateFreeStageMovie();
    void CreateActivityMovie();
    void PlaceActivityMovie(const RECT& hostVideo);
    void ShowActivityCall(int value);
    void CreateStarStagePopup();
    void InvalidateLevelBadge();
    void PlaceFreeStageMovie(const RECT& hostVideo);
    void ClearEffects();
    void LoadStripPictures();
    void FreeStripPictures();
    void LoadLevelPicture();
    void PaintWindowFrame(CDC* dc, const RECT& client);
    void PaintHostStage(CDC* dc, const RECT& content);
    void PaintStatusStrip(CDC* dc, const BigScreenCentre& centre);
    // The managing host sets the star-grab gifts, others grab.
    void OpenStarGrab();
    bool ViewerSetsStarGifts() const;

    // The strip's pictures, owned; a missing one leaves its widget out.
    struct StripPictures {
        HBITMAP egg = nullptr, treasure = nullptr, counter = nullptr, anchorName = nullptr, follow = nullptr,
                levelUp = nullptr, starGrab = nullptr;
        // The window's frame: the whole, its sides and body, its bottom edge.
        HBITMAP frame = nullptr, frameLeft = nullptr, frameMid = nullptr, frameRight = nullptr,
                frameBottomLeft = nullptr, frameBottomRight = nullptr, frameBottomMid = nullptr;
        // Each picture with its file in the skin folder.
        std::array<std::pair<HBITMAP*, const char16_t*>, 14> Files();
    } m_pictures;
    // The stage above the host screen, the counter's digits, the count-down
    // bar's empty and full tracks, the host level's picture on the badge.
    CPngPicture m_hostStage, m_counterDigits, m_countdownTrack, m_countdownFill;
    CSkinPicture m_levelPicture;
    CFont m_countdownFont;

    CZWGlodenEggBtn m_eggButton;
    CZWTreasureBtn m_treasureButton;
    CZWStatic m_onAirClock;
    std::unique_ptr<CBigScreenAvBar> m_hostBar;
    BigScreenPaneState m_panes;
    int m_followState = 0; // 0 to 3, as FollowHoverState gives it
    int m_starGrabState = 0; // 0 normal, 1 hover, 2 pressed
    bool m_starGrabPressed = false;
    std::unique_ptr<CDialogStarStage> m_starStage;
    CToolTipCtrl m_starTip, m_levelTip;
    CFreeGiftEffects m_effects;
    std::unique_ptr<CFlashHostWnd> m_freeStage;
    std::unique_ptr<CFlashHostWnd> m_activityMovie;
    CActivityValue m_activity;
    int m_activityShown = 0;
    UINT_PTR m_activityRevertTimer = 0, m_activityRetryTimer = 0;
    std::vector<std::unique_ptr<CEffectWnd>> m_effectWindows;
    std::mt19937 m_random{static_cast<unsigned>(std::time(nullptr))};
    CRollingCounter m_counter;
    CHostLevel m_level;
    CFreeGiftCountdown m_countdown;
    CBigScreenMicLink m_micLink{*this};
    CBigScreenMicEvents m_micEvents{m_micLink};
    CRoomChatHost m_chatHost{*this};
    CRoomUserBarLink m_userBarLink{*this};
};
