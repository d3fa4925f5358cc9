/*
 * Shows a room's users on three tabs (users, managers, mic) with a search strip and buttons for
 * mass gifts and finding oneself. The rows live in m_model; each list holds only a pointer to its
 * tab's rows, so a method that changes the model calls SyncLists afterwards to refresh row counts
 * and captions. Room events enter as AddUser, RemoveUser, UpdateUser and the like, and joins and
 * leaves are passed on to an open mass-gift dialog. Create must come first, because it builds the
 * model that OnCreate wires the lists to. One flag, m_bNew, selects a second set of pictures,
 * colours and layout.
 */
#include "wnd_user_bar.h"

#include "dc_scopes.h"
#include "global_data.h"
#include "skin_draw.h"
#include "skin_manager.h"
#include "user_rights.h"

#include <algorithm>

// Tab and button clicks have no entries here, because OnCommand picks them out by id before the
// map is searched. The two focus notices of the search box do come through the map.
BEGIN_MESSAGE_MAP(CWndUserBar, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_USER + 529, OnBarLayout)
    ON_EN_SETFOCUS(CWndUserBar::kSearchBox, OnSearchFocus)
    ON_EN_KILLFOCUS(CWndUserBar::kSearchBox, OnSearchBlur)
END_MESSAGE_MAP()

std::function<void(CWnd*)> CWndUserBar::s_openMassGift;

namespace {

// The cue is real text in the box, not a drawn hint. OnSearchFocus recognises it by comparing
// strings, so a cue written with any other text would stay in the box as if typed. The search
// button's tip uses it too.
constexpr const char16_t* kCueText = u"查找用户";
constexpr COLORREF kTypedColour = 0x666666, kCueColour = 0x999999;
// The position here is also the index into m_lists and m_tabs, and TabIndex must return the same
// order.
constexpr UserTab kTabs[3] = {UserTab::Users, UserTab::Managers, UserTab::Mic};

int TabIndex(UserTab tab) { return tab == UserTab::Users ? 0 : tab == UserTab::Managers ? 1 : 2; }

} // namespace

CWndUserBar::CWndUserBar(bool newBar) : m_bNew(newBar) {}

// The header and tab pictures belong to the bar. LoadBarPictures frees them on every reload, and
// the last pair goes here.
CWndUserBar::~CWndUserBar()
{
    for (HBITMAP b : {m_hHeader, m_hTab})
        if (b)
            ::DeleteObject(b);
}

BOOL CWndUserBar::Create(CWnd* parent, UINT id, IUserBarRoom* room, const IUserEventLookup* events)
{
    m_pRoom = room;
    m_pEvents = events;
    // The model has to exist before CWnd::Create, which runs OnCreate before it returns, and
    // OnCreate takes the address of the model's lists. Without an event lookup the model gets
    // m_noEvents, while the lists are handed the null pointer itself.
    m_model = std::make_unique<CUserBarModel>(*this, events ? *events : m_noEvents, m_bNew, m_nMode);
    return CWnd::Create(nullptr, u"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, CRect(0, 0, 10, 10),
                        parent, id);
}

// Loads one of two file names from the current skin folder, the second for the new bar. Callers
// test the result for null before using it.
HBITMAP CWndUserBar::Picture(const char16_t* normal, const char16_t* newBar) const
{
    return g_SkinManager.LoadBitmap(CSkinManager::SkinFolder() + (m_bNew ? newBar : normal), 0xFF00FF);
}

