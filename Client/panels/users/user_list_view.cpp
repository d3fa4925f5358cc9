/*
 * Shows room users as an owner-drawn list whose records stay outside the control: the control
 * knows a row count, and painting, tips and clicks ask Rows() for the record. After the rows
 * change, SyncRows must run to renew the count and put the selection back by user id. Painting
 * turns a record into row codes with CodesOf, or into a wide badge, and DrawBadge turns those into
 * pictures and a text colour. A timer repaints the animated cells in view. Menus and chat targets
 * go to the room through m_pRoom, and a user's details to the popup card m_card.
 */
#include "user_list_view.h"

#include "badge_drawer.h"
#include "dc_scopes.h"
#include "global_data.h"
#include "paths.h"
#include "skin_draw.h"
#include "skin_manager.h"
#include "user_badge_pictures.h"
#include "user_classes.h"
#include "user_picture_paths.h"
#include "user_rights.h"
#include "user_wide_badge.h"

#include <algorithm>

using R = CUserRights;

IMPLEMENT_DYNAMIC(CUserListView, CListCtrlEx)

BEGIN_MESSAGE_MAP(CUserListView, CListCtrlEx)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_TIMER()
    ON_WM_MOUSEMOVE()
    ON_NOTIFY_REFLECT(NM_RCLICK, OnRightClick)
    ON_NOTIFY_REFLECT(NM_CLICK, OnClick)
    ON_NOTIFY_REFLECT(LVN_ITEMCHANGED, OnItemChanged)
END_MESSAGE_MAP()

namespace {

const NoUserEvents kNoEvents;

// The inner string takes all 32 characters of the field and the outer one stops at the first zero,
// so a name that fills the field without a terminator is still read within its bounds.
CString Nickname(const RoomUserRecord& user) { return CString(CString(user.name, 32).GetString()); }

CString IdText(LONG id)
{
    CString text;
    text.Format(u"%d", id);
    return text;
}

HBITMAP LoadMark(const char16_t* file) { return g_SkinManager.LoadBitmap(CSkinManager::SkinFolder() + file, 0xFF00FF); }

SIZE BitmapSize(HBITMAP bitmap)
{
    // Zeroed first, so a missing bitmap measures 0 by 0 and takes no space in a row.
    BITMAP info{};
    if (bitmap)
        ::GetObjectW(bitmap, sizeof info, &info);
    return {info.bmWidth, info.bmHeight};
}

void DrawBitmapAt(CDC* dc, HBITMAP bitmap, int x, int y)
{
    if (bitmap)
        DrawStripRow(dc, x, y, bitmap, 1, 0, 0xFF00FF);
}

} // namespace

CUserListView::CUserListView(BOOL dialogHosted, UserListKind kind) : m_kind(kind), m_bDialogHosted(dialogHosted)
{
    m_nRowHeight = kind == UserListKind::Wide ? 38 : 23;
}

CUserListView::~CUserListView()
{
    for (HBITMAP* b : {&m_hZun, &m_hIos, &m_hAndroid})
        if (*b)
            ::DeleteObject(*b);
}

BOOL CUserListView::Create(CWnd* parent, UINT id, const RECT& rect)
{
    // With LVS_OWNERDATA the control stores no items, just their number, so a row's content has to
    // be found by its index each time.
    return CListCtrl::Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_OWNERDATA, rect, parent, id);
}

