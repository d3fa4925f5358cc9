// The top-screen room window: three host video bars side by side above two
// chat panes with a splitter between them and the chat line at the foot of
// the middle column; the user, mic queue and manager bars on the left; the
// fans, gift and horn bars on the right (beside the chat when the window is
// narrow). It has no chat view: every line goes to one of its chat bars or
// the horn bar through its chat relay. A child that could not be made is
// left out and its work skipped.
#pragma once

#include "caption_bar_room.h"
#include "room_bars.h"
#include "fans_bar.h"
#include "player_dlg.h"
#include "room_staff_present.h"
#include "chat_bar_routed_room.h"
#include "room_header.h"
#include "room_host_bar_row.h"
#include "room_user_bar_link.h"
#include "splitter_bar.h"
#include "std_room_mic_events.h"
#include "top_screen_chat_relay.h"
#include "top_screen_layout.h"
#include "top_screen_lines.h"
#include "top_screen_mic_link.h"
#include "top_screen_mic_policy.h"
#include "wnd_new_host_av_bar.h"
#include "wnd_maixu_bar.h"
#include "wnd_sscreen_manager_bar.h"

#include <memory>
#include <vector>

constexpr UINT WM_ROOM_CHAT_SETTINGS = WM_USER + 770;
constexpr UINT ID_ROOM_MANAGERS = 33059, ID_RECHARGE_NOTICE = 33060;

class CTopScreenDlg : public CChatBarRoutedRoom<CCaptionBarRoom<CPlayerDlg>, CTopScreenLines>, private IRoomVisitLayout {
public:
    static constexpr UINT kUserBarId = 1276, kGiftBarId = 1277, kHornBarId = 1278, kBarId = 0xFFFF;

    CTopScreenDlg();
    ~CTopScreenDlg() override;

    void ResetRoom(int full) override;
    void ResetPanelHeight(int flag) override;
    void OnUserEntered(const RoomUserRecord& record, int mark, int isNew) override;
    void OnUserLeft(WPARAM a, LONG userId) override;
    void OnHostMicEvent(const MicRequestRecord& record, int flag) override;
    void RemoveMicQueueUser(const RoomUserRecord& record) override;
    void SetMicQueueCollapsed(int folded) override;
    BOOL RecalcLayout(int a, int b) override;
    int GetPopupAreaLeft() override { return kTopScreenPopupGridLeft; }
    int GetPopupAreaTop() override { return kTopScreenPopupGridTop; }
    LONG GetMicUserId(int seat) const override;
    void OnSkinChanged() override;
    void OnEnterRoomResult(LONG code, LONG roomId) override;
    void OnRoomTitleChanged() override;
    void SetHeaderNetState(LONG roundTripMs, int networkArea) override;
    void UpdateOnlineState() override;

    // The package gift's line and texts; the chat line's check box.
    void OnPackageGift(const PackageResult& result, int own) override;
    void UncheckChatInput() override;
    // The room's chat settings into the chat line (WM_USER+770).
    virtual LRESULT ApplyChatSettings(WPARAM wParam, LPARAM lParam);

    CWndHostAVBar* GetHostAVBar(int seat) const override;
    CWndRoomHeader* GetRoomHeader() const;
    CWndMaixuBar* MicQueueBar() { return HasWindow(&m_micQueueBar) ? &m_micQueueBar : nullptr; }
    CWndSScreenManangerBar* ManagerBar() { return HasWindow(&m_managerBar) ? &m_managerBar : nullptr; }
    CWndFansBar* FansBar() { return HasWindow(&m_fansBar) ? &m_fansBar : nullptr; }
    CSplitterBar* Splitter() { return HasWindow(&m_splitter) ? &m_splitter : nullptr; }
    const CStdRoomMicEvents& MicEvents() const { return m_micEvents; }
    const TopScreenChatSplit& ChatSplit() const { return m_split; }
    // Where the children go now; false while the inner area has no height.
    bool CurrentLayout(TopScreenLayout& out);
    void DrawFrame(CDC* dc, int left, int top, int right, int bottom) override;

protected:
    BOOL OnInitDialog() override;
    void OnPaintBackground(CDC* dc) override;
    afx_msg LRESULT OnSplitterMoved(WPARAM id, LPARAM notify);
    afx_msg LRESULT OnChatSettingsMsg(WPARAM wParam, LPARAM lParam);
    afx_msg void OnMove(int x, int y);
    afx_msg void OnRoomManagers();
    afx_msg void OnRechargeNotice();
    DECLARE_MESSAGE_MAP()

private:
    friend CTopScreenMicLink;

    void CreateMsgBar();
    void CreateChildren();
    void LoadBitmaps();
    void PlaceChatPanes(const TopScreenChatPanes& panes);

    HBITMAP m_hStripBk = nullptr;
    TopScreenChatSplit m_split;
    CWndMaixuBar m_micQueueBar;
    CWndSScreenManangerBar m_managerBar;
    CWndFansBar m_fansBar;
    CSplitterBar m_splitter;
    std::unique_ptr<CWndRoomHeader> m_roomHeader;
    CRoomHostBarRow m_hostBars{u"NewHostAvBar_bk.bmp"};
    CRoomStaffPresent m_managersPresent;
    CTopScreenMicLink m_micLink{*this};
    CStdRoomMicEvents m_micEvents{m_micLink, kTopScreenMicPolicy};
    CRoomUserBarLink m_userBarLink{*this};
};