int CWndUserBar::OnCreate(LPCREATESTRUCT cs)
{
    if (CWnd::OnCreate(cs) == -1)
        return -1;
    for (int i = 0; i < 3; ++i) {
        const UserTab tab = kTabs[i];
        auto& list = m_lists[i];
        // Mode 1 gets the wide lists. The same mode was given to the model in Create, so it must
        // not change between the two.
        if (m_nMode == 1)
            list = std::make_unique<CWideUserList>();
        else
            list = std::make_unique<CNewUserListView>();
        // The list keeps this pointer and reads rows through it whenever it paints, so the model's
        // list must stay in place until OnDestroy takes the pointer back.
        list->SetSource(&m_model->List(tab));
        list->SetRoom(m_pRoom);
        list->SetEvents(m_pEvents);
        if (tab == UserTab::Users)
            list->EnableBadgeAnimation(TRUE);
        if (tab == UserTab::Mic) {
            list->SetListId(1);
            list->SetPlainNames(TRUE);
        }
        // Returning -1 from here makes the creation of the whole bar fail.
        if (!list->Create(this, kListId, CRect(0, 40, 20, 20)))
            return -1;
        // COLORREF keeps blue in the high byte, so 0xFBF4F8 is red F8, green F4, blue FB.
        // ReloadSkin repeats this colour and has to be changed with it.
        if (m_bNew && tab != UserTab::Mic)
            list->SetBkColor(0xFBF4F8);
        // The tab's enum value becomes its control id, and that id is what OnCommand receives on a
        // click.
        m_tabs[i].Create(u"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 0, 70, 24), this,
                         static_cast<UINT>(tab));
        m_tabs[i].SetFont(&g_SkinManager.NormalFont, FALSE);
        m_tabs[i].m_crText = m_bNew && tab != UserTab::Mic ? 0xFFFFFF : g_SkinManager.ItemTextColor;
    }
    LoadBarPictures();
    // The new bar has no visible mic tab, yet the button and its list are still created, so loops
    // over all three entries need no special case.
    if (m_bNew)
        m_tabs[2].ShowWindow(SW_HIDE);

    // Created without WS_VISIBLE: the box and the find-myself button stay hidden until
    // ToggleSearch shows them.
    m_searchBox.Create(WS_CHILD | WS_GROUP | ES_AUTOHSCROLL, CRect(0, 0, 10, 10), this, kSearchBox);
    m_searchBox.SetFont(&g_SkinManager.NormalFont, FALSE);
    m_searchBox.m_bBorder = 0;
    m_searchBox.SetTextColor(kTypedColour);
    m_searchBox.SetBkColor(0xFFFFFF);
    const auto button = [&](CSkinButtonEx& b, const char16_t* text, UINT id) {
        b.Create(text, WS_CHILD | WS_VISIBLE | BS_OWNERDRAW | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, CRect(0, 0, 20, 20),
                 this, id);
        b.SetFont(&g_SkinManager.NormalFont, FALSE);
        b.m_crText = g_SkinManager.ItemTextColor;
    };
    button(m_findMyself, u"我在哪", kFindMyself);
    m_findMyself.m_bDrawText = 1;
    m_findMyself.ShowWindow(SW_HIDE);
    button(m_massGift, u"", kMassGift);
    m_massGift.SetToolTipText(u"群刷道具");
    button(m_searchButton, u"", kSearchButton);
    LoadButtonPictures();
    m_searchButton.SetToggleMode(1);
    m_searchButton.SetToolTipText(kCueText);
    // Comes last because it shows the first list, sets the tab states and fills in the captions,
    // all of which need the windows made above.
    SelectTab(UserTab::Users);
    return 0;
}

// Also serves as the reload after a skin change, so the old pictures are freed and their handles
// cleared first. Without the clearing, a failed load followed by the destructor could delete a
// handle twice.
void CWndUserBar::LoadBarPictures()
{
    for (HBITMAP* b : {&m_hHeader, &m_hTab})
        if (*b) {
            ::DeleteObject(*b);
            *b = nullptr;
        }
    m_hHeader = Picture(u"UserBarBk.bmp", u"UserBarBk2.bmp");
    m_hTab = Picture(u"UserBarBtn.bmp", u"UserBarBtn2.bmp");
    for (CZWDlgBtn& tab : m_tabs)
        if (m_hTab && tab.GetSafeHwnd())
            tab.SetBitmap(m_hTab, 0xFF00FF, 4);
}

void CWndUserBar::LoadButtonPictures()
{
    const auto load = [&](CSkinButtonEx& b, const char16_t* normal, const char16_t* other) {
        if (!b.GetSafeHwnd())
            return;
        // A picture that can't be loaded leaves the button with the one it already has.
        if (HBITMAP picture = Picture(normal, other))
            b.SetBitmap(picture, 0xFF00FF, 4);
    };
    load(m_findMyself, u"btn_user_searchself.bmp", u"btn_user_searchself2.bmp");
    load(m_massGift, u"btn_givegift.bmp", u"btn_givegift2.bmp");
    load(m_searchButton, u"btn_user_search.bmp", u"btn_user_search2.bmp");
}