int CUserListView::OnCreate(LPCREATESTRUCT cs)
{
    const int height = m_nRowHeight;
    if (CListCtrlEx::OnCreate(cs) == -1)
        return -1;
    SetItemHeight(height);
    // Without the card the list is not created at all, since -1 makes the window creation fail; a
    // missing tip window is tolerated, and the tip code tests for it.
    if (!m_card.Create(this))
        return -1;
    m_card.SetDelay(3, 200);
    m_card.SetDelay(2, 500);
    m_card.SetMargins(CRect(5, 8, 5, 5));
    m_card.SetCardSize(260, 150);
    m_card.SetBackgroundColor(g_SkinManager.TintColor(0xF5EACF));
    m_card.SetTextColor(g_SkinManager.ItemTextColor);
    m_card.SetButtonsHidden(TRUE);
    m_card.SetEvents(m_pEvents);
    if (m_tip.Create(this))
        m_tip.Activate(FALSE);
    const bool single = m_kind == UserListKind::New || m_kind == UserListKind::Wide;
    // The header is hidden, so the column titles below do not appear on screen.
    ModifyStyle(0, LVS_REPORT | LVS_NOCOLUMNHEADER | (single ? LVS_SINGLESEL : 0));
    AddExtendedStyle(LVS_EX_SUBITEMIMAGES | LVS_EX_FULLROWSELECT | LVS_EX_INFOTIP |
                     (m_kind == UserListKind::Check ? LVS_EX_CHECKBOXES : 0));
    // DrawReportRow and AnimatedCells rely on these positions. The plain list has a column for the
    // state picture, which puts the name in 3 and the id in 4; the new and check lists have them
    // in 2 and 3. A column added here has to be added there too.
    switch (m_kind) {
    case UserListKind::Plain:
        InsertColumn(0, u"", LVCFMT_LEFT, 25);
        InsertColumn(1, u"", LVCFMT_LEFT, 22);
        InsertColumn(2, u"", LVCFMT_LEFT, 19);
        InsertColumn(3, u"昵称", LVCFMT_LEFT, 110);
        InsertColumn(4, u"用户ID", LVCFMT_LEFT, 80);
        break;
    case UserListKind::New:
        InsertColumn(0, u"", LVCFMT_LEFT, 25);
        InsertColumn(1, u"", LVCFMT_LEFT, 22);
        InsertColumn(2, u"昵称", LVCFMT_LEFT, 110);
        InsertColumn(3, u"用户ID", LVCFMT_LEFT, 80);
        break;
    case UserListKind::Check:
        InsertColumn(0, u"", LVCFMT_LEFT, 23);
        InsertColumn(1, u"", LVCFMT_LEFT, 23);
        InsertColumn(2, u"昵称", LVCFMT_LEFT, 100);
        InsertColumn(3, u"用户ID", LVCFMT_LEFT, 80);
        break;
    // A single column, because DrawWideRow places everything in the row itself.
    case UserListKind::Wide: InsertColumn(0, u"", LVCFMT_LEFT, 231); break;
    }
    CListCtrlEx::SetBkColor(0xFFFFFF);
    SetTextColor(g_SkinManager.ItemTextColor);
    m_crOddRow = g_SkinManager.TintColor(0xFDEFE0);
    SetImageListFromFile(CSkinManager::SkinFolder() + u"room_user_flag.bmp", 0xFF00FF);
    // A wish to animate given before the window existed was only stored; the timer can start now.
    if (m_bAnimate)
        EnableBadgeAnimation(TRUE);
    m_stateImages.Create(16, 16, ILC_COLORDDB | ILC_MASK, 10, 1);
    if (auto strip = static_cast<HBITMAP>(::LoadImageW(nullptr, CSkinManager::SkinFolder() + u"camera.bmp", IMAGE_BITMAP,
                                                       0, 0, LR_LOADFROMFILE))) {
        CBitmap bitmap;
        // Attach hands the strip to the CBitmap, which deletes it at the end of the block. The
        // image list keeps its own copy of the pictures.
        bitmap.Attach(strip);
        m_stateImages.Add(&bitmap, 0xFF00FF);
    }
    // Only these two kinds draw the marks; in the others the handles stay null.
    if (m_kind == UserListKind::New || m_kind == UserListKind::Wide) {
        m_hZun = LoadMark(u"zun.bmp");
        m_hIos = LoadMark(u"IOS.bmp");
        m_hAndroid = LoadMark(u"android.bmp");
    }
    return 0;
}

void CUserListView::OnDestroy()
{
    if (m_nAnimationTimer)
        KillTimer(m_nAnimationTimer);
    m_nAnimationTimer = 0;
    // The card is a popup, not a child inside the list, so it is destroyed here by hand.
    if (m_card.GetSafeHwnd())
        m_card.DestroyWindow();
    CListCtrlEx::OnDestroy();
}

void CUserListView::EnableBadgeAnimation(BOOL on)
{
    m_bAnimate = on;
    if (!GetSafeHwnd())
        return;
    // The wish is remembered even when the gif is missing, but no timer runs then. The test of
    // m_nAnimationTimer keeps a second call from starting another.
    if (on && !m_nAnimationTimer && g_SkinManager.GetRedCapGif())
        m_nAnimationTimer = SetTimer(kAnimationTimer, 300, nullptr);
    else if (!on && m_nAnimationTimer) {
        KillTimer(m_nAnimationTimer);
        m_nAnimationTimer = 0;
    }
}

int CUserListView::RowCount() const
{
    // A wide list with a guest count of zero or more has one extra row at the end with no record
    // behind it: 12 users and a count of 0 make 13 rows. Code that takes a row number must
    // therefore expect a null record.
    return Rows().Count() + (m_kind == UserListKind::Wide && m_nGuestCount >= 0 ? 1 : 0);
}

const RoomUserRecord* CUserListView::RecordAt(int row) const { return Rows().RecordAt(row); }

void CUserListView::SyncRows()
{
    if (!GetSafeHwnd())
        return;
    // The selection belongs to a user, not to a row number: it follows him,
    // and goes when he does.
    const LONG selected = m_selectedId;
    // Setting item states makes the control report changes. While this flag is up OnItemChanged
    // ignores them, so restoring the selection does not choose the chat target again.
    m_syncing = true;
    SetItemCountEx(RowCount());
    const int row = selected ? Rows().RowOf(selected) : -1;
    if (row >= 0) {
        SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        m_nCardRow = row;
    } else if (GetSelectedCount() > 0) {
        // Item -1 stands for all rows. Otherwise the highlight would stay at the old row number,
        // where another user may stand now.
        SetItemState(-1, 0, LVIS_SELECTED);
    }
    m_syncing = false;
    // Another user may now be under a pointer that has not moved, so the remembered tip cell is
    // forgotten and the next mouse move works the tip out again.
    m_nTipRow = m_nTipColumn = -1;
    Invalidate(FALSE);
}

LONG CUserListView::SelectedUserId() const
{
    // With nothing selected the row is -1, which has no record, and the answer is 0.
    const int row = GetNextItem(-1, LVNI_SELECTED);
    const RoomUserRecord* user = RecordAt(row);
    return user ? user->userId : 0;
}

