// The top-screen room window: three host video bars side by side above two
// chat panes with a splitter between them and the chat line at the foot of
// the middle column; the user, mic queue and manager bars on the left; the
// fans, gift and horn bars on the right (beside the chat when the window is
// narrow). It has no chat view: every line goes to one of its chat bars or
// the horn bar through its chat relay. A child that could not be made is
// left out and its work skipped.
#pragma once

#include "fans_bar.h"
#include "input_chat_edit.h"
#include "player_dlg.h"
#include "room_staff_present.h"
#include "room_chat_host.h"
#include "room_chat_bar.h"
#include "chat_bar_routed_room.h"
#include "chat_bar_input_owner.h"
#include "room_header.h"
#include "room_user_bar_link.h"
#include "splitter_bar.h"
#include "std_room_mic_events.h"
#include "top_screen_chat_relay.h"
#include "top_screen_layout.h"
#include "top_screen_mic_link.h"
#include "top_screen_mic_policy.h"
#include "wnd_maixu_bar.h"
#include "wnd_new_host_av_bar.h"
#include "wnd_sscreen_manager_bar.h"

#include <memory>
#include <vector>

constexpr UINT WM_ROOM_CHAT_SETTINGS = WM_USER + 770;
constexpr UINT ID_ROOM_MANAGERS = 33059, ID_RECHARGE_NOTICE = 33060;

class CTopScreenDlg;

class CTopScreenDlg : public CChatBarRoutedRoom<CPlayerDlg> {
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
    void ReleaseAVEngine() override;
    void ConfigureAVEngine() override;
    CString AVConfigFile() const override { return u"Sorvane\\AVModule-3.xml"; }
    void OnEnterRoomResult(LONG code, LONG roomId) override;
    void OnRoomTitleChanged() override;
    void SetHeaderNetState(LONG roundTripMs, int networkArea) override;
    void UpdateOnlineState() override;

    // The chat lines beside the routing (the chat relay decides its pane).
    void ShowGiftBroadcast(const BYTE* gift, size_t size, int flag) override;
    // Rank changes show their line in the lower chat bar.
    bool HasRankLinePane() const override;
    void AddRankLine(const RoomUserRecord& record, int kind) override;
    void ShowTempNotice(const PackageResult& result, const CString& senderName) override;
    void OpenRoomGame(const BYTE* record) override;
    void OnPackageGift(const PackageResult& result, int own) override;
    void ShowChatFloatWnd(int show) override;
    void ResetChatPanes() override;
    void BlockAutoReply(LONG userId) override;
    CChatToolBar* ChatTargetBar() override;
    void AddGiftLines(const GiftNotice& notice, int direct, LONG base) override;
    void AddChatGiftLine(const GiftNotice& notice) override;
    void AddChatTipLine(const CString& text, const CString& relayText) override;
    void AddLuckyWinLine(const CString& gift, LONG times10, LONG times50, LONG times500, LONG total) override;
    void AddRelayTip(const CString& html) override;
    void AddPlainTip(const CString& html) override;
    void ShowTipText(const CString& html) override { AddRelayTip(html); }
    void ShowActivityReward(const CString& html) override { AddPlainTip(html); }
    void AddCarEntranceLine(const CarEntranceRecord& record) override;
    void UncheckChatInput() override;
    // The room's chat settings into the chat line (WM_USER+770).
    virtual LRESULT ApplyChatSettings(WPARAM wParam, LPARAM lParam);

    CWndHostAVBar* GetHostAVBar(int seat) const override;
    CWndRoomHeader* GetRoomHeader() const;
    CRoomChatBar& UpperChat() { return m_upperChat; }
    CRoomChatBar& LowerChat() { return m_lowerChat; }
    CInputChatEdit* ChatInput() const { return HasWindow(m_pChatInput.get()) ? m_pChatInput.get() : nullptr; }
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

    bool HasWindow(const CWnd* child) const { return child && child->GetSafeHwnd(); }
    void CreateRoomHeader();
    void CreateMsgBar();
    void CreateChildren();
    void LoadBitmaps();
    void PlaceChatPanes(const TopScreenChatPanes& panes);
    void AfterUserListed(const RoomUserRecord& record, int mark, bool announce);

    HBITMAP m_hStripBk = nullptr, m_hHostBarBk = nullptr;
    TopScreenChatSplit m_split;
    CRect m_lastWindowRectTop;
    CRoomChatBar m_upperChat, m_lowerChat;
    CWndMaixuBar m_micQueueBar;
    CWndSScreenManangerBar m_managerBar;
    std::unique_ptr<CInputChatEdit> m_pChatInput;
    CWndFansBar m_fansBar;
    CSplitterBar m_splitter;
    std::unique_ptr<CWndRoomHeader> m_roomHeader;
    std::unique_ptr<CWndNewHostAVBar> m_hostBars[3];
    CRoomStaffPresent m_managersPresent;
    CTopScreenMicLink m_micLink{*this};
    CStdRoomMicEvents m_micEvents{m_micLink, kTopScreenMicPolicy};
    CRoomChatHost m_chatHost{*this};
    CChatBarInputOwner m_inputOwner{*this, m_upperChat, m_lowerChat};
    CRoomUserBarLink m_userBarLink{*this};
    CRoomChatBarRouting m_routing{*this, m_upperChat, m_lowerChat};
    CRoomChatBarRouting& Routing() override { return m_routing; }
};
