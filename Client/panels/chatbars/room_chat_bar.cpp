/*
 * Forwards a room window's chat operations to one CWndChatBar held by pointer, so callers need
 * only the forward-declared types. The bar object exists from construction, but its window only
 * after Create succeeds, and the enable calls belong between the two. Methods that test Wnd()
 * first do nothing, or return false, while there is no window; the rest reach the bar object
 * either way. Most records go through as the caller's own pointer or reference, while
 * SendChatRecord builds a local copy.
 */
#include "room_chat_bar.h"

#include "chat_bar.h"
#include "chat_msg_record.h"
#include "chat_view_messages.h"
#include "chat_records.h"

#include <algorithm>
#include <cstring>

CRoomChatBar::CRoomChatBar() : m_bar(std::make_unique<CWndChatBar>()) {}

// Defined here because unique_ptr needs the complete CWndChatBar to delete it, and the header only
// forward-declares that class.
CRoomChatBar::~CRoomChatBar()
{
    // The window goes first, while the bar object is still whole; m_bar itself is freed after this
    // body ends.
    if (m_bar->GetSafeHwnd())
        m_bar->DestroyWindow();
}

void CRoomChatBar::EnableGoldenEgg() { m_bar->EnableGoldenEgg(1); }
void CRoomChatBar::EnableAboutMe() { m_bar->EnableAboutMe(1); }

bool CRoomChatBar::Create(IChatViewHost* room, UINT id, int partnerId, bool secondary, DWORD style)
{
    // Partner and mode are set before the window is created, so code that runs during creation
    // already finds them.
    m_bar->SetPartnerId(partnerId);
    m_bar->SetSecondaryMode(secondary ? 1 : 0);
    return m_bar->Create(u"", style, CRect(), room, id) != FALSE;
}

// m_bar is never null after construction, so a null result means the bar has no window handle,
// before Create or after the window is destroyed.
CWnd* CRoomChatBar::Wnd() const { return m_bar->GetSafeHwnd() ? m_bar.get() : nullptr; }

CHtmlDisplayWnd& CRoomChatBar::Pane() { return m_bar->Pane(); }
CWnd& CRoomChatBar::GoldenEgg() { return m_bar->GoldenEgg(); }
CWnd& CRoomChatBar::AboutMe() { return m_bar->AboutMe(); }

// False covers two cases: no window, or a bar that returned 0 for the record.
bool CRoomChatBar::ShowRoomChat(const void* record) { return Wnd() && m_bar->OnChatMessageIfOpen(record) != 0; }

void CRoomChatBar::ShowEnterLine(WPARAM wParam, const RoomUserRecord& user)
{
    if (Wnd())
        m_bar->OnChatMessage(wParam, reinterpret_cast<LPARAM>(&user));
}

void CRoomChatBar::AddMsgRecord(const ChatMsgRecord& record)
{
    if (Wnd())
        m_bar->AddMsgRecord(&record);
}

void CRoomChatBar::AddMsgRecordIfOpen(const ChatMsgRecord& record)
{
    if (Wnd())
        m_bar->AddMsgRecordIfOpen(record);
}

void CRoomChatBar::AddTimedNotice(const ChatMsgRecord& record)
{
    if (Wnd())
        m_bar->AddTimedNotice(&record);
}

void CRoomChatBar::AddHornMessage(const HornNoticeRecord& horn) { m_bar->AddHornMessage(horn); }
void CRoomChatBar::AddTipLine(const CString& text, const CString& relayText) { m_bar->AddTipLine(text, relayText); }
void CRoomChatBar::AddGiftLines(const GiftNotice& notice, int direct, LONG base)
{
    if (!Wnd())
        return;
    // Only base 0 with direct set skips the queue: (0, 1) takes the default line, while (0, 0) and
    // (7, 1) are both queued, with bases 0 and 7.
    if (base == 0 && direct)
        m_bar->AddGiftLineDefault(notice);
    else
        m_bar->QueueGiftLines(notice, base);
}

void CRoomChatBar::AddGiftSummaryLine(const GiftNotice& notice)
{
    if (Wnd())
        m_bar->AddGiftSummaryLine(notice);
}

void CRoomChatBar::AddTimesTip(const CString& giftText, int hits10, int hits50, int hits100, int coupons)
{
    if (Wnd())
        m_bar->AddTimesTip(giftText, hits10, hits50, hits100, coupons);
}