int CUserListView::SelectUserRow(LONG userId)
{
    const int row = Rows().RowOf(userId);
    if (row < 0 || !GetSafeHwnd())
        return -1;
    // The caller chose the user: the selection is not his choice again.
    m_syncing = true;
    // Cleared first, because the kinds without LVS_SINGLESEL would keep the old rows selected
    // beside the new one.
    SetItemState(-1, 0, LVIS_SELECTED);
    SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_syncing = false;
    // Stored by hand, since OnItemChanged, which normally does it, was silenced above.
    m_selectedId = userId;
    m_nCardRow = row;
    EnsureVisible(row, FALSE);
    return row;
}

int CUserListView::UpdateUserRow(const RoomUserRecord& user)
{
    if (Rows().Find(user.userId)) {
        // From now on CodesOf works out this user's state with MicPrecedence::PrivateFirst. A user
        // who is not in the rows is not remembered.
        m_privateFirst.insert(user.userId);
        // With a shared source the rows belong to it, and the list does not change them itself.
        if (!m_pSource)
            m_ownRows.Update(user);
        // Looked up after the update, which may have moved the user to another row.
        const int row = Rows().RowOf(user.userId);
        RedrawItems(row, row);
    }
    return RowCount();
}

void CUserListView::SetGuestCount(int count)
{
    if (m_kind != UserListKind::Wide)
        return;
    // A negative count takes the extra row away again, so the control's row count has to be
    // renewed either way.
    m_nGuestCount = count;
    SyncRows();
}

void CUserListView::ReloadSkin()
{
    if (m_card.GetSafeHwnd()) {
        m_card.SetBackgroundColor(g_SkinManager.TintColor(0xF5EACF));
        m_card.SetTextColor(g_SkinManager.ItemTextColor);
    }
    if (!GetSafeHwnd())
        return;
    CListCtrlEx::SetBkColor(g_SkinManager.TintColor(0xFFFFFF));
    SetTextColor(g_SkinManager.ItemTextColor);
    m_crOddRow = g_SkinManager.TintColor(0xFDEFE0);
    Invalidate(TRUE);
}

UserListViewer CUserListView::Viewer() const
{
    UserListViewer viewer;
    viewer.role = g_GlobalData.OwnRoomUser.roleWord;
    viewer.userId = g_GlobalData.OwnRoomUser.userId;
    viewer.privilegedId = g_GlobalData.PrivilegedViewerId;
    return viewer;
}

UserRowCodes CUserListView::CodesOf(const RoomUserRecord& user) const
{
    UserRowCodes codes = BuildRowCodes(user, m_pEvents ? *m_pEvents : kNoEvents, Viewer(), m_kind,
                                       m_pRoom && m_pRoom->IsConsentMicUser(user.userId));
    // BuildRowCodes has already filled in a state; for these users it is replaced by one with the
    // other precedence. The plain list counts its states from 0 to 4, while the new list packs
    // several marks into one number, so each needs its own function.
    if (m_privateFirst.count(user.userId)) {
        const bool consent = m_pRoom && m_pRoom->IsConsentMicUser(user.userId);
        codes.state = m_kind == UserListKind::Plain ? PlainStateCode(user, consent, MicPrecedence::PrivateFirst)
                                                    : NewStateCode(user, consent, MicPrecedence::PrivateFirst);
    }
    return codes;
}

// Tips ------------------------------------------------------------------------

CRect CUserListView::CellRect(int row, int column) const
{
    CRect cell;
    GetSubItemRect(row, column, LVIR_BOUNDS, cell);
    return cell;
}

// Gives 1 over the badge at the top left, 2 over the 21-pixel square at the bottom right and 0
// elsewhere. The right edge is worked out as in DrawWideRow, so the zone stays with the icons
// drawn there; change both together.
int CUserListView::WideZone(int row, CPoint point) const
{
    CRect bounds;
    GetItemRect(row, &bounds, LVIR_BOUNDS);
    CRect client;
    GetClientRect(&client);
    bounds.right = std::min(bounds.right, client.right);
    if (CRect(bounds.left + 3, bounds.top + 5, bounds.left + 23, bounds.top + 21).PtInRect(point))
        return 1;
    if (GetStyle() & WS_VSCROLL)
        bounds.right -= ::GetSystemMetrics(SM_CXVSCROLL);
    if (CRect(bounds.right - 21, bounds.bottom - 21, bounds.right, bounds.bottom).PtInRect(point))
        return 2;
    return 0;
}

CString CUserListView::TipAt(CPoint point) const
{
    int column = -1;
    const int row = SubItemHitTest(point, &column);
    const RoomUserRecord* user = RecordAt(row);
    if (!user)
        return CString();
    if (m_kind == UserListKind::Wide)
        return WideZoneTip(*user, WideZone(row, point), Viewer());
    return CellTip(*user, column, Viewer(), m_kind);
}