// Takes colours and pictures from the current skin again without touching rows, selection or
// search. Does nothing before the window exists.
void CWndUserBar::ReloadSkin()
{
    if (!GetSafeHwnd())
        return;
    for (int i = 0; i < 3; ++i) {
        CZWDlgBtn& tab = m_tabs[i];
        if (!tab.GetSafeHwnd())
            continue;
        const bool pressed = m_model && m_model->CurrentTab() == kTabs[i];
        // On the new bar the users and managers tabs use fixed colours, one for the current tab
        // and one for the other. SelectTab sets the same pair, so the two places must agree. The
        // remaining tabs follow the skin.
        tab.m_crText = m_bNew && kTabs[i] != UserTab::Mic ? (pressed ? 0xD214C3 : 0xFFFFFF) : g_SkinManager.ItemTextColor;
        tab.UseSkinBitmap(1);
    }
    for (CSkinButtonEx* b : {&m_findMyself, &m_massGift, &m_searchButton})
        b->m_crText = g_SkinManager.ItemTextColor;
    for (auto& list : m_lists)
        if (list && list->GetSafeHwnd())
            list->ReloadSkin();
    // Has to follow the lists' own ReloadSkin, which sets their colours again. Only indexes 0 and
    // 1 are covered, matching OnCreate, where the mic list keeps its default.
    if (m_bNew)
        for (int i = 0; i < 2; ++i)
            if (m_lists[i] && m_lists[i]->GetSafeHwnd())
                m_lists[i]->SetBkColor(0xFBF4F8);
    if (m_searchBox.GetSafeHwnd())
        m_searchBox.SetBkColor(0xFFFFFF);
    LoadBarPictures();
    LoadButtonPictures();
    Invalidate(TRUE);
}

// The cue goes while the user types and comes back over an empty box.
void CWndUserBar::OnSearchFocus()
{
    // Only an exact match with the cue is cleared, so a search typed earlier survives a return to
    // the box.
    CString text;
    m_searchBox.GetWindowText(text);
    if (text != kCueText)
        return;
    m_searchBox.SetWindowText(u"");
    m_searchBox.SetTextColor(kTypedColour);
    Invalidate(FALSE);
}

void CWndUserBar::OnSearchBlur()
{
    if (m_searchBox.GetWindowTextLength() > 0)
        return;
    m_searchBox.SetWindowText(kCueText);
    m_searchBox.SetTextColor(kCueColour);
    Invalidate(FALSE);
}

void CWndUserBar::OpenMassGift()
{
    // A guest never sends gifts to a crowd.
    if (CUserRights::IsGuestId(static_cast<DWORD>(g_GlobalData.CurrentUser.userId)))
        return;
    // The dialog is opened through a static hook shared by all bars. While no hook is set, the
    // button does nothing.
    if (s_openMassGift)
        s_openMassGift(this);
}

void CWndUserBar::ShowIconLegend()
{
    m_legend.Show(this);
}

void CWndUserBar::CloseIconLegend() { m_legend.Close(); }

// The legend asks to go when the user closes it.
LRESULT CWndUserBar::OnBarLayout(WPARAM, LPARAM)
{
    CloseIconLegend();
    return 0;
}

void CWndUserBar::OnDestroy()
{
    CloseIconLegend();
    // The lists would otherwise still point at the model's rows while the windows are being torn
    // down. With a null source they fall back to their own rows.
    if (m_model)
        for (auto& list : m_lists)
            if (list)
                list->SetSource(nullptr);
    CWnd::OnDestroy();
}

// Room events -------------------------------------------------------------------

bool CWndUserBar::IsCurrentUserId(LONG userId) const
{
    return g_GlobalData.IsCurrentUserId(static_cast<DWORD>(userId)) != 0;
}

RoomUserRecord& CWndUserBar::OwnRecord() { return g_GlobalData.OwnRoomUser; }

DWORD CWndUserBar::HallViewerRole() const { return g_GlobalData.CurrentUser.roleWord; }

