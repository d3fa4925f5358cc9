/*
 * Keeps the room's users in order of arrival, paints them under a title with their number and
 * turns a right click into the room's user menu. The list holds each user id once, which AddUser
 * ensures and the searches by id rely on. The selection is stored as a user id, not as a row.
 * Painting and hit testing share one row geometry, and changes to the list ask for a repaint only
 * when the window exists.
 */
#include "wnd_user_bar.h"

#include "dc_scopes.h"
#include "global_data.h"
#include "chat_rich_edit.h"
#include "room_window_messages.h"
#include "skin_manager.h"
#include "user_rights.h"

#include <algorithm>

BEGIN_MESSAGE_MAP(CWndUserBar, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_RBUTTONDOWN()
END_MESSAGE_MAP()

namespace {

constexpr int kRowHeight = 22, kTitleHeight = 28;

} // namespace

BOOL CWndUserBar::Create(CWnd* parent, UINT id)
{
    return CWnd::Create(nullptr, u"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, CRect(0, 0, 10, 10), parent, id);
}

CString CWndUserBar::RowText(size_t index) const
{
    CString row;
    // The %s ends at the first zero in the 32-unit name field. An index past the end gives an
    // empty string.
    if (index < m_users.size())
        row.Format(u"%s(%d)", CString(m_users[index].name, 32).str().c_str(), m_users[index].userId);
    return row;
}

void CWndUserBar::AddUser(const RoomUserRecord& record)
{
    // A known id is overwritten in place, so a user who is reported twice keeps his row and the
    // title's count stays right.
    auto same = std::find_if(m_users.begin(), m_users.end(), [&](const RoomUserRecord& u) { return u.userId == record.userId; });
    if (same != m_users.end())
        *same = record;
    else
        m_users.push_back(record);
    // The viewer's own record is also handed to the global data, so each update of his row
    // refreshes it there.
    if (g_GlobalData.IsCurrentUserId(static_cast<DWORD>(record.userId)))
        g_GlobalData.SetOwnRoomUser(&record);
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

void CWndUserBar::UpdateUser(const RoomUserRecord& record)
{
    // An update for a user who is not listed is dropped; AddUser alone would append him.
    if (std::any_of(m_users.begin(), m_users.end(), [&](const RoomUserRecord& u) { return u.userId == record.userId; }))
        AddUser(record);
}

void CWndUserBar::SelectUserById(LONG userId)
{
    // Since an id is kept, the highlight stays with the user when rows above him are removed. An
    // id that is not listed highlights nothing.
    m_nSelected = userId;
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

void CWndUserBar::RemoveUser(LONG userId, CWnd* chatWindow)
{
    auto it = std::find_if(m_users.begin(), m_users.end(), [&](const RoomUserRecord& u) { return u.userId == userId; });
    if (it == m_users.end())
        return;
    // Sent before the erase because lParam points at the list's own element, from which the chat
    // view writes its departure row. The list must not change while the message is handled, since
    // the iterator is used again afterwards.
    if (chatWindow && chatWindow->GetSafeHwnd())
        chatWindow->SendMessage(WM_PRIVATE_MIC_NOTICE, 2, reinterpret_cast<LPARAM>(&*it));
    m_users.erase(it);
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

void CWndUserBar::RemoveAll()
{
    m_users.clear();
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

LONG CWndUserBar::FindUserIdByName(const CString& name, int) const
{
    // When two users share a name, the earlier one in the list wins; 0 means that none was found.
    for (const RoomUserRecord& u : m_users)
        if (CString(u.name, 32).str().c_str() == name)
            return u.userId;
    return 0;
}

int CWndUserBar::GetUserIds(LONG* ids, int count) const
{
    int n = 0;
    for (const RoomUserRecord& u : m_users) {
        // count is the room in ids and is tested before each write, so a count of 0 writes
        // nothing. Skipped users take no place: five users, among them the viewer and one guest,
        // give 3.
        if (n >= count)
            break;
        if (g_GlobalData.IsCurrentUserId(static_cast<DWORD>(u.userId)) || CUserRights::IsGuestId(static_cast<DWORD>(u.userId)))
            continue;
        ids[n++] = u.userId;
    }
    return n;
}

int CWndUserBar::RowAt(CPoint point) const
{
    const int first = kTitleHeight + 4;
    // Tested before the division, which rounds towards zero and would make row 0 of a click in the
    // title. Rows start at 32, so y 53 is row 0 and y 54 is row 1.
    if (point.y < first)
        return -1;
    const size_t row = static_cast<size_t>((point.y - first) / kRowHeight);
    return row < m_users.size() ? static_cast<int>(row) : -1;
}

CRect CWndUserBar::RowRect(size_t index) const
{
    CRect rc;
    GetClientRect(&rc);
    // The inverse of RowAt: index 2 starts at 28 + 4 + 44 = 76. OnPaint steps through the same
    // positions, so the three must change together.
    const int top = rc.top + kTitleHeight + 4 + static_cast<int>(index) * kRowHeight;
    return CRect(rc.left, top, rc.right, top + kRowHeight);
}

// The room window opens the user menu for the row's user, from a copy.
void CWndUserBar::OnRButtonDown(UINT, CPoint point)
{
    const int row = RowAt(point);
    if (row < 0)
        return;
    SelectUserById(m_users[static_cast<size_t>(row)].userId);
    // SendMessage returns only when the room has handled the menu. If the list grew or shrank
    // meanwhile, a pointer into it could dangle, whereas the copy stays valid.
    const RoomUserRecord copy = m_users[static_cast<size_t>(row)];
    if (CWnd* room = GetParent())
        room->SendMessage(WM_USER_CONTEXT_MENU, 0, reinterpret_cast<LPARAM>(&copy));
}

void CWndUserBar::OnPaint()
{
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    dc.FillSolidRect(&rc, RGB(0xFF, 0xFF, 0xFF));
    dc.FillSolidRect(rc.left, rc.top, rc.Width(), kTitleHeight, g_SkinManager.PanelColor);
    dc.FillSolidRect(rc.left, rc.top + kTitleHeight - 1, rc.Width(), 1, g_SkinManager.LineColor);
    CDCSaver saved(&dc);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(g_SkinManager.ItemTextColor);
    dc.SelectObject(&g_SkinManager.BoldFont);
    CString title;
    title.Format(u"在线用户(%d)", static_cast<int>(m_users.size()));
    CRect head(rc.left + 8, rc.top, rc.right - 8, rc.top + kTitleHeight);
    dc.DrawText(title, &head, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    dc.SelectObject(&g_SkinManager.NormalFont);
    int y = rc.top + kTitleHeight + 4;
    // Stops at the first row that starts below the window, so the last one shown may be cut off.
    for (size_t i = 0; i < m_users.size() && y < rc.bottom; ++i, y += kRowHeight) {
        const bool own = g_GlobalData.IsCurrentUserId(static_cast<DWORD>(m_users[i].userId)) != 0;
        // The highlight is filled before the text is drawn, as it would otherwise cover the name.
        if (m_users[i].userId == m_nSelected)
            dc.FillSolidRect(rc.left + 2, y, rc.Width() - 4, kRowHeight, g_SkinManager.PanelColor);
        dc.SetTextColor(own ? g_SkinManager.BlueTextColor : g_SkinManager.ItemTextColor);
        CRect row(rc.left + 12, y, rc.right - 8, y + kRowHeight);
        dc.DrawText(RowText(i), &row, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    }
}