void CUserListView::OnMouseMove(UINT flags, CPoint point)
{
    if (m_kind == UserListKind::Check || !m_tip.GetSafeHwnd()) {
        CListCtrlEx::OnMouseMove(flags, point);
        return;
    }
    int column = -1;
    const int row = SubItemHitTest(point, &column);
    // A wide row has one column, so its zone takes the column's place in the remembered tip cell.
    const int zone = m_kind == UserListKind::Wide && row >= 0 ? WideZone(row, point) : column;
    // Still in the same cell: the tip is left alone, so small movements do not disturb one that is
    // showing.
    if (row == m_nTipRow && zone == m_nTipColumn) {
        CListCtrlEx::OnMouseMove(flags, point);
        return;
    }
    if (m_kind == UserListKind::Wide && row >= 0 && !RecordAt(row)) {
        CListCtrlEx::OnMouseMove(flags, point);
        return; // the guest-count row leaves the tip as it was
    }
    const CString text = row >= 0 ? TipAt(point) : CString();
    if (text.IsEmpty()) {
        // The whole list is a single tool of the tip window. An empty text removes it, the first
        // text adds it and later texts replace the one it has.
        if (m_tip.GetToolCount() > 0)
            m_tip.DelTool(this);
        m_tip.Activate(FALSE);
    } else if (m_tip.GetToolCount() == 0) {
        m_tip.AddTool(this, text);
        m_tip.Activate(TRUE);
    } else {
        m_tip.UpdateTipText(text, this);
    }
    m_nTipRow = row;
    m_nTipColumn = zone;
    CListCtrlEx::OnMouseMove(flags, point);
}

BOOL CUserListView::PreTranslateMessage(MSG* msg)
{
    if (m_kind == UserListKind::Check) {
        // Answering TRUE ends these messages here, so the keyboard can neither move the selection
        // nor search in the check list.
        if (msg->message == WM_KEYDOWN || msg->message == WM_KEYUP || msg->message == WM_CHAR)
            return TRUE;
        return CListCtrlEx::PreTranslateMessage(msg);
    }
    if (m_tip.GetSafeHwnd())
        m_tip.RelayEvent(msg);
    // The card learns of pointer moves and clicks in the list through this call alone; without it
    // a click would not hide the card.
    if (m_card.GetSafeHwnd())
        m_card.RelayEvent(msg);
    return CListCtrlEx::PreTranslateMessage(msg);
}

// Requests to the room window ------------------------------------------------

void CUserListView::OnRightClick(NMHDR* n, LRESULT* result)
{
    *result = 0;
    m_card.Hide();
    if (m_kind == UserListKind::Check)
        return;
    const auto* item = reinterpret_cast<NMITEMACTIVATE*>(n);
    const RoomUserRecord* user = RecordAt(item->iItem);
    if (!user || !m_pRoom)
        return;
    CWnd* room = m_pRoom->MenuWindow();
    if (!room || !room->GetSafeHwnd())
        return;
    // The room gets a copy because the rows may change while its menu is open. SendMessage returns
    // only when the room is done, so the local copy lives long enough; the receiver must not keep
    // the pointer, and posting the message would leave it dangling.
    const RoomUserRecord copy = *user;
    room->SendMessage(m_bDialogHosted ? WM_USER_LIST_DIALOG_MENU : WM_USER_LIST_MENU, static_cast<WPARAM>(m_nListId),
                      reinterpret_cast<LPARAM>(&copy));
}

void CUserListView::OnClick(NMHDR* n, LRESULT* result)
{
    *result = 0;
    if (m_kind != UserListKind::Check)
        return;
    const auto* item = reinterpret_cast<NMITEMACTIVATE*>(n);
    const RoomUserRecord* user = RecordAt(item->iItem);
    if (!user)
        return;
    const CRect box = CellRect(item->iItem, 0);
    // Only a click within the first column toggles the tick. Ticks are kept by user id in
    // m_checked, not by row, so they stay with the user when rows move.
    if (item->ptAction.x >= box.left && item->ptAction.x < box.right) {
        SetCheck(user->userId, !IsChecked(user->userId));
        RedrawItems(item->iItem, item->iItem);
    }
}

void CUserListView::OnItemChanged(NMHDR* n, LRESULT* result)
{
    *result = 0;
    const auto* item = reinterpret_cast<NMLISTVIEW*>(n);
    // Only a row that has just become selected counts. Item -1 reports a change to all rows at
    // once, and m_syncing marks changes this class makes itself.
    if (m_syncing || item->iItem < 0 || item->uChanged != LVIF_STATE || !(item->uNewState & LVIS_SELECTED))
        return;
    m_nCardRow = item->iItem;
    const RoomUserRecord* user = RecordAt(GetSelectedItem());
    if (!user)
        return;
    // Stored before the test of the kind, so SyncRows can restore the selection in the check list
    // too, which sets no chat target.
    m_selectedId = user->userId;
    if (m_kind == UserListKind::Check || !m_pRoom)
        return;
    // Selecting oneself moves the selection but does not make oneself the chat target.
    if (!g_GlobalData.IsCurrentUserId(static_cast<DWORD>(user->userId)))
        m_pRoom->SelectChatTarget(Nickname(*user), user->userId);
}

void CUserListView::ShowUserCard(const RoomUserRecord* user)
{
    if (!user || !m_card.GetSafeHwnd())
        return;
    // Handed over again, in case the lookup has changed since OnCreate.
    m_card.SetEvents(m_pEvents);
    m_card.SetAvatar(GetAppPath() + u"Skins\\Avatar\\" + CString(CString(user->secondText, 28).GetString()));
    m_card.SetUser(user);
    m_card.SetNickname(Nickname(*user));
    m_card.SetUserIdText(user->userId);
    m_card.SetExperience(user->value1);
    m_card.SetExpValue(user->value2);
    CRect row;
    // When the remembered row no longer exists, an empty rectangle is used and the card opens at
    // the top of the list.
    if (!GetItemRect(m_nCardRow, &row, LVIR_BOUNDS))
        row = CRect(0, 0, 0, 0);
    ClientToScreen(&row);
    CRect window;
    GetWindowRect(&window);
    // The card opens below the row, in line with the list's left edge. It gets 5000 ms at first;
    // after that the 500 ms set in OnCreate apply.
    m_card.ShowAt(window.left, row.bottom, this, 0, 0, 5000);
    // ShowAt gave the focus to the card; the list takes it back.
    SetFocus();
}

