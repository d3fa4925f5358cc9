/*
 * Passes chat, gift, horn and tip records to the parts of m_formatter, which write them as lines
 * through m_writer, and looks after the timers and popup windows around the pane. Methods that
 * test Open() drop their line while it is false; the gift queue is still called then, with a null
 * writer. The pane is placed in client coordinates, but the golden egg, the about-me switch and
 * the award window are placed in screen coordinates. m_bSecondary separates two kinds of bar: some
 * tips belong to one and package gifts and the award window to the other.
 */
#include "chat_bar.h"

#include "chat_documents.h"
#include "chat_escape.h"
#include "text_utils.h"
#include "chat_msg_record.h"
#include "chat_record_routing.h"
#include "chat_records.h"
#include "dc_scopes.h"
#include "gift_notice_record.h"
#include "global_data.h"
#include "html_messages.h"
#include "chat_view_geometry.h"
#include "flash_object_line.h"
#include "format_text.h"

IMPLEMENT_DYNAMIC(CWndChatBar, CZWStatic)

namespace {

constexpr COLORREF kAboutMeBack = RGB(248, 244, 251);
constexpr COLORREF kFrameLight = RGB(248, 245, 251);

} // namespace

BEGIN_MESSAGE_MAP(CWndChatBar, CZWStatic)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_DESTROY()
    ON_WM_TIMER()
    ON_MESSAGE(WM_PRIVATE_MIC_NOTICE, OnChatMessage)
    ON_MESSAGE(WM_BROADCAST_LINE, OnBroadcastLine)
    ON_MESSAGE(WM_HTML_PANE_CLEARED, OnPaneCleared)
    ON_MESSAGE(WM_AWARD_WND_CLOSED, OnAwardWndClosed)
    ON_MESSAGE(WM_CHAT_FILTER_CHANGED, OnChangeState)
END_MESSAGE_MAP()

CWndChatBar::CWndChatBar() = default;

// Frees an award window that is still open, since the bar owns it.
CWndChatBar::~CWndChatBar() { DeleteAwardWnd(); }

BOOL CWndChatBar::Create(LPCWSTR text, DWORD style, const RECT& rect, IChatViewHost* roomWindow, UINT id)
{
    // Set before the window is created, so the formatter already knows its host when OnCreate
    // runs.
    m_formatter.SetRoomWindow(roomWindow);
    CWnd* parent = roomWindow ? roomWindow->RoomWindow() : nullptr;
    return CZWStatic::Create(text, style, rect, parent, id);
}

int CWndChatBar::OnCreate(LPCREATESTRUCT cs)
{
    if (CZWStatic::OnCreate(cs) == -1)
        return -1;
    // Clipping the children keeps the bar's own painting from drawing over the pane.
    ModifyStyle(0, WS_CLIPCHILDREN | WS_CLIPSIBLINGS | SS_NOTIFY);
    if (m_pane.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 100), this, kPaneId)) {
        // The limit is in force before the first document goes in.
        m_pane.m_nSizeLimit = 5000;
        m_pane.AppendHtml(ChatBarDocument(g_GlobalData.AppPath), 1);
    }
    // Shown without activation, so the popup does not take the focus from the window in use.
    if (m_bGoldenEggEnabled && m_goldenEgg.Create(this))
        m_goldenEgg.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    // The switch starts hidden; the timer and UpdateHover decide from the pointer's position when
    // it shows.
    if (m_bAboutMeEnabled && m_aboutMe.Create(this)) {
        m_aboutMe.ShowWindow(SW_HIDE);
        m_aboutMe.SetBkColor(kAboutMeBack);
        if (!m_nHoverTimer)
            StartTimer(kHoverTimer, kHoverPeriod, m_nHoverTimer);
    }
    m_formatter.SetOwner(this);
    return 0;
}

void CWndChatBar::OnSize(UINT type, int cx, int cy)
{
    CZWStatic::OnSize(type, cx, cy);
    if (type == SIZE_MINIMIZED)
        return;
    LayoutChildren();
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
}