bool CWndUserBar::FindRoomUser(LONG userId, RoomUserRecord& user) const
{
    return m_pRoom && m_pRoom->FindRoomUser(userId, user);
}

void CWndUserBar::LeaveNotice(const RoomUserRecord& user)
{
    // RemoveUser sets m_notifyLeave just around its call to the model. A removal made only to
    // place a user again, as in UpdateUser, therefore sends no notice.
    if (m_notifyLeave && m_pRoom)
        m_pRoom->LeaveNotice(user);
}

// The lists are owner-data and hold no rows, so they learn of a changed count only through this
// call. Lists without a window yet are skipped.
void CWndUserBar::SyncLists()
{
    for (auto& list : m_lists)
        if (list && list->GetSafeHwnd())
            list->SyncRows();
    UpdateCaptions();
}

// Keeps the global copy of the viewer's own record in step. AddUser and AddUsers call it before
// the model so that OwnRecord, which returns that same global, is already current.
void CWndUserBar::TakeOwnRecord(const RoomUserRecord& record)
{
    if (IsCurrentUserId(record.userId))
        g_GlobalData.SetOwnRoomUser(&record);
}

void CWndUserBar::Reset()
{
    if (!m_model)
        return;
    // Closes the search strip by hand instead of through ToggleSearch, which would flip the state
    // and so open the strip when it was closed.
    m_bSearchShown = FALSE;
    if (m_searchBox.GetSafeHwnd()) {
        m_searchBox.SetWindowText(u"");
        m_searchBox.ShowWindow(SW_HIDE);
        m_findMyself.ShowWindow(SW_HIDE);
        m_searchButton.SetToggle(0);
    }
    m_model->Reset();
    g_GlobalData.SetOwnRoomUser(nullptr);
    RecalcLayout();
    SyncLists();
}

void CWndUserBar::AddUser(const RoomUserRecord& record)
{
    if (!m_model)
        return;
    TakeOwnRecord(record);
    m_model->AddUser(&record);
    SyncLists();
    if (IMassGiftDialog* open = g_GlobalData.CurrentFSendGiftDialog)
        open->AddUser(record);
}

void CWndUserBar::AddUsers(const std::vector<RoomUserRecord>& records)
{
    if (!m_model)
        return;
    // Own records are taken in a first pass, then the model gets the whole batch, so the lists are
    // synced once and not once per user.
    for (const RoomUserRecord& record : records)
        TakeOwnRecord(record);
    m_model->AddUsers(records);
    SyncLists();
    if (IMassGiftDialog* open = g_GlobalData.CurrentFSendGiftDialog)
        for (const RoomUserRecord& record : records)
            open->AddUser(record);
}

BOOL CWndUserBar::RemoveUser(LONG userId, bool notify)
{
    if (!m_model)
        return FALSE;
    // Raised only for the length of the model call, then lowered so that later silent removals
    // stay silent.
    m_notifyLeave = notify;
    const bool wasManager = m_model->RemoveUser(userId, notify);
    m_notifyLeave = false;
    SyncLists();
    if (IMassGiftDialog* open = g_GlobalData.CurrentFSendGiftDialog)
        open->RemoveUser(userId);
    return wasManager;
}

std::optional<RoomUserRecord> CWndUserBar::UpdateMicState(const MicRequest& request)
{
    if (!m_model)
        return std::nullopt;
    // The lists are synced before the result is handed back, so the caller finds the rows already
    // in their new state.
    auto target = m_model->UpdateMicState(request);
    SyncLists();
    return target;
}

void CWndUserBar::OnManagerChanged(LONG userId, int change)
{
    if (!m_model)
        return;
    m_model->OnManagerChanged(userId, change);
    SyncLists();
}

void CWndUserBar::SetGeneralTitles(const RoomUserRecord* general, const RoomUserRecord* wife)
{
    if (!m_model)
        return;
    m_model->SetGeneralTitles(general, wife);
    SyncLists();
}

void CWndUserBar::OnInvisibleChanged(const RoomUserRecord* user, DWORD oldFlag, DWORD newFlag)
{
    if (!m_model)
        return;
    m_model->OnInvisibleChanged(user, oldFlag, newFlag);
    SyncLists();
}