// Check boxes -----------------------------------------------------------------

void CUserListView::SetCheck(LONG userId, bool on)
{
    if (on)
        m_checked.insert(userId);
    else
        m_checked.erase(userId);
}

int CUserListView::CountChecked() const
{
    int n = 0;
    // Only users now in the rows are counted; a ticked id whose user is not among them adds
    // nothing.
    for (int row = 0; row < Rows().Count(); ++row)
        n += IsChecked(Rows().RecordAt(row)->userId) ? 1 : 0;
    return n;
}

namespace {

template <class Pick>
void CheckWhere(const CUserOrderList& rows, std::set<LONG>& checked, bool on, Pick pick)
{
    for (int row = 0; row < rows.Count(); ++row) {
        const RoomUserRecord& user = *rows.RecordAt(row);
        // Users who do not match keep their tick as it was, so calls for several groups add up.
        // Turning a group off also clears matching users that another call ticked.
        if (!pick(user))
            continue;
        if (on)
            checked.insert(user.userId);
        else
            checked.erase(user.userId);
    }
}

} // namespace

void CUserListView::SetCheckAll(bool on)
{
    CheckWhere(Rows(), m_checked, on, [](const RoomUserRecord&) { return true; });
    Invalidate(FALSE);
}

void CUserListView::SetCheckHosts(bool on)
{
    CheckWhere(Rows(), m_checked, on, [](const RoomUserRecord& u) {
        const DWORD r = u.roleWord;
        return R::IsHost(r) || R::IsStar1Speaker(r) || R::IsStar2Speaker(r) || R::IsStar3Speaker(r) ||
               R::IsStar4Speaker(r) || R::IsStar5Host(r) || R::IsStarOrSuperSpeaker(r) || R::IsSuperHost(r);
    });
    Invalidate(FALSE);
}

void CUserListView::SetCheckRoomManagers(bool on)
{
    CheckWhere(Rows(), m_checked, on, [](const RoomUserRecord& u) {
        const DWORD r = u.roleWord;
        return R::IsRoomOwner(r) || R::IsRoomManager(r) || R::IsDeputyRoomOwner(r) || R::IsVip6(r) || R::IsVip7(r);
    });
    Invalidate(FALSE);
}

void CUserListView::SetCheckVipAndAbove(bool on)
{
    CheckWhere(Rows(), m_checked, on, [](const RoomUserRecord& u) {
        const DWORD r = u.roleWord;
        return R::IsVip1(r) || R::IsVip2(r) || R::IsVip3(r) || R::IsVip4(r) || R::IsVip5(r) || R::IsVip6(r) ||
               R::IsVip7(r) || R::IsSysManager(r) || R::IsPatrolManager(r) || R::IsSysManagerVip7(r) ||
               R::IsGeneralWife(r) || R::IsGrandGeneral(r) || R::IsSysManagerVip6(r) || R::IsSysSeller(r);
    });
    // Hosts belong to this choice as well. The call also repaints the list, so no Invalidate is
    // needed here.
    SetCheckHosts(on);
}

// Writes the ids of ticked users in row order, leaving guests out. The answer is 1 when all of
// them fitted, which includes finding none, and 0 when there were more than capacity: with room
// for two and three ticked, two ids have been written and the answer is 0. The number stored is
// not returned.
int CUserListView::GetCheckedUserIds(LONG* ids, int capacity) const
{
    int stored = 0;
    for (int row = 0; row < Rows().Count(); ++row) {
        const RoomUserRecord& user = *Rows().RecordAt(row);
        if (!IsChecked(user.userId) || IsGuest(user))
            continue;
        if (stored >= capacity)
            return 0;
        ids[stored++] = user.userId;
    }
    return 1;
}

// The animation tick -----------------------------------------------------------

std::vector<std::pair<int, int>> CUserListView::AnimatedCells() const
{
    std::vector<std::pair<int, int>> cells;
    if (!GetSafeHwnd())
        return cells;
    const int first = GetTopIndex();
    // Includes the row cut off at the bottom: with row 5 on top and 10 whole rows in view, rows 5
    // to 15 are looked at. The limit from Rows() leaves out the guest-count row.
    const int last = std::min(Rows().Count() - 1, first + GetCountPerPage());
    CRect client;
    GetClientRect(&client);
    for (int row = first; row <= last; ++row) {
        CRect bounds;
        if (!GetItemRect(row, &bounds, LVIR_BOUNDS) || bounds.top >= client.bottom)
            break; // below the fold
        const RoomUserRecord* user = RecordAt(row);
        if (!user)
            continue;
        // A wide row is repainted whole, since its badges share the one column.
        if (m_kind == UserListKind::Wide) {
            cells.emplace_back(row, 0);
            continue;
        }
        const UserRowCodes codes = CodesOf(*user);
        const int tagColumn = m_kind == UserListKind::Plain ? 2 : 1;
        // The check list has one combined code, so both tests are asked about it and the cell is
        // always column 1.
        if (m_kind == UserListKind::Check) {
            if (IsAnimatedRankCell(codes.rank, m_kind) || IsAnimatedTagCell(codes.rank))
                cells.emplace_back(row, 1);
            continue;
        }
        if (IsAnimatedRankCell(codes.rank, m_kind))
            cells.emplace_back(row, 0);
        if (IsAnimatedTagCell(codes.tag))
            cells.emplace_back(row, tagColumn);
    }
    return cells;
}