// Runs LayoutChatBar on the client rectangle for the pane and on the same rectangle in screen
// coordinates for the egg. A 300 by 200 bar at screen position (100, 50) passes (0, 0, 300, 200)
// and then (100, 50, 400, 250).
void CWndChatBar::LayoutChildren()
{
    CRect client;
    GetClientRect(&client);
    if (m_pane.GetSafeHwnd()) {
        const CRect inner = LayoutChatBar(client).pane;
        m_pane.MoveWindow(inner.left, inner.top, inner.Width(), inner.Height());
    }
    if (m_goldenEgg.GetSafeHwnd()) {
        CRect screen = client;
        ClientToScreen(&screen);
        const CRect egg = LayoutChatBar(screen).goldenEgg;
        m_goldenEgg.SetWindowPos(nullptr, egg.left, egg.top, egg.Width(), egg.Height(),
                                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    }
    LayoutTitleButton();
}

void CWndChatBar::LayoutTitleButton()
{
    if (!m_aboutMe.GetSafeHwnd())
        return;
    CRect screen;
    GetClientRect(&screen);
    ClientToScreen(&screen);
    const BarLayout layout = LayoutChatBar(screen);
    // Both rectangles are kept in screen coordinates, to match the cursor positions they are
    // tested against in OnTimer and UpdateHover.
    m_rcAboutMe = layout.aboutMe;
    m_rcHover = layout.hover;
    const CRect title = layout.aboutMe;
    // Each layout also hides the switch; the next mouse move inside the hover area brings it back.
    m_aboutMe.SetWindowPos(nullptr, title.left, title.top, title.Width(), title.Height(),
                           SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
}

void CWndChatBar::OnPaint()
{
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    dc.Draw3dRect(&rc, kFrameLight, RGB(255, 255, 255));
}

// Takes the place of the base method, so callers may ask for a repaint before the window exists.
void CWndChatBar::Invalidate()
{
    if (GetSafeHwnd())
        CZWStatic::Invalidate(FALSE);
}

void CWndChatBar::OnDestroy()
{
    // The timers stop while the handle is still valid, because StopTimer kills a timer only on a
    // live window.
    KillTimedNotice();
    StopTimer(m_nHoverTimer);
    StopTimer(m_nGiftTimer);
    CZWStatic::OnDestroy();
}

// The slot stores the id plus one, so 0 can mean "not running" whatever the id: id 7 is kept as 8,
// and a failed SetTimer leaves 0. Without a window the slot is not touched.
void CWndChatBar::StartTimer(UINT_PTR id, UINT period, UINT_PTR& slot)
{
    if (GetSafeHwnd())
        slot = SetTimer(id, period) ? id + 1 : 0;
}

// Takes the one off again to get the timer id, so a slot of 8 kills timer 7. Clearing the slot
// makes a second call harmless.
void CWndChatBar::StopTimer(UINT_PTR& slot)
{
    if (slot && GetSafeHwnd())
        KillTimer(slot - 1);
    slot = 0;
}

void CWndChatBar::OnTimer(UINT_PTR id)
{
    switch (id) {
    // The queue is ticked even while the bar is not open, and the null writer tells it that there
    // is nowhere to write.
    case kGiftTimer: m_queue.Tick(m_formatter.gifts, Open() ? &m_writer : nullptr); break;
    case kTimedNoticeTimer:
        if (!g_GlobalData.NoChargeMsg && Open())
            m_formatter.temp.AddTimedNoticePicture(m_writer);
        break;
    case kHoverTimer: {
        POINT screen;
        ::GetCursorPos(&screen);
        // Mouse moves stop coming once the pointer has left for another window, so the timer
        // checks the position itself and ends once the switch is hidden.
        if (m_aboutMe.GetSafeHwnd() && !RectContains(m_rcHover, screen)) {
            StopTimer(m_nHoverTimer);
            m_aboutMe.ShowWindow(SW_HIDE);
        }
        break;
    }
    }
    Default();
}

// Unlike the chat view the bar lets Escape through.
BOOL CWndChatBar::PreTranslateMessage(MSG* msg)
{
    // Looking at the messages here also catches moves meant for child windows, which the bar's own
    // handlers would not receive. msg->pt is in screen coordinates, like m_rcHover.
    if (msg->message == WM_MOUSEMOVE && m_aboutMe.GetSafeHwnd())
        UpdateHover(msg->pt);
    return CZWStatic::PreTranslateMessage(msg);
}

void CWndChatBar::UpdateHover(POINT screen)
{
    if (RectContains(m_rcHover, screen)) {
        if (!m_nHoverTimer)
            StartTimer(kHoverTimer, kHoverPeriod, m_nHoverTimer);
        m_aboutMe.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    } else {
        // The hover timer is left running; its next tick finds the pointer outside and stops it.
        m_aboutMe.ShowWindow(SW_HIDE);
    }
}

// ---- lines

int CWndChatBar::AddMsgRecord(const ChatMsgRecord* record)
{
    return AddBarMsgRecord(m_formatter.notices, m_writer, record);
}

// For callers that do not know whether the bar can take lines; AddMsgRecord makes no such test.
void CWndChatBar::AddMsgRecordIfOpen(const ChatMsgRecord& record)
{
    if (Open())
        AddMsgRecord(&record);
}

void CWndChatBar::AddTimedNotice(const ChatMsgRecord* record)
{
    AddBarTimedNotice(m_formatter.notices, m_formatter.temp, m_writer, record, m_bSecondary != 0);
}

void CWndChatBar::AddKind4Record(const ChatMsgRecord* record) { AddBarKind4Record(m_formatter.notices, m_writer, record); }

void CWndChatBar::AddPromotionLine()
{
    const ChatMsgRecord promotion = MakePromotionRecord();
    AddMsgRecord(&promotion);
}

LRESULT CWndChatBar::OnChatMessage(WPARAM wParam, LPARAM lParam)
{
    // The second parameter is the address of the record, so it must stay valid until the
    // dispatcher returns.
    return m_formatter.dispatcher.OnChatMessage(static_cast<unsigned>(wParam), reinterpret_cast<const void*>(lParam))
        .result;
}

// Returns 0 without dispatching when there is no window or no record.
int CWndChatBar::OnChatMessageIfOpen(const void* record)
{
    if (!GetSafeHwnd() || !record)
        return 0;
    return static_cast<int>(OnChatMessage(0, reinterpret_cast<LPARAM>(record)));
}

void CWndChatBar::AddGiftLine(int mode, const GiftNotice& notice, const GiftQueueEntry* entry)
{
    if (Open())
        m_formatter.gifts.AddGiftLineEx(m_writer, mode, notice, entry);
}

void CWndChatBar::AddGiftSummaryLine(const GiftNotice& notice)
{
    if (Open())
        m_formatter.gifts.AddGiftLine(m_writer, notice);
}

// Unlike AddGiftLine this does not drop the gift while the bar is not open, but calls the queue
// with a null writer.
void CWndChatBar::QueueGiftLines(const GiftNotice& notice, LONG base)
{
    m_queue.QueueGiftLines(m_formatter.gifts, Open() ? &m_writer : nullptr, notice, base);
}

LRESULT CWndChatBar::OnBroadcastLine(WPARAM which, LPARAM gift)
{
    GiftNotice notice;
    const void* record = reinterpret_cast<const void*>(gift);
    // The order of the tests matters: the record must be present before its size is taken, and the
    // notice is used only after it was read successfully.
    if (record && Open() && ReadGiftNotice(record, BroadcastLineSize(record), notice))
        m_formatter.gifts.AddBroadcastGiftLine(m_writer, notice, static_cast<int>(which));
    return 0;
}

void CWndChatBar::AddHornMessage(const HornNoticeRecord& horn)
{
    if (Open())
        m_formatter.horns.AddHornMessage(m_writer, horn.kind, HornNoticeText(horn), horn.source);
}

void CWndChatBar::AddTipLine(const CString& text, const CString& relayText)
{
    if (Open())
        m_formatter.tips.AddTipLine(m_writer, text, relayText);
}

void CWndChatBar::AddTimesTip(const CString& giftText, int hits10, int hits50, int hits100, int coupons)
{
    if (Open())
        m_formatter.tips.AddTimesTipLine(m_writer, giftText, hits10, hits50, hits100, coupons);
}

void CWndChatBar::AddBannerLine(const RoomUserRecord& user, int kind)
{
    if (Open())
        m_formatter.tips.AddBannerLine(m_writer, user, kind);
}

void CWndChatBar::AddThanksTip(const CString& html)
{
    // Thanks and plain tips appear on the secondary bar alone; AddPackageGiftLine has the opposite
    // test.
    if (m_bSecondary && Open())
        m_formatter.tips.AddRelayTip(m_writer, html);
}

void CWndChatBar::AddPlainTip(const CString& html)
{
    if (m_bSecondary && Open())
        m_formatter.tips.AddPlainTip(m_writer, html);
}

// The bar's Flash line goes in as it stands, without the notme wrapper.
void CWndChatBar::AddFlashLine(const CString& height, const CString& width, const CString& movie)
{
    if (!Open())
        return;
    WriteRoomGameLine(m_writer, height, width, movie);
}

void CWndChatBar::AddCarEntranceLine(const CarEntranceRecord* record)
{
    if (Open())
        m_formatter.tips.AddCarEntranceLine(m_writer, record);
}

void CWndChatBar::AddPackageGiftLine(const PackageGift& gift)
{
    if (!m_bSecondary && Open())
        m_formatter.tips.AddPackageGiftLine(m_writer, gift);
}

// ---- sending

ChatSendOutcome CWndChatBar::SendChatText(const ChatSendRecord& record, DWORD targetId, DWORD secondId)
{
    return m_formatter.sender.SendChatRecord(record, targetId, secondId);
}

ChatSendOutcome CWndChatBar::SendChatData(const CString& text, DWORD targetId, DWORD secondId, int kind)
{
    return m_formatter.sender.SendChatData(text, targetId, secondId, kind);
}

// Hands the bytes straight to the room without the formatter's sender, and returns false when
// there is no room.
bool CWndChatBar::SendRawData(const void* data, int length, int kind)
{
    IChatViewHost* room = m_formatter.GetRoomWindow();
    return room && room->SendData(data, length, kind);
}

// ---- the pane, the timers and the popups

void CWndChatBar::ClearChat()
{
    if (Open())
        m_pane.ClearContent(TRUE);
}

void CWndChatBar::ResetChat()
{
    if (Open())
        m_pane.ClearContent(FALSE);
}

LRESULT CWndChatBar::OnPaneCleared(WPARAM, LPARAM pane)
{
    // The message carries the address of the cleared pane; one from any other pane is ignored.
    if (reinterpret_cast<CHtmlDisplayWnd*>(pane) == &m_pane && Open())
        m_formatter.temp.OnPaneCleared(m_writer);
    return 0;
}

LRESULT CWndChatBar::OnChangeState(WPARAM, LPARAM status)
{
    // The status is the toggle state that the about-me button posted.
    if (Open())
        ApplyChatFilter(m_writer, static_cast<int>(status), m_formatter.state.othersVisible);
    return 0;
}

void CWndChatBar::ToggleAutoScroll()
{
    m_bAutoScroll = m_bAutoScroll == 1 ? 0 : 1;
    m_pane.SetAutoScroll(m_bAutoScroll);
}

void CWndChatBar::StartTimedNotice()
{
    // Stops a running timer first, so that the period counts from this call.
    KillTimedNotice();
    StartTimer(kTimedNoticeTimer, kTimedNoticePeriod, m_nTimedNoticeTimer);
}

void CWndChatBar::KillTimedNotice()
{
    StopTimer(m_nTimedNoticeTimer);
    StopTimer(m_nSecondTimedTimer);
}

// 5 shows the egg and 0 hides it; any other value leaves it as it is.
void CWndChatBar::ShowGoldenEgg(int show)
{
    if (!m_goldenEgg.GetSafeHwnd())
        return;
    if (show == 5)
        m_goldenEgg.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    else if (show == 0)
        m_goldenEgg.ShowWindow(SW_HIDE);
}

void CWndChatBar::BlockAutoReply(LONG userId)
{
    CChatDispatcher& dispatcher = m_formatter.dispatcher;
    // A user who is already blocked gets no second notice line.
    if (dispatcher.IsBlocked(static_cast<DWORD>(userId)))
        return;
    // The block is set before the user is looked up, so it holds even when the user is unknown or
    // the bar is not open; just the notice is left out then.
    dispatcher.BlockAutoReply(static_cast<DWORD>(userId));
    RoomUserRecord user{};
    if (!m_formatter.FindUser(static_cast<DWORD>(userId), user) || user.userId == 0 || !Open())
        return;
    // The nick is the user's own text: it goes into the line escaped.
    const CString name = CChatMsgFormatter::EscapeHtml(RoomUserName(user));
    const CString text(FormatText(u"您已屏蔽%s(%d)的自动回复消息,重新进入房间前将不再显示", name.GetString(),
                                  static_cast<int>(user.userId)));
    m_formatter.notices.AddNoticeLine(m_writer, text, kNoticeRed, nullptr, 0, -1, 0, 0);
}

void CWndChatBar::UnblockAutoReply(LONG userId) { m_formatter.dispatcher.UnblockAutoReply(static_cast<DWORD>(userId)); }

// Returns whether there is an award window to fill. An existing one is reused; a new one is made
// only for a bar that is not secondary and has a room.
bool CWndChatBar::OpenAwardWnd()
{
    IChatViewHost* room = m_formatter.GetRoomWindow();
    if (m_pAwardWnd || m_bSecondary || !room)
        return m_pAwardWnd != nullptr;
    auto* award = new CDialogAttach(this);
    if (!award->Create()) {
        // The object is not yet in m_pAwardWnd, so DeleteAwardWnd would not find it and it is
        // freed here.
        delete award;
        return false;
    }
    award->SetTopWnd(room->RoomWindow());
    award->SetOwnerWnd(this);
    // The lookup keeps the room's plain pointer, so the room must outlive the award window.
    award->SetUserLookup([room](LONG userId, CString& name) {
        RoomUserRecord user{};
        if (!room->GetUser(static_cast<DWORD>(userId), user))
            return false;
        name = FieldText(user.name);
        return true;
    });
    m_pAwardWnd = award;
    // The window is placed by screen position, with its corner on the top left of the bar's client
    // area.
    CPoint corner(0, 0);
    ClientToScreen(&corner);
    award->SetWindowPos(nullptr, corner.x, corner.y, 532, 28, SWP_NOZORDER | SWP_NOACTIVATE);
    award->Invalidate(FALSE);
    return true;
}

void CWndChatBar::ShowAwardList(const BYTE* record, size_t size)
{
    IChatViewHost* room = m_formatter.GetRoomWindow();
    // While the room is minimized the list is dropped, not kept for later, so no popup appears
    // over other windows.
    if (!room || room->IsRoomMinimized())
        return;
    if (OpenAwardWnd())
        m_pAwardWnd->AddAwardList(record, size);
}

void CWndChatBar::ShowAwardSummary(const BYTE* record, size_t size, const CString& text)
{
    IChatViewHost* room = m_formatter.GetRoomWindow();
    if (!room || room->IsRoomMinimized())
        return;
    if (OpenAwardWnd())
        m_pAwardWnd->AddAwardSummary(record, size, text);
}

void CWndChatBar::MoveAwardWnd(const RECT& now, const RECT& before)
{
    if (m_pAwardWnd)
        MovePopupBy(*m_pAwardWnd, now, before, true);
}

// Can be called at any time, with or without an award window; the destructor and the close message
// both end here.
void CWndChatBar::DeleteAwardWnd()
{
    if (!m_pAwardWnd)
        return;
    // The window goes before its object, so no message can reach freed memory.
    if (m_pAwardWnd->GetSafeHwnd())
        m_pAwardWnd->DestroyWindow();
    // The global pointer may name this same window and would dangle after the delete; one that
    // names another window is left alone.
    if (g_pCurrentAwardWnd == m_pAwardWnd)
        g_pCurrentAwardWnd = nullptr;
    delete m_pAwardWnd;
    // Lets OpenAwardWnd build a new window for the next award.
    m_pAwardWnd = nullptr;
}

LRESULT CWndChatBar::OnAwardWndClosed(WPARAM, LPARAM)
{
    DeleteAwardWnd();
    return 0;
}