void CWndUserBar::UpdateUser(const RoomUserRecord& record)
{
    if (!m_model)
        return;
    // Users who are not in the room are ignored; an update never adds one.
    const RoomUserRecord* present = m_model->FindPresent(record.userId);
    if (!present)
        return;
    TakeOwnRecord(record);
    // The rows took their places from the rank bits: a change of them
    // places the user again.
    if (present->roleWord != record.roleWord || present->eventWordA != record.eventWordA ||
        present->eventWordB != record.eventWordB) {
        // The record in present is compared before this point and not read again, since the
        // removal may take it away. Passing false keeps the move from looking like a departure.
        m_model->RemoveUser(record.userId, false);
        m_model->AddUser(&record);
    } else {
        m_model->UpdateUser(record);
    }
    SyncLists();
}

void CWndUserBar::UpdateUserRow(const RoomUserRecord& record)
{
    for (auto& list : m_lists)
        if (list && list->GetSafeHwnd())
            list->UpdateUserRow(record);
}

void CWndUserBar::SetGuestCount(int count)
{
    if (!m_model)
        return;
    m_model->SetGuestCount(count);
    // Only the users list takes the count, while the captions are refreshed for all tabs.
    if (CUserListView* users = List(UserTab::Users); users && users->GetSafeHwnd())
        users->SetGuestCount(count);
    UpdateCaptions();
}

void CWndUserBar::UpdateUserField(const RoomUserRecord& record, int kind)
{
    const RoomUserRecord* present = m_model ? m_model->FindPresent(record.userId) : nullptr;
    if (!present || (kind != 1 && kind != 2))
        return;
    constexpr DWORD kHostLevelBits = 0x1F000000;
    // Works on a copy so that just one field changes and the rest of the stored record is kept.
    // Kind 1 replaces bits 24 to 28 of the role word: a stored 0x02000001 and an incoming
    // 0x05000000 give 0x05000001. Kind 2 replaces value2, and other kinds are turned away above.
    RoomUserRecord copy = *present;
    if (kind == 1)
        copy.roleWord = (copy.roleWord & ~kHostLevelBits) | (record.roleWord & kHostLevelBits);
    else
        copy.value2 = record.value2;
    m_model->UpdateUser(copy);
    SyncLists();
}

void CWndUserBar::OnSiegeResult(const RoomUserRecord* first, const RoomUserRecord* second)
{
    if (!m_model)
        return;
    // Either pointer may be null, and a user who is no longer present is passed over.
    for (const RoomUserRecord* user : {first, second})
        if (user && m_model->FindPresent(user->userId)) {
            m_model->UpdateUser(*user);
            UpdateUserRow(*user);
        }
    SyncLists();
}

int CWndUserBar::GetUserIds(LONG* ids, int capacity) const
{
    if (!m_model)
        return 0;
    // The limit is applied through the argument here; the copy below writes whatever comes back.
    // The ids array needs room for capacity entries.
    const std::vector<LONG> found = m_model->CollectUserIds(capacity);
    std::copy(found.begin(), found.end(), ids);
    return static_cast<int>(found.size());
}

// Selection and the card ----------------------------------------------------------

int CWndUserBar::SelectUser(const RoomUserRecord* user)
{
    CUserListView* list = GetCurrentList();
    if (!user || !list || !list->GetSafeHwnd())
        return -1;
    // A filter could hide the wanted row, so it is dropped first. The box is checked as well as
    // the model because it can hold text that was never applied. The sync must come before
    // SelectUserRow, which looks for the row in the refreshed list.
    if (!m_model->SearchText().IsEmpty() || (m_searchBox.GetSafeHwnd() && m_searchBox.GetWindowTextLength() > 0)) {
        if (m_searchBox.GetSafeHwnd())
            m_searchBox.SetWindowText(u"");
        m_model->ClearSearch();
        SyncLists();
    }
    return list->SelectUserRow(user->userId);
}

void CWndUserBar::SelectUserById(LONG userId)
{
    if (!m_model)
        return;
    if (const RoomUserRecord* user = m_model->FindPresent(userId))
        SelectUser(user);
}