void CUserListView::RedrawCell(int, int, const CRect& cell) { InvalidateRect(&cell, FALSE); }

void CUserListView::Tick()
{
    // This only marks the cells as due for painting. The paint comes later, after the step below,
    // and so shows the new frame.
    for (const auto& [row, column] : AnimatedCells())
        RedrawCell(row, column, CellRect(row, column));
    // The check list repaints its cells without advancing the frames itself.
    if (m_kind != UserListKind::Check)
        StepBadgeAnimations();
}

void CUserListView::OnTimer(UINT_PTR id)
{
    // The second test keeps a timer with id 0 from matching while no animation timer runs.
    if (id == m_nAnimationTimer && m_nAnimationTimer)
        Tick();
    else
        CListCtrlEx::OnTimer(id);
}

// Painting ---------------------------------------------------------------------

void CUserListView::DrawBadge(CDC* dc, const BadgeCell& cell, CPoint at, bool odd, COLORREF& textColour)
{
    switch (cell.kind) {
    case BadgeCell::BadgeImage:
        // An index beyond the loaded strip draws nothing, which also covers a strip that is
        // missing or too short.
        if (CImageList* images = GetImageList(LVSIL_SMALL); images && cell.index < images->GetImageCount())
            images->Draw(dc, cell.index, at, ILD_TRANSPARENT);
        break;
    case BadgeCell::RedVip: DrawBitmapAt(dc, g_SkinManager.GetRedVipBitmap(), at.x, at.y); break;
    case BadgeCell::PurpleVip: DrawBitmapAt(dc, g_SkinManager.GetPurpleVipBitmap(), at.x, at.y); break;
    case BadgeCell::HostLevelImage: DrawBitmapAt(dc, g_SkinManager.GetHostLevelImage(cell.index), at.x, at.y); break;
    case BadgeCell::Animation:
        // The animation is given the row's background colour, so it has to be the same one the row
        // was filled with.
        DrawBadgeAnimation(dc, cell.animation, at, odd ? m_crOddRow : GetBkColor(), m_bAnimate != FALSE);
        break;
    case BadgeCell::Nothing: break;
    }
    // The colour is passed on from badge to badge, so a later badge in the row can replace what an
    // earlier one chose. Lists with m_bPlainNames ignore highlight and black, but grey still
    // applies.
    switch (cell.colour) {
    case NameColour::Highlight:
        if (!m_bPlainNames)
            textColour = m_crHighlight;
        break;
    case NameColour::Grey: textColour = 0x999999; break;
    case NameColour::Black:
        if (!m_bPlainNames)
            textColour = 0;
        break;
    case NameColour::Unchanged: break;
    }
}

void CUserListView::DrawItem(LPDRAWITEMSTRUCT d)
{
    CDC* dc = CDC::FromHandle(d->hDC);
    const int row = static_cast<int>(d->itemID);
    CRect bounds;
    GetItemRect(row, &bounds, LVIR_BOUNDS);
    CRect client;
    GetClientRect(&client);
    // Widened to the window's edge, so the background also covers the space right of the last
    // column.
    bounds.right = std::max(bounds.right, client.right);
    const bool selected = (d->itemState & ODS_SELECTED) != 0;
    CDCSaver saved(dc);
    if (m_kind == UserListKind::Wide) {
        DrawWideRow(dc, row, RecordAt(row), bounds, selected);
        return;
    }
    const RoomUserRecord* user = RecordAt(row);
    if (!user) {
        dc->FillSolidRect(&bounds, GetBkColor());
        return;
    }
    DrawReportRow(dc, row, *user, bounds, selected);
}