void CRoomChatBar::AddCarEntranceLine(const CarEntranceRecord& record)
{
    if (Wnd())
        m_bar->AddCarEntranceLine(&record);
}

void CRoomChatBar::AddPackageGiftLine(const PackageGift& gift)
{
    if (Wnd())
        m_bar->AddPackageGiftLine(gift);
}

void CRoomChatBar::AddThanksTip(const CString& html)
{
    if (Wnd())
        m_bar->AddThanksTip(html);
}

void CRoomChatBar::AddPlainTip(const CString& html)
{
    if (Wnd())
        m_bar->AddPlainTip(html);
}

bool CRoomChatBar::SendChatRecord(const void* record, int length, DWORD target, DWORD target2)
{
    // Rejecting length <= 0 also protects the cast below: -1 as size_t would be huge, and min
    // would then copy a full record's worth of bytes.
    if (!Wnd() || !record || length <= 0)
        return false;
    // Zeroed first, so a record shorter than ChatSendRecord leaves the remaining fields 0; a
    // longer one is cut at the struct's size.
    ChatSendRecord copy{};
    std::memcpy(&copy, record, std::min(static_cast<size_t>(length), sizeof copy));
    return m_bar->SendChatText(copy, target, target2).sent;
}

void CRoomChatBar::AddBannerLine(const RoomUserRecord& user, int kind) { m_bar->AddBannerLine(user, kind); }

void CRoomChatBar::AddFlashLine(const CString& height, const CString& width, const CString& movie)
{
    if (Wnd())
        m_bar->AddFlashLine(height, width, movie);
}

void CRoomChatBar::AddPromotionLine()
{
    if (Wnd())
        m_bar->AddPromotionLine();
}

void CRoomChatBar::ShowAwardSummary(const BYTE* record, size_t size, const CString& text)
{
    if (Wnd())
        m_bar->ShowAwardSummary(record, size, text);
}

bool CRoomChatBar::SendRawData(const void* data, int length, int kind) { return m_bar->SendRawData(data, length, kind); }

void CRoomChatBar::BlockAutoReply(LONG userId)
{
    if (Wnd())
        m_bar->BlockAutoReply(userId);
}

void CRoomChatBar::UnblockAutoReply(LONG userId)
{
    if (Wnd())
        m_bar->UnblockAutoReply(userId);
}

// 5 shows and 0 hides the floating window; other commands are ignored.
void CRoomChatBar::ShowFloatWnd(int show)
{
    // Any other show command, such as SW_SHOWNORMAL (1), leaves the egg as it is instead of
    // counting as "show".
    if (Wnd() && (show == SW_SHOW || show == SW_HIDE))
        m_bar->ShowGoldenEgg(show == SW_SHOW ? 1 : 0);
}

void CRoomChatBar::ToggleAutoScroll()
{
    if (Wnd())
        m_bar->ToggleAutoScroll();
}

void CRoomChatBar::ClearChat()
{
    if (Wnd())
        m_bar->ClearChat();
}

void CRoomChatBar::ResetChat()
{
    if (Wnd())
        m_bar->ResetChat();
}

void CRoomChatBar::Repaint()
{
    if (Wnd())
        m_bar->Invalidate();
}

void CRoomChatBar::MoveFloatWnd(const RECT& now, const RECT& before)
{
    if (Wnd())
        m_bar->MoveAwardWnd(now, before);
}

void CRoomChatBar::LayoutTitleButton()
{
    if (Wnd())
        m_bar->LayoutTitleButton();
}

void CRoomChatBar::ShowBroadcastLine(int upper, const BYTE* gift)
{
    // SendMessage returns only after the bar has handled the message, so gift need only stay valid
    // for this call; a posted message could outlive the buffer.
    if (Wnd())
        m_bar->SendMessage(WM_BROADCAST_LINE, upper, reinterpret_cast<LPARAM>(gift));
}

CString CRoomChatBar::TimedNoticePart(int part) const
{
    switch (part) {
    case 1: return m_bar->GetTimedNoticePart1();
    case 2: return m_bar->GetTimedNoticePart2();
    // Part 3 and any value outside 1 to 3, such as 0, give the third part.
    default: return m_bar->GetTimedNoticePart3();
    }
}