void CWndUserBar::ShowUserCard(const RoomUserRecord& user)
{
    if (SelectUser(&user) < 0)
        return;
    // The card is given the list's own record, looked up again by id, and not the caller's, which
    // may be older.
    if (CUserListView* list = GetCurrentList())
        list->ShowUserCard(list->FindUser(user.userId));
}

// Returns copies in row order, so the result stays valid when the rows change later.
std::vector<RoomUserRecord> CWndUserBar::Users() const
{
    std::vector<RoomUserRecord> users;
    if (!m_model)
        return users;
    const CUserOrderList& rows = m_model->List(UserTab::Users);
    users.reserve(static_cast<size_t>(rows.Count()));
    for (int row = 0; row < rows.Count(); ++row)
        users.push_back(*rows.RecordAt(row));
    return users;
}

CString CWndUserBar::RowText(size_t index) const
{
    CString text;
    const RoomUserRecord* user = m_model ? m_model->List(UserTab::Users).RecordAt(static_cast<int>(index)) : nullptr;
    // Gives the name, of at most 32 characters, and the id: "abc" with id 1001 becomes
    // "abc(1001)". An index without a record gives an empty string.
    if (user)
        text.Format(u"%s(%d)", CString(user->name, 32).str().c_str(), user->userId);
    return text;
}

// Tabs and search -------------------------------------------------------------------

CUserListView* CWndUserBar::List(UserTab tab) const { return m_lists[TabIndex(tab)].get(); }

CString CWndUserBar::TabCaption(UserTab tab) const { return m_model ? m_model->Caption(tab) : CString(); }

void CWndUserBar::UpdateCaptions()
{
    for (int i = 0; i < 3; ++i)
        if (m_tabs[i].GetSafeHwnd()) {
            const CString caption = TabCaption(kTabs[i]);
            CString shown;
            m_tabs[i].GetWindowText(shown);
            // Setting the text repaints the tab, so it is done only when the caption differs.
            // SyncLists comes here after every room event, often with nothing new.
            if (shown != caption)
                m_tabs[i].SetWindowText(caption);
        }
}

// Switching tabs empties the search box, then moves the model, the list windows and the button
// states together, so that exactly one tab is marked current.
void CWndUserBar::SelectTab(UserTab tab)
{
    if (!m_model)
        return;
    if (m_searchBox.GetSafeHwnd() && m_searchBox.GetWindowTextLength() > 0)
        m_searchBox.SetWindowText(u"");
    m_model->SelectTab(tab);
    for (int i = 0; i < 3; ++i) {
        const bool current = kTabs[i] == tab;
        // On the new bar the mic list stays hidden even when its tab is the current one.
        if (m_lists[i] && m_lists[i]->GetSafeHwnd())
            m_lists[i]->ShowWindow(current && !(m_bNew && kTabs[i] == UserTab::Mic) ? SW_SHOW : SW_HIDE);
        if (m_tabs[i].GetSafeHwnd()) {
            m_tabs[i].SetState(current ? 1 : 0);
            if (m_bNew && kTabs[i] != UserTab::Mic)
                m_tabs[i].m_crText = current ? 0xD214C3 : 0xFFFFFF;
            m_tabs[i].Invalidate(FALSE);
        }
    }
    SyncLists();
}

// Only stores the text in the box and the model; the rows are filtered when ApplySearch runs.
void CWndUserBar::SetSearchText(const CString& text)
{
    if (m_searchBox.GetSafeHwnd())
        m_searchBox.SetWindowText(text);
    if (m_model)
        m_model->SetSearchText(text);
}

void CWndUserBar::ApplySearch()
{
    if (!m_model)
        return;
    // Once the box exists its content wins over any text stored in the model before.
    if (m_searchBox.GetSafeHwnd()) {
        CString text;
        m_searchBox.GetWindowText(text);
        m_model->SetSearchText(text);
    }
    m_model->ApplySearch();
    SyncLists();
}

void CWndUserBar::ToggleSearch()
{
    m_bSearchShown = !m_bSearchShown;
    m_searchButton.SetToggle(m_bSearchShown ? 1 : 0);
    m_findMyself.ShowWindow(m_bSearchShown ? SW_SHOW : SW_HIDE);
    m_searchBox.ShowWindow(m_bSearchShown ? SW_SHOW : SW_HIDE);
    // Opening sends the focus to the box, which brings OnSearchFocus and removes the cue. Closing
    // drops the filter, so no list stays narrowed with its search box out of sight.
    if (m_bSearchShown) {
        m_searchBox.SetFocus();
    } else {
        m_searchBox.SetWindowText(u"");
        m_model->ClearSearch();
        SyncLists();
    }
    RecalcLayout();
    Invalidate(FALSE);
}