void CUserListView::DrawReportRow(CDC* dc, int row, const RoomUserRecord& user, const CRect& bounds, bool selected)
{
    if (selected) {
        // The strip for selected rows holds three states: 1 is the selected row with the focus, 0
        // the other selected ones.
        const int state = (GetItemState(row, LVIS_FOCUSED) & LVIS_FOCUSED) ? 1 : 0;
        DrawThreePartH(dc, bounds.left, bounds.top, bounds.right, bounds.bottom, g_SkinManager.Bitmap(SkinImage::ListItem), 3, state,
                       nullptr);
    } else {
        dc->FillSolidRect(&bounds, OddRow(row) ? m_crOddRow : GetBkColor());
    }
    dc->SetBkMode(TRANSPARENT);
    COLORREF colour = g_SkinManager.ItemTextColor;
    CDCSelector font(dc, GetFont() ? GetFont() : &g_SkinManager.NormalFont);
    const UserRowCodes codes = CodesOf(user);
    const bool odd = OddRow(row);
    const auto pictureAt = [&](int column) {
        const CRect cell = CellRect(row, column);
        // Pictures 16 pixels high are centred in the cell: in a row 23 high they start 3 below its
        // top.
        return CPoint(cell.left + 2, cell.top + (cell.Height() - 16) / 2);
    };
    // The colour is taken by reference when the text is drawn, so the badges, which may change it,
    // have to be drawn first. startX moves a name to the right of marks in the same cell and has
    // no effect when it is 0.
    const auto text = [&](int column, const CString& value, int startX) {
        CRect cell = CellRect(row, column);
        cell.left = std::max(cell.left, startX);
        cell.DeflateRect(5, 0);
        dc->SetTextColor(colour);
        dc->DrawText(value, &cell, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    };
    int nameColumn = 2, idColumn = 3;
    switch (m_kind) {
    case UserListKind::Check: {
        const CRect cell = CellRect(row, 0);
        // A square with sides 8 less than the row height: 15 by 15 in a row of 23.
        CRect box(cell.left + 5, cell.top + 4, cell.left + 5 + (cell.Height() - 8), cell.bottom - 4);
        dc->FillSolidRect(&box, 0x808080);
        CRect inside = box;
        inside.DeflateRect(1, 1);
        dc->FillSolidRect(&inside, 0xFFFFFF);
        if (IsChecked(user.userId)) {
            CPen tick(PS_SOLID, 2, 0x000000);
            CDCSelector pen(dc, &tick);
            dc->MoveTo(inside.left + 2, inside.top + inside.Height() / 2);
            dc->LineTo(inside.left + inside.Width() / 2 - 1, inside.bottom - 3);
            dc->LineTo(inside.right - 2, inside.top + 2);
        }
        DrawBadge(dc, CombinedCell(codes.rank), pictureAt(1), odd, colour);
        break;
    }
    case UserListKind::Plain:
        DrawBadge(dc, RankCell(codes.rank, m_kind), pictureAt(0), odd, colour);
        if (codes.state >= 0 && codes.state <= 4) {
            m_stateImages.Draw(dc, codes.state, pictureAt(1), ILD_TRANSPARENT);
            // With plain names the badges may not highlight, but a state above 1 still does. The
            // tag badge is drawn afterwards and can still turn the name grey.
            if (m_bPlainNames && codes.state > 1)
                colour = m_crHighlight;
        }
        if (codes.tag >= 0)
            DrawBadge(dc, TagCell(codes.tag), pictureAt(2), odd, colour);
        nameColumn = 3;
        idColumn = 4;
        break;
    case UserListKind::New: {
        DrawBadge(dc, RankCell(codes.rank, m_kind), pictureAt(0), odd, colour);
        if (codes.tag >= 0)
            DrawBadge(dc, TagCell(codes.tag), pictureAt(1), odd, colour);
        const CRect cell = CellRect(row, 2);
        int x = cell.left, textStart = cell.left;
        // Three marks share the number: 8 is the zun mark, the three bits above it the device, and
        // the lowest three the microphone picture. 42 is 32 + 8 + 2, so it shows the zun mark,
        // device 2 and picture 2. The value -1 has all bits set and must be kept out.
        if (codes.state != -1) {
            if (codes.state & 8) {
                const SIZE size = BitmapSize(m_hZun);
                DrawBitmapAt(dc, m_hZun, x + 3, cell.top + (cell.Height() - size.cy) / 2);
                x += 3 + size.cx;
                textStart = x;
            }
            const int device = (codes.state >> 4) & 7;
            if (HBITMAP mark = device == 1 ? m_hAndroid : device == 2 ? m_hIos : nullptr) {
                const SIZE size = BitmapSize(mark);
                DrawBitmapAt(dc, mark, x + 3, cell.top + (cell.Height() - size.cy) / 2);
                // The next picture starts at a fixed step of 16 whatever the mark's width, while a
                // name that follows directly gets 3 pixels more.
                x += 16;
                textStart = x + 3;
            }
            const int mic = codes.state % 8;
            if (mic >= 1 && mic <= 4) {
                m_stateImages.Draw(dc, mic, CPoint(x, cell.top + (cell.Height() - 16) / 2), ILD_TRANSPARENT);
                x += 16;
                textStart = x;
                if (m_bPlainNames && mic > 1)
                    colour = m_crHighlight;
            }
        }
        text(2, Nickname(user), textStart);
        text(3, IdText(user.userId), 0);
        return;
    }
    case UserListKind::Wide: return;
    }
    text(nameColumn, Nickname(user), 0);
    text(idColumn, IdText(user.userId), 0);
}

void CUserListView::DrawWideRow(CDC* dc, int row, const RoomUserRecord* user, const CRect& rowBounds, bool selected)
{
    CRect b = rowBounds;
    dc->FillSolidRect(&b, selected ? 0xBBDBF2 : OddRow(row) ? 0xFFEBEE : 0xFCF5F9);
    dc->SetBkMode(TRANSPARENT);
    CDCSelector font(dc, GetFont() ? GetFont() : &g_SkinManager.NormalFont);
    // No record means the extra row that RowCount adds for the guests; its label and number are
    // drawn and nothing else.
    if (!user) {
        const CString label = u"游客总数：";
        dc->SetTextColor(g_SkinManager.ItemTextColor);
        dc->TextOut(b.left + 31, b.top + 5, label);
        dc->SetTextColor(0x0000FF);
        dc->TextOut(b.left + 31 + dc->GetTextExtent(label).cx, b.top + 5, IdText(std::max(m_nGuestCount, 0)));
        return;
    }
    const bool odd = OddRow(row);
    const COLORREF back = selected ? 0xBBDBF2 : odd ? 0xFFEBEE : 0xFCF5F9;
    const WideBadge badge = WideRankBadge(*user, m_pEvents ? *m_pEvents : kNoEvents, Viewer());
    const CPoint badgeAt(b.left + 3 + 2, b.top + 5);
    // The badge's colour is thrown away here, because the role word decides the text colour of a
    // wide row further down.
    COLORREF unused = 0;
    DrawBadge(dc, badge.cell, badgeAt, odd, unused);
    int offset = 28;
    // The zun mark and the event picture share the same line, and a user with this bit gets the
    // mark even when an event has a picture.
    if (user->roleWord & 0x80000000u) {
        DrawBitmapAt(dc, m_hZun, b.left + 5, b.top + 22);
    } else {
        static const NoUserEvents none;
        UserEventInfo info;
        const int event = PicturedEvent(*user, m_pEvents ? *m_pEvents : none);
        if (event && (m_pEvents ? *m_pEvents : none).FindEventInfo(event, info)) {
            const CString name = WideRowEventPicture(info.picPath);
            IPicture* picture = nullptr;
            if (!name.IsEmpty() && SUCCEEDED(::OleLoadPicturePath(GetAppPath() + u"Event\\" + name, &picture)) && picture) {
                const SIZE size = picture->PixelSize();
                OLE_XSIZE_HIMETRIC hw = 0;
                OLE_YSIZE_HIMETRIC hh = 0;
                picture->get_Width(&hw);
                picture->get_Height(&hh);
                picture->Render(dc->m_hDC, b.left + 31, b.top + 22, size.cx, size.cy, 0, hh, hw, -hh, nullptr);
                picture->Release();
                // The name moves right to clear the picture, which starts at 31: one 30 wide ends
                // at 61 and the name begins at 65. Without a picture the name stays at 28.
                offset = size.cx + 35;
            }
        }
    }
    DrawWealthBadge(dc, user->value2, CPoint(b.left + 28, b.top + 5), back, m_bAnimate != FALSE);
    COLORREF colour = 0;
    // Invisible users are grey whatever else they are. Guests stay black even when their role word
    // has one of the tested bits.
    if (R::IsInvisible(user->roleWord))
        colour = 0x999999;
    else if (!IsGuest(*user) && ((user->roleWord & 0x7F7FFF7Eu) || IsTemporaryManager(*user)))
        colour = m_crHighlight;
    dc->SetTextColor(colour);
    dc->TextOut(b.left + (user->value2 == 25 || user->value2 == 26 ? 84 : 68), b.top + 5, IdText(user->userId));
    CString name = Nickname(*user);
    // What is left for the name, with 50 pixels kept free on the right for the icons: a row 231
    // wide and an offset of 28 leave 153.
    const int room = b.Width() - offset - 50;
    if (dc->GetTextExtent(name).cx > room) {
        // One character is dropped at a time until the name fits together with its dots; in a very
        // narrow row only the dots remain.
        while (name.GetLength() > 0 && dc->GetTextExtent(name + u"...").cx > room)
            name = name.Left(name.GetLength() - 1);
        name += u"...";
    }
    dc->TextOut(b.left + offset, b.top + b.Height() / 2 + 3, name);
    CRect client;
    GetClientRect(&client);
    int right = std::min(b.right, client.right);
    if (GetStyle() & WS_VSCROLL)
        right -= ::GetSystemMetrics(SM_CXVSCROLL);
    int x = right - 26;
    const DWORD role = user->roleWord;
    const bool roomRole = R::IsRoomOwner(role) || R::IsDeputyRoomOwner(role) || R::IsRoomManager(role) ||
                          IsTemporaryManager(*user) || (role & 0x1);
    if (roomRole && !IsGuest(*user)) {
        // Image 2 is for a user who has just the lowest role bit. The tests go from owner down, so
        // the highest room role wins, and a manager who also has that bit gets 9 in place of 5.
        int image = 2;
        if (R::IsRoomOwner(role))
            image = 18;
        else if (R::IsDeputyRoomOwner(role))
            image = 4;
        else if (R::IsRoomManager(role) || IsTemporaryManager(*user))
            image = (role & 0x1) ? 9 : 5;
        if (CImageList* images = GetImageList(LVSIL_SMALL); images && image < images->GetImageCount())
            images->Draw(dc, image, CPoint(right - 26, b.bottom - 19), ILD_TRANSPARENT);
        // The role picture takes the rightmost place, so the device and microphone marks move 18
        // pixels to the left of it.
        x = right - 44;
    }
    // The device sits in bits 12 to 14 and is coded as in the new list: 0x2000 gives 2, the iOS
    // mark.
    const int device = (static_cast<DWORD>(user->eventWordB) >> 12) & 7;
    if (HBITMAP mark = device == 1 ? m_hAndroid : device == 2 ? m_hIos : nullptr)
        DrawBitmapAt(dc, mark, x + 3, b.bottom - 19 + (19 - BitmapSize(mark).cy) / 2);
    // Bit 0x2 wins when both are set. With 0x4 alone, the room decides between picture 4 for a
    // consent user and 3 for others; without a room it is 3.
    if (user->stateBits & 0x2)
        m_stateImages.Draw(dc, 2, CPoint(x, b.bottom - 19), ILD_TRANSPARENT);
    else if (user->stateBits & 0x4)
        m_stateImages.Draw(dc, m_pRoom && m_pRoom->IsConsentMicUser(user->userId) ? 4 : 3, CPoint(x, b.bottom - 19),
                           ILD_TRANSPARENT);
}
