// The chat area of the standard room window: the public pane above, the
// private pane below a splitter, the tool bar, the input box with its send
// and mode buttons and the mic button, and three popups over the private
// pane. Lines come from the room window and its own messages and go to the
// chat builders; what the user types leaves through the chat sender.
#pragma once

#include "chat_popups.h"
#include "chat_tool_bar.h"
#include "chat_tool_bar_room.h"
#include "chat_view_host.h"
#include "chat_view_messages.h"
#include "cimagelist.h"
#include "html_display_wnd.h"
#include "chat_rich_edit.h"
#include "skin_button_ex.h"
#include "splitter_bar.h"

#include <memory>
#include <vector>

struct CarEntranceRecord;
struct PackageGift;
struct ChatMsgRecord;
struct GiftNotice;
struct HornNoticeRecord;
struct RoomUserRecord;

class CChatView : public CWnd {
    DECLARE_DYNAMIC(CChatView)
public:
    static constexpr UINT kClockTimer = 0, kGiftTimer = 2, kHoverTimer = 10, kTimedNoticeTimer = 1111;
    static constexpr UINT kClockPeriod = 200, kGiftPeriod = 50, kHoverPeriod = 500, kTimedNoticePeriod = 720000;

    CChatView();
    ~CChatView() override;

    BOOL Create(LPCWSTR name, DWORD style, const RECT& rect, IChatViewHost* room, UINT id);

    // Virtual operations, in slot order.
    virtual void SetRoomWindow(IChatViewHost* room);
    virtual void ClearPendingLines();
    virtual void ClearPanes();
    virtual void SetOwnUser(int on, const CString& nick, LONG userId);
    virtual void ApplySkin();
    virtual void TogglePrivatePane(int notifyToolBar);
    virtual void AddChatNotice(const ChatMsgRecord* record);
    virtual void AddMsgRecord(const ChatMsgRecord* record);
    virtual void ShowFloatWnd(int show);
    virtual void BringInputPopupToTop();
    virtual void NotifyInputBar();
    virtual int LayoutChildren(int force, int delta);
    virtual bool LayoutPanes(int left, int top, int right, int bottom, int delta, int force);
    virtual void CreateSendButton();
    virtual CSplitterBar* CreateSplitter();
    virtual COLORREF GetBackColor();
    virtual void LoadDocumentTemplate();
    virtual void KillTimers();
    virtual void NotifyRoomWindow();
    virtual void PaintFrame();
    virtual LRESULT OnPaneCleared(WPARAM reserved, LPARAM pane);
    virtual LRESULT OnUser2Hook(WPARAM, LPARAM) { return 0; }
    virtual LRESULT OnWebPageEventHook(WPARAM, LPARAM) { return 0; }
    virtual LRESULT OnUser401Hook(WPARAM, LPARAM) { return 0; }
    virtual void OnHookedClick(NMHDR*, LRESULT* result) { *result = 0; }
    virtual void OnHooked158(NMHDR*, LRESULT* result) { *result = 0; }

