/*
 * Turns chat records, arrivals, departures and notices into rows of text and paints the newest of
 * them. Reports come in by direct call or as WM_PRIVATE_MIC_NOTICE, and both ways lead to
 * OnChatMessage. Every kind of line ends in AddRow, which limits the list and asks for a repaint;
 * OnPaint reads only that list. Rows hold finished text, so a later change of name does not alter
 * them.
 */
#include "chat_view.h"

#include "chat_send_bytes.h"
#include "dc_scopes.h"
#include "room_window_messages.h"
#include "skin_manager.h"
#include "text_utils.h"

BEGIN_MESSAGE_MAP(CChatView, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_MESSAGE(WM_PRIVATE_MIC_NOTICE, OnPrivateMicNotice)
END_MESSAGE_MAP()

namespace {

constexpr int kRowHeight = 20, kMargin = 8;

CString UserLabel(const RoomUserRecord& user)
{
    // The name is a fixed field of 32 units. The %s stops at the first zero, so the padding behind
    // a shorter name does not show.
    CString label;
    label.Format(u"%s(%d)", CString(user.name, 32).str().c_str(), user.userId);
    return label;
}

} // namespace

BOOL CChatView::Create(CWnd* parent, UINT id)
{
    return CWnd::Create(nullptr, u"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, CRect(0, 0, 10, 10), parent, id);
}

CString CChatView::NameOf(LONG userId) const
{
    // Without a lookup function the name is empty and the label is the id alone, such as (1005).
    CString name = m_lookup ? m_lookup(userId) : CString();
    CString label;
    label.Format(u"%s(%d)", name.GetString(), userId);
    return label;
}

void CChatView::AddRow(const CString& row)
{
    m_rows.push_back(row);
    // The 501st row pushes out the oldest. Rows are kept even before the window exists; only the
    // repaint needs a handle.
    while (m_rows.size() > kKeptRows)
        m_rows.pop_front();
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

LRESULT CChatView::OnPrivateMicNotice(WPARAM wParam, LPARAM lParam) { return OnChatMessage(wParam, lParam); }

int CChatView::OnChatMessage(WPARAM wParam, LPARAM lParam)
{
    if (lParam == 0)
        return 0;
    // The low word decides which record type lParam is read as, so the sender must pair them
    // correctly. The high word is ignored: 0x20001 is still an arrival. The text is copied into a
    // row, so the record need only live for the call.
    switch (LOWORD(wParam)) {
    case 0: {
        const auto& record = *reinterpret_cast<const RoomChatRecord*>(lParam);
        CString row = NameOf(record.sessionId); // the sender
        if (record.target != 0) {
            row += u" 对 ";
            row += NameOf(record.target);
        }
        row += u" 说：";
        row += ReceivedChatText(reinterpret_cast<const BYTE*>(&record), sizeof record);
        AddRow(row);
        return 1;
    }
    case 1: AddRow(UserLabel(*reinterpret_cast<const RoomUserRecord*>(lParam)) + CString(u" 进入房间")); return 1;
    case 2: AddRow(UserLabel(*reinterpret_cast<const RoomUserRecord*>(lParam)) + CString(u" 离开房间")); return 1;
    }
    return 0;
}

int CChatView::OnChatMessageIfOpen(const RoomChatRecord* record)
{
    // A null record is let through here, because OnChatMessage answers 0 for it.
    return GetSafeHwnd() ? OnChatMessage(0, reinterpret_cast<LPARAM>(record)) : 0;
}

void CChatView::AddMsgRecordIfOpen(const ChatMsgRecord& record)
{
    if (GetSafeHwnd())
        AddRow(CString(u"[系统] ") + GetChatMsgText(record));
}

void CChatView::AddKind4RecordIfOpen(const ChatMsgRecord& record)
{
    if (GetSafeHwnd())
        AddRow(CString(u"[公告] ") + GetChatMsgText(record));
}

void CChatView::AddHornMessage(const CString& text)
{
    if (GetSafeHwnd())
        AddRow(CString(u"[喇叭] ") + text);
}

void CChatView::ClearPanes()
{
    m_rows.clear();
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

void CChatView::SetOwnUser(int flag, const CString& nick, LONG userId)
{
    // With flag 0 both arguments are ignored and the id returns to 0.
    m_nOwnId = flag ? userId : 0;
    m_strOwnNick = flag ? nick : CString();
}

void CChatView::SetSpeakingRules(int vipOnly, int registeredOnly, int intervalTicks)
{
    m_bVipOnly = vipOnly;
    m_bRegisteredOnly = registeredOnly;
    m_nInterval = intervalTicks;
}

// The newest rows that fit, oldest at the top.
void CChatView::OnPaint()
{
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    dc.FillSolidRect(&rc, RGB(0xFF, 0xFF, 0xFF));
    dc.FillSolidRect(rc.left, rc.top, rc.Width(), 1, g_SkinManager.LineColor);
    // Declared after the paint DC, so the old font and colours are back before the DC itself is
    // closed.
    CDCSaver saved(&dc);
    dc.SelectObject(&g_SkinManager.NormalFont);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(g_SkinManager.ItemTextColor);
    // Only whole rows count: a height of 216 gives (216 - 16) / 20 = 10, and with 500 rows
    // painting starts at index 490.
    const int fit = std::max(0, (rc.Height() - 2 * kMargin) / kRowHeight);
    const size_t first = m_rows.size() > static_cast<size_t>(fit) ? m_rows.size() - fit : 0;
    int y = rc.top + kMargin;
    for (size_t i = first; i < m_rows.size(); ++i, y += kRowHeight) {
        CRect line(rc.left + kMargin, y, rc.right - kMargin, y + kRowHeight);
        dc.DrawText(m_rows[i], &line, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    }
}
