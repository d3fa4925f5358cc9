// The chat panel of the big-screen, game-screen and top-screen rooms: one
// HTML pane with no input of its own, written by its formatter, with the
// about-me button, the golden egg and the lucky-award window when the room
// asks for them. The big-screen room's second bar is in secondary mode: it
// shows notices and the lines of chosen senders only.
#pragma once

#include "chat_host_binding.h"
#include "chat_msg_formatter.h"
#include "chat_popups.h"
#include "chat_view_messages.h"
#include "gift_queue.h"
#include "zw_static.h"

struct ChatMsgRecord;
struct ChatSendRecord;

class CWndChatBar : public CZWStatic, private IGiftQueueTimer {
    DECLARE_DYNAMIC(CWndChatBar)
public:
    static constexpr UINT kGiftTimer = 2, kHoverTimer = 10, kTimedNoticeTimer = 1111;
    static constexpr UINT kGiftPeriod = 50, kHoverPeriod = 500, kTimedNoticePeriod = 720000;
    static constexpr UINT kPaneId = 2105;

    CWndChatBar();
    ~CWndChatBar() override;

    BOOL Create(LPCWSTR text, DWORD style, const RECT& rect, IChatViewHost* roomWindow, UINT id);

    // Set by the room window before Create.
    void SetSecondaryMode(int flag) { m_bSecondary = flag; }
    void EnableGoldenEgg(int flag) { m_bGoldenEggEnabled = flag; }
    void EnableAboutMe(int flag) { m_bAboutMeEnabled = flag; }
    void SetPartnerId(int value) { m_formatter.SetPartnerId(value); }

    // Lines of the room window.
    int AddMsgRecord(const ChatMsgRecord* record);
    void AddMsgRecordIfOpen(const ChatMsgRecord& record);
    void AddTimedNotice(const ChatMsgRecord* record);
    void AddKind4Record(const ChatMsgRecord* record);
    void AddPromotionLine();
    afx_msg LRESULT OnChatMessage(WPARAM wParam, LPARAM lParam);
    int OnChatMessageIfOpen(const void* record);
    void AddGiftLine(int mode, const GiftNotice& notice, const GiftQueueEntry* entry);
    void AddGiftLineDefault(const GiftNotice& notice) { AddGiftLine(0, notice, nullptr); }
    void AddGiftSummaryLine(const GiftNotice& notice);
    void QueueGiftLines(const GiftNotice& notice, LONG base);
    // System broadcasts and manager horns, by the horn's kind and source.
    void AddHornMessage(const HornNoticeRecord& horn);
    void AddTipLine(const CString& text, const CString& relayText);
    void AddTimesTip(const CString& giftText, int hits10, int hits50, int hits100, int coupons);
    void AddBannerLine(const RoomUserRecord& user, int kind);
    // Only in secondary mode.
    void AddThanksTip(const CString& html);
    void AddPlainTip(const CString& html);
    void AddFlashLine(const CString& height, const CString& width, const CString& movie);
    void AddCarEntranceLine(const CarEntranceRecord* record);
    // Only outside secondary mode.
    void AddPackageGiftLine(const PackageGift& gift);

    // Sending (automatic replies and the room's own records).
    ChatSendOutcome SendChatText(const ChatSendRecord& record, DWORD targetId, DWORD secondId);
    ChatSendOutcome SendChatData(const CString& text, DWORD targetId, DWORD secondId, int kind);
    bool SendRawData(const void* data, int length, int kind);

    void ShowAwardList(const BYTE* record, size_t size);
    void ShowAwardSummary(const BYTE* record, size_t size, const CString& text);
    void MoveAwardWnd(const RECT& now, const RECT& before);
    void BlockAutoReply(LONG userId);
    void UnblockAutoReply(LONG userId);
    void ClearChat();
    void ResetChat();
    void ToggleAutoScroll();
    void StartTimedNotice();
    void KillTimedNotice();
    void ShowGoldenEgg(int show);
    void LayoutTitleButton();

    const CString& GetTimedNoticePart1() const { return m_formatter.state.timed.picture; }
    const CString& GetTimedNoticePart2() const { return m_formatter.state.timed.text; }
    const CString& GetTimedNoticePart3() const { return m_formatter.state.timed.second; }
    void SetTimedNoticePart1(const CString& text) { m_formatter.state.timed.picture = text; }
    void SetTimedNoticePart2(const CString& text) { m_formatter.state.timed.text = text; }
    void SetTimedNoticePart3(const CString& text) { m_formatter.state.timed.second = text; }

    // Invalidates the client area without erasing.
    virtual void Invalidate();
    using CZWStatic::Invalidate;

    BOOL PreTranslateMessage(MSG* msg) override;

    // Read by tests and the room windows.
    CHtmlDisplayWnd& Pane() { return m_pane; }
    CChatMsgFormatter& Formatter() { return m_formatter; }
    CWndAboutMe& AboutMe() { return m_aboutMe; }
    CWndGlodenEgg& GoldenEgg() { return m_goldenEgg; }
    CDialogAttach* AwardWnd() const { return m_pAwardWnd; }
    const RECT& AboutMeRect() const { return m_rcAboutMe; }
    const RECT& HoverRect() const { return m_rcHover; }
    int IsHoverTimerRunning() const { return m_nHoverTimer != 0; }
    int IsTimedNoticeRunning() const { return m_nTimedNoticeTimer != 0; }
    const CGiftQueue& GiftQueue() const { return m_queue; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg void OnDestroy();
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg LRESULT OnBroadcastLine(WPARAM which, LPARAM gift);
    afx_msg LRESULT OnPaneCleared(WPARAM, LPARAM pane);
    afx_msg LRESULT OnAwardWndClosed(WPARAM, LPARAM);
    afx_msg LRESULT OnChangeState(WPARAM, LPARAM status);
    DECLARE_MESSAGE_MAP()

private:
    void LayoutChildren();
    void UpdateHover(POINT screen);
    bool OpenAwardWnd();
    void DeleteAwardWnd();
    void StartTimer(UINT_PTR id, UINT period, UINT_PTR& slot);
    void StopTimer(UINT_PTR& slot);
    bool Open() const { return m_pane.GetSafeHwnd() != nullptr; }
    // IGiftQueueTimer
    void StartGiftTimer() override { StartTimer(kGiftTimer, kGiftPeriod, m_nGiftTimer); }
    void KillGiftTimer() override { StopTimer(m_nGiftTimer); }

    int m_bSecondary = 0;
    int m_bAboutMeEnabled = 0;
    RECT m_rcAboutMe{};
    RECT m_rcHover{};
    CWndAboutMe m_aboutMe;
    CHtmlDisplayWnd m_pane;
    ChatDisplayPane m_writer{m_pane, kPaneId};
    CChatMsgFormatter m_formatter{m_writer};
    UINT_PTR m_nGiftTimer = 0;
    UINT_PTR m_nHoverTimer = 0;
    CGiftQueue m_queue{*this};
    int m_bAutoScroll = 1;
    UINT_PTR m_nTimedNoticeTimer = 0;
    CWndGlodenEgg m_goldenEgg;
    int m_bGoldenEggEnabled = 0;
    CDialogAttach* m_pAwardWnd = nullptr;
    // Killed with the timed notice's timer; nothing in the bar sets it.
    UINT_PTR m_nSecondTimedTimer = 0;
};