    // What the room window calls. wParam low word 0: lParam is a 540-byte
    // chat record; 1: the arriving user's RoomUserRecord (high word: the
    // user-list mark); 2: the departing user's record, valid during the call.
    afx_msg LRESULT OnChatMessage(WPARAM wParam, LPARAM lParam);
    int OnChatMessageIfOpen(const void* record);
    void AddMsgRecordIfOpen(const ChatMsgRecord& record);
    void AddKind4RecordIfOpen(const ChatMsgRecord& record);
    // The room window's gift, horn, car and tip lines.
    void QueueGiftLines(const GiftNotice& notice, LONG base);
    void AddGiftLineDefault(const GiftNotice& notice);
    void AddGiftLine(const GiftNotice& notice);
    void AddHornMessage(const HornNoticeRecord& horn);
    void AddCarEntranceLine(const CarEntranceRecord* record);
    void AddTipLine(const CString& text, const CString& relayText);
    // Tips composed as HTML by the room window, which escapes what it puts in.
    void AddRelayTip(const CString& html);
    void AddPlainTip(const CString& html);
    // A prop given from a user's package (public pane).
    void AddPackageGiftLine(const PackageGift& gift);
    void AddTimesTipLine(const CString& giftText, int hits10, int hits50, int hits100, int coupons);
    void ToggleAutoScroll();
    void ResetPanes();
    void ShowPrivatePane(int flag);
    void MoveFloatWndWithParent(const RECT& now, const RECT& before);
    void MovePopupWithParent(const RECT& now, const RECT& before);
    void LayoutTitleButton();
    // The lucky-award strip's lines: an award notice, a lucky-box summary.
    void ShowAwardList(const BYTE* record, size_t size);
    void ShowAwardSummary(const BYTE* record, size_t size, const CString& text);
    // A user promoted: kind 1 a host level, 2 a wealth level (private pane).
    void AddBannerLine(const RoomUserRecord& user, int kind);
    bool SendRawData(const void* data, int length, int kind);
    // A chat record packed elsewhere, sent through the room and echoed by
    // its kind; always 0.
    int SendChatRecord(const void* record, int length, DWORD target, DWORD target2);
    void SetPrivatePaneMinHeight(int pixels) { m_nPrivateMinHeight = pixels; }
    void SetPartnerId(int value);
    void SetRoomGameText1(const CString& text) { m_strGameText[0] = text; }
    void SetRoomGameText2(const CString& text) { m_strGameText[1] = text; }
    void SetRoomGameText3(const CString& text) { m_strGameText[2] = text; }
    // The room's game as a movie line in the public pane; the last one is
    // kept (URL, width, height) for the room game settings.
    void AddFlashLine(const CString& height, const CString& width, const CString& url);
    const CString& GetRoomGameUrl() const { return m_strGameText[0]; }
    const CString& GetRoomGameWidth() const { return m_strGameText[1]; }
    const CString& GetRoomGameHeight() const { return m_strGameText[2]; }
    void UnblockAutoReply(LONG userId);
    // Blocks the user's automatic replies; the first time, a public-pane
    // line says so when the room holds the user.
    void BlockAutoReply(LONG userId);
    // The room's speaking rules (its chat settings).
    void SetSpeakingRules(int vipOnly, int registeredOnly, int intervalTicks);
    int IsVipOnly() const { return m_bVipOnly; }
    int IsRegisteredOnly() const { return m_bRegisteredOnly; }
    int GetSpeakingInterval() const { return m_nSpeakingInterval; }

    // Chat input (the room window and the dispatch's automatic replies).
    void SendChat(const CString& text, int kind);
    void SetChatMode();
    void SetNoticeMode();
    void ApplyInputFormat(CChatRichEdit& input);
    void ApplyInputFormatIfOpen();
    int SetMicButtonState(int state);
    void CenterMicButton(const RECT& rect);
    void AddPrivatePaneNotice(const CString& text, COLORREF colour, int flag, int kind);
    void SaveQuickReplyDone(int ok);
    void GetInnerRect(RECT* rect) const;