void CWndUserBar::FindMyself()
{
    if (!m_model)
        return;
    m_searchBox.SetWindowText(u"");
    m_model->ClearSearch();
    SyncLists();
    CUserListView* list = GetCurrentList();
    // Uses the id from the own room record and falls back to the logged-in user's id while that
    // record has none. The filter is cleared above so that the row can be found.
    if (list && list->GetSafeHwnd())
        list->SelectUserRow(g_GlobalData.OwnRoomUser.userId ? g_GlobalData.OwnRoomUser.userId
                                                             : static_cast<LONG>(g_GlobalData.CurrentUser.userId));
}

BOOL CWndUserBar::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    switch (id) {
    case kUsersTab: SelectTab(UserTab::Users); return TRUE;
    case kManagersTab: SelectTab(UserTab::Managers); return TRUE;
    case kMicTab: SelectTab(UserTab::Mic); return TRUE;
    case kSearchButton: ToggleSearch(); return TRUE;
    case kFindMyself: FindMyself(); return TRUE;
    case kMassGift: OpenMassGift(); return TRUE;
    case kIconLegend: ShowIconLegend(); return TRUE;
    default: break;
    }
    // Everything else must reach the base class, including the focus notices of the search box,
    // which arrive as commands and are sent through the message map from there.
    return CWnd::OnCommand(wParam, lParam);
}

BOOL CWndUserBar::PreTranslateMessage(MSG* msg)
{
    // Escape and Enter stop here for the bar and its child windows, so they don't travel on to a
    // parent that might act on them.
    if (msg->message == WM_KEYDOWN && (msg->wParam == VK_ESCAPE || msg->wParam == VK_RETURN))
        return TRUE;
    // Each key released in the box filters the current tab.
    if (msg->message == WM_KEYUP && m_searchBox.GetSafeHwnd() && msg->hwnd == m_searchBox.GetSafeHwnd()) {
        // By key release the typed character is already in the box, so the filter sees the new
        // text. On key down it would run one character behind.
        ApplySearch();
        return TRUE;
    }
    return CWnd::PreTranslateMessage(msg);
}

// Layout and painting ---------------------------------------------------------------

void CWndUserBar::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    RecalcLayout();
    Invalidate(FALSE);
}

void CWndUserBar::RecalcLayout()
{
    // The search button is the last control OnCreate makes, so its window shows that all the
    // others can be placed.
    if (!m_searchButton.GetSafeHwnd())
        return;
    CRect rc;
    GetClientRect(&rc);
    const int L = rc.left, T = rc.top, R = rc.right, B = rc.bottom;
    const auto place = [](CWnd& w, int l, int t, int r, int b) {
        // Sizes are kept from going negative when the bar is narrower than its buttons. The move
        // itself does not repaint; OnSize and ToggleSearch invalidate the bar afterwards.
        if (w.GetSafeHwnd())
            w.MoveWindow(l, t, std::max(r - l, 0), std::max(b - t, 0), FALSE);
    };
    const auto listsTo = [&](int top) {
        for (auto& list : m_lists)
            if (list && list->GetSafeHwnd())
                place(*list, L + 1, top, R - 1, B - 1);
    };
    if (m_bNew) {
        place(m_searchButton, R - 23, T + 2, R, T + 23);
        place(m_massGift, R - 76, T + 2, R - 25, T + 23);
        place(m_tabs[0], L, T + 1, L + 70, T + 25);
        place(m_tabs[1], L + 70, T + 1, L + 140, T + 25);
        // The open search strip is 25 pixels high and pushes the lists down by that much. OnPaint
        // fills the same band, so the numbers in both must change together.
        listsTo(m_bSearchShown ? T + 50 : T + 25);
        if (B - 1 > 0) {
            place(m_searchBox, L + 11, T + 33, R - 71, T + 46);
            place(m_findMyself, R - 66, T + 28, R - 4, T + 48);
        }
        return;
    }
    int x = R - 2;
    for (CSkinButtonEx* b : {&m_searchButton, &m_massGift}) {
        // Buttons are laid from the right edge inwards at their picture's size, or 21 pixels while
        // no size is known.
        const int w = b->m_nWidth > 0 ? b->m_nWidth : 21, h = b->m_nRowHeight > 0 ? b->m_nRowHeight : 21;
        place(*b, x - w, T + 25 - h, x, T + 25);
        x -= w;
    }
    // The tabs share what the buttons leave, the first one wider than the others. With a client
    // width of 200 and two 21-pixel buttons, x is 156 and t is 50: the tabs span 3 to 59, 60 to
    // 107 and 108 to 155, one pixel short of the buttons.
    const int t = (x - (L + 3) - 3) / 3;
    const int h = 24;
    int left = L + 3;
    place(m_tabs[0], left, T + 27 - h, left + t + 6, T + 27);
    left = left + t + 6 + 1;
    place(m_tabs[1], left, T + 27 - h, left + t - 3, T + 27);
    left = left + t - 3 + 1;
    place(m_tabs[2], left, T + 27 - h, left + t - 3, T + 27);
    listsTo(m_bSearchShown ? T + 52 : T + 27);
    if (B - 1 > 0) {
        place(m_searchBox, L + 11, T + 35, R - 71, T + 48);
        place(m_findMyself, R - 66, T + 30, R - 4, T + 50);
    }
}