    // Read by tests and the room window.
    int GetSpeakingClock() const;
    int IsNoticeMode() const { return m_bNoticeMode; }
    int IsInRoom() const { return m_bInRoom; }
    LONG GetOwnUserId() const { return m_nOwnUserId; }
    const CString& GetTimedNoticePart1() const;
    const CString& GetTimedNoticePart2() const;
    const CString& GetTimedNoticePart3() const;
    CChatToolBar& ToolBar() { return m_toolBar; }
    CSkinButtonEx& SendButton() { return m_sendButton; }
    CWndAboutMe& AboutMe() { return m_aboutMe; }
    CWndGlodenEgg& GoldenEgg() { return m_goldenEgg; }
    CDialogAttach* AwardWnd() const { return m_pAwardWnd; }
    const RECT& HoverRect() const { return m_rcHover; }
    int IsHoverTimerRunning() const { return m_nHoverTimer != 0; }
    int OthersVisible() const;

    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnPaint() { PaintFrame(); }
    afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    afx_msg void OnDestroy() { KillTimers(); }
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT ctlColor);
    afx_msg void OnInitMenuPopup(CMenu* menu, UINT index, BOOL sysMenu);
    afx_msg void OnPaneNotify(NMHDR* header, LRESULT* result);
    afx_msg void OnInputReturn(NMHDR* header, LRESULT* result);
    afx_msg void ToggleAutoScrollCommand() { ToggleAutoScroll(); }
    afx_msg void OnNotifyRoomCommand() { NotifyRoomWindow(); }
    afx_msg void OnSend();
    afx_msg void OnNothing() {}
    afx_msg void OnMicButton();
    afx_msg void OnTakePublicSeat();
    afx_msg void OnPrivateMicUp();
    afx_msg void OnPrivateMicConsent();
    afx_msg void ShowMicMenu();
    afx_msg void ShowSendModeMenu();
    afx_msg void OnHornCommand();
    afx_msg void OnChatModeCommand() { SetChatMode(); }
    afx_msg void OnNoticeModeCommand() { SetNoticeMode(); }
    afx_msg LRESULT OnFacePicked(WPARAM, LPARAM faceId);
    afx_msg LRESULT OnSplitterMoved(WPARAM id, LPARAM notify);
    afx_msg LRESULT OnUser2(WPARAM w, LPARAM l) { return OnUser2Hook(w, l); }
    afx_msg LRESULT OnWebPageEvent(WPARAM w, LPARAM l) { return OnWebPageEventHook(w, l); }
    afx_msg LRESULT OnUser401(WPARAM w, LPARAM l) { return OnUser401Hook(w, l); }
    afx_msg LRESULT OnBroadcastMessage(WPARAM which, LPARAM gift);
    afx_msg LRESULT ClearPrivatePane(WPARAM, LPARAM);
    afx_msg LRESULT OnPickUser(WPARAM, LPARAM text);
    afx_msg LRESULT OnAltEnter(WPARAM, LPARAM);
    afx_msg LRESULT OnInputLimit(WPARAM, LPARAM);
    afx_msg LRESULT OnPaneClearedMsg(WPARAM w, LPARAM l) { return OnPaneCleared(w, l); }
    afx_msg LRESULT OnInsertText(WPARAM kind, LPARAM text);
    afx_msg LRESULT OnChatFormatChanged(WPARAM, LPARAM);
    afx_msg LRESULT OnChangeState(WPARAM, LPARAM status);
    afx_msg LRESULT OnAwardWndClosed(WPARAM, LPARAM);
    // The strip, made on first use; none while the room is minimized.
    CDialogAttach* OpenAwardWnd();
    afx_msg void OnHookedClickMsg(NMHDR* h, LRESULT* r) { OnHookedClick(h, r); }
    afx_msg void OnHooked158Msg(NMHDR* h, LRESULT* r) { OnHooked158(h, r); }
    DECLARE_MESSAGE_MAP()

private:
    struct Lines;
    ChatViewer Viewer() const;
    MicSeats Seats() const;
    // Enabled state of a menu command: -1 when it has no rule.
    int CommandEnabled(UINT id) const;
    bool OnAutoReplyCommand(UINT id);
    void UpdateHover(POINT screen);
    void AfterSend(bool sent, bool emptyInput, bool showPane);
    void StartTimer(UINT_PTR id, UINT period, UINT_PTR& slot);
    void StopTimer(UINT_PTR& slot);
    void PlacePopup(CWnd& popup, const RECT& clientRect, bool show);
    void ApplyMicButtonSkin();

    // Members in the order the room window's chat area keeps them.
    int m_bAutoScroll = 1;
    CImageList* m_pFaceImages = nullptr;
    int m_nPrivateHeight = 200;
    int m_nPrivateMinHeight = 120;
    CSkinButtonEx m_micButton;
    CString m_strTimedParts[3];
    UINT_PTR m_nTimedNoticeTimer = 0;
    RECT m_rcAboutMe{};
    RECT m_rcHover{};
    UINT_PTR m_nHoverTimer = 0;
    int m_bPrivateVisible = 1;
    int m_nSplitterThickness = 2;
    CHtmlDisplayWnd m_publicPane;
    CChatRichEdit m_input;
    CHtmlDisplayWnd m_privatePane;
    int m_nInputAreaHeight = 83;
    CSplitterBar* m_pSplitter = nullptr;
    CChatToolBar m_toolBar;
    CChatToolBarRoom m_toolBarRoom;
    HBITMAP m_hMicBand = nullptr;
    IChatViewHost* m_pRoom = nullptr;
    CSkinButtonEx m_sendButton;
    CSkinButtonEx m_sendModeButton;
    int m_bInRoom = 0;
    CString m_strOwnNick;
    LONG m_nOwnUserId = 0;
    int m_bNoticeMode = 0;
    UINT_PTR m_nClockTimer = 0;
    UINT_PTR m_nGiftTimer = 0;
    CWndGlodenEgg m_goldenEgg;
    int m_nPartnerId = 0;
    CDialogAttach* m_pAwardWnd = nullptr;
    CString m_strGameText[3];
    CWndAboutMe m_aboutMe;
    DWORD m_dwMicMenuTime = 0;
    int m_bVipOnly = 0, m_bRegisteredOnly = 0, m_nSpeakingInterval = 0;
    std::unique_ptr<Lines> m_lines;
};