void CWndUserBar::OnPaint()
{
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    const int L = rc.left, T = rc.top, R = rc.right, B = rc.bottom;
    dc.FillSolidRect(&rc, g_SkinManager.PanelColor);
    if (m_bSearchShown) {
        if (m_bNew) {
            dc.FillSolidRect(L + 1, T + 25, R - L - 2, 25, 0xFEE7EA);
            // The search box has no border of its own, so its white field is painted here,
            // slightly larger than the box. FillSolidRect takes a width: for R = 200 and L = 0 it
            // is 123, so the field ends at 129, where RecalcLayout also ends the box.
            dc.FillSolidRect(L + 6, T + 28, R - 71 - (L + 6), 19, 0xFFFFFF);
        } else {
            dc.FillSolidRect(L + 1, T + 27, R - L - 2, 25, g_SkinManager.TintColor(0xFCF6E9));
            dc.FillSolidRect(L + 5, T + 29, R - 70 - (L + 5), 21, g_SkinManager.LineColor);
            dc.FillSolidRect(L + 6, T + 30, R - 71 - (L + 6), 19, 0xFFFFFF);
        }
    }
    if (m_hHeader) {
        BITMAP info{};
        ::GetObjectW(m_hHeader, sizeof info, &info);
        // The new bar stretches or cuts its header to the 25 pixels its layout reserves; the other
        // uses the picture's own height.
        const int height = m_bNew ? 25 : info.bmHeight;
        DrawThreePartH(&dc, 0, 0, R, height, m_hHeader, 1, 0, nullptr);
    }
    if (m_bNew) {
        dc.FillSolidRect(L, T, 1, B - T, 0xECCADD);
        dc.FillSolidRect(R - 1, T, 1, B - T, 0xECCADD);
        return;
    }
    const COLORREF line = g_SkinManager.LineColor;
    // Right and bottom are exclusive, as in a CRect, so the far lines are drawn at r - 1 and b -
    // 1.
    const auto frame = [&](int l, int t, int r, int b) {
        dc.FillSolidRect(l, t, r - l, 1, line);
        dc.FillSolidRect(l, b - 1, r - l, 1, line);
        dc.FillSolidRect(l, t, 1, b - t, line);
        dc.FillSolidRect(r - 1, t, 1, b - t, line);
    };
    frame(L, T, R, B);
    // Its top line falls at T + 26, directly above lists that start at T + 27.
    frame(L, T + 26, R, B);
    // Drawn after the frames because it replaces their bottom line between the two corners with a
    // lighter tint.
    dc.FillSolidRect(L + 1, B - 1, R - L - 2, 1, g_SkinManager.TintColor(0xF1DEB8));
}
