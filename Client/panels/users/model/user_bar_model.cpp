/*
 * Keeps a record of everyone in the room in m_present and derives three lists of rows from it:
 * users, managers and mic. A change reaches the present record and then the lists, either in place
 * through Update or by removing the user and adding him again. The search text filters rows but
 * not presence, so the totals and the ids in m_micUsers also count people whom a list does not
 * show. The host supplies the room kind and the viewer's own record, and it passes arrivals and
 * departures to the gift dialog.
 */
#include "user_bar_model.h"

#include "user_classes.h"
#include "user_rights.h"

#include <algorithm>
#include <cstring>

using R = CUserRights;

namespace {

constexpr const char16_t* kCueText = u"查找用户";

// The name may fill all 32 characters without a closing zero, so the length is given first; the
// second string then ends at the first zero.
CString Nickname(const RoomUserRecord& user) { return CString(CString(user.name, 32).GetString()); }

void SetBit(DWORD& word, DWORD bit, bool on) { word = on ? (word | bit) : (word & ~bit); }

} // namespace

CUserBarModel::CUserBarModel(IUserBarHost& host, const IUserEventLookup& events, bool newBar, int mode)
    : m_host(host), m_events(events), m_newBar(newBar), m_mode(mode)
{
    m_users.SetOrder(UsersOrder());
}

UserOrder CUserBarModel::UsersOrder() const
{
    // The room kind comes before the bar's style: kinds 4, 6 and 11 sort by the big-screen key in
    // either bar.
    const int kind = m_host.RoomKind();
    if (kind == 4 || kind == 6 || kind == 11)
        return UserOrder::BigScreenKey;
    return m_newBar ? UserOrder::SortKey : UserOrder::Rank;
}

void CUserBarModel::Reset()
{
    m_searchText = CString();
    m_savedSearch.clear();
    // The room kind may have changed since the last order was set, so it is worked out again.
    m_users.SetOrder(UsersOrder());
    m_managers.Clear();
    m_mic.Clear();
    m_present.Clear();
    m_micUsers.clear();
    // The holders left with everyone else.
    m_generalId = m_wifeId = 0;
    std::memset(&m_host.OwnRecord(), 0, sizeof(RoomUserRecord));
}

RoomUserRecord* CUserBarModel::Present(LONG userId) { return m_present.Find(userId); }

const RoomUserRecord* CUserBarModel::FindPresent(LONG userId) const { return m_present.Find(userId); }

// The search box's cue text counts as no search.
bool CUserBarModel::Filters() const { return !m_searchText.IsEmpty() && m_searchText != kCueText; }

bool CUserBarModel::Matches(const RoomUserRecord& user) const
{
    if (!Filters())
        return true;
    CString id;
    id.Format(u"%d", user.userId);
    // A part of the nickname or of the decimal id is enough: the text 23 finds user 1234.
    return Nickname(user).Find(m_searchText.GetString()) >= 0 || id.Find(m_searchText.GetString()) >= 0;
}

// Decides both who gets a manager row and what CountManagers counts, so a role added here changes
// both.
bool CUserBarModel::IsManager(const RoomUserRecord& u) const
{
    const DWORD role = u.roleWord;
    return R::IsDeputyRoomOwner(role) || R::IsRoomOwner(role) || R::IsRoomManager(role) || IsTemporaryManager(u) ||
           R::IsAreaManager(role) || R::IsSysManager(role) || R::IsPatrolManager(role) || R::IsGeneralWife(role) ||
           R::IsGrandGeneral(role) || R::IsVip7(role) || R::IsSysManagerVip7(role) || R::IsSysManagerVip6(role) ||
           R::IsVip6(role);
}

// The user must already be in m_present, otherwise his arrival number would be 0.
void CUserBarModel::InsertUserRow(const RoomUserRecord& user)
{
    m_users.Insert(user, m_present.ArrivalOf(user.userId), m_events);
}

void CUserBarModel::AddManagerRow(const RoomUserRecord& user)
{
    if (IsManager(user))
        m_managers.Insert(user, 0, m_events);
}

// A user already listed keeps his row. The mic list has its own counter, so its numbers follow the
// order of joining the mic and not of entering the room.
void CUserBarModel::AddMicRow(const RoomUserRecord& user)
{
    if (m_mic.RowOf(user.userId) < 0)
        m_mic.Insert(user, ++m_nextMicArrival, m_events);
}

void CUserBarModel::AddUser(const RoomUserRecord* user)
{
    if (!user || user->userId == 0)
        return;
    if (R::IsGrandGeneral(user->roleWord))
        m_generalId = user->userId;
    if (R::IsGeneralWife(user->roleWord))
        m_wifeId = user->userId;
    // The rows are made from the stored copy, which does not move while the user is present, and
    // not from the caller's record.
    const RoomUserRecord& present = *m_present.Put(*user).record;
    if (Matches(present)) {
        InsertUserRow(present);
        AddManagerRow(present);
    }
    // An invisible user is kept from the gift dialog; a user whose row the search hides is still
    // passed on.
    if (!R::IsInvisible(user->roleWord))
        m_host.GiftDialogAddUser(*user);
}

void CUserBarModel::AddUsers(const std::vector<RoomUserRecord>& users)
{
    // As AddUser for each in turn, with every list sorted once.
    m_present.Reserve(m_present.Count() + users.size());
    std::vector<const RoomUserRecord*> rows, managers;
    std::vector<uint64_t> arrivals;
    rows.reserve(users.size());
    arrivals.reserve(users.size());
    for (size_t i = 0; i < users.size(); ++i) {
        const RoomUserRecord& user = users[i];
        // Looking eight users ahead gives the index entry time to reach the cache before its Put.
        if (i + 8 < users.size())
            m_present.Prefetch(users[i + 8].userId);
        if (user.userId == 0)
            continue;
        if (R::IsGrandGeneral(user.roleWord))
            m_generalId = user.userId;
        if (R::IsGeneralWife(user.roleWord))
            m_wifeId = user.userId;
        const CPresentUsers::Placed placed = m_present.Put(user);
        if (Matches(user)) {
            // Later Puts do not move this record, so the pointer still holds at InsertBatch. Rows
            // and arrivals must grow together, as they are matched by position.
            rows.push_back(placed.record);
            arrivals.push_back(placed.arrival);
            if (IsManager(user))
                managers.push_back(placed.record);
        }
        if (!R::IsInvisible(user.roleWord))
            m_host.GiftDialogAddUser(user);
    }
    m_users.InsertBatch(rows, arrivals, m_events);
    m_managers.InsertBatch(managers, std::vector<uint64_t>(managers.size(), 0), m_events);
}

// Returns whether he had a manager row, not whether he was present: a manager hidden by the search
// gives false.
bool CUserBarModel::RemoveUser(LONG userId, bool notify)
{
    if (userId == 0)
        return false;
    m_host.GiftDialogRemoveUser(userId);
    if (m_generalId == userId)
        m_generalId = 0;
    if (m_wifeId == userId)
        m_wifeId = 0;
    m_mic.Remove(userId);
    const bool wasManager = m_managers.Remove(userId) >= 0;
    RemoveFromMicUsers(userId);
    // The leave line is written while the user is still known, listed or
    // filtered out by a search.
    if (notify) {
        if (const RoomUserRecord* user = FindPresent(userId))
            m_host.LeaveNotice(*user);
        else if (const RoomUserRecord* row = m_users.Find(userId))
            m_host.LeaveNotice(*row);
    }
    // Rows go before the present record they show, because Erase frees its slot for the next
    // newcomer.
    m_users.Remove(userId);
    m_present.Erase(userId);
    return wasManager;
}

void CUserBarModel::RemoveFromMicUsers(LONG userId)
{
    m_micUsers.erase(std::remove(m_micUsers.begin(), m_micUsers.end(), userId), m_micUsers.end());
}

// Applies one mic operation to the present record and the mic list, and returns a copy of the
// updated record, or nothing when the target is not present.
std::optional<RoomUserRecord> CUserBarModel::UpdateMicState(const MicRequest& request)
{
    // Everyone present counts, whatever the search shows.
    RoomUserRecord* target = Present(request.targetUserId);
    if (!target)
        return std::nullopt;
    const LONG id = target->userId;
    const auto leave = [&] {
        RemoveFromMicUsers(id);
        m_mic.Remove(id);
    };
    const auto joinMicUsers = [&] {
        if (std::find(m_micUsers.begin(), m_micUsers.end(), id) == m_micUsers.end())
            m_micUsers.push_back(id);
    };
    if (request.op == 0) {
        // The seat is stored in every mode, but only mode 0 lists the user. A repeated request
        // neither doubles his id nor moves his row.
        target->seatValue = request.value;
        if (m_mode == 0) {
            joinMicUsers();
            if (Matches(*target))
                AddMicRow(*target);
        }
    } else if (request.op == 1 || request.op == 3) {
        target->seatValue = 0;
        leave();
    } else if (request.op == 2) {
        // Leaving first drops the old id and row, so he joins again behind the others. Outside
        // mode 0 only values 4 to 13 bring him back: with value 3 he stays off the list.
        leave();
        target->seatValue = request.value;
        if (m_mode == 0 || (request.value >= 4 && request.value <= 13)) {
            joinMicUsers();
            m_mic.Insert(*target, ++m_nextMicArrival, m_events);
        }
    } else if (request.op > 3) {
        // These operations take him off the mic list but leave his seatValue as it was.
        leave();
    }
    m_users.Update(*target);
    m_managers.Update(*target);
    return *target;
}

// Lists the user anew so that his role is judged again. He gets a new arrival number, and the
// title ids are set again from his role bits.
void CUserBarModel::Reinsert(LONG userId)
{
    const RoomUserRecord* present = FindPresent(userId);
    if (!present)
        return;
    // The copy is needed because RemoveUser erases the record that the pointer leads to.
    const RoomUserRecord copy = *present;
    RemoveUser(userId, false);
    AddUser(&copy);
}

// Must run before the present record is changed, since rows that show that record would otherwise
// change with it.
void CUserBarModel::KeepRows(LONG userId)
{
    m_users.KeepCopy(userId);
    m_managers.KeepCopy(userId);
    m_mic.KeepCopy(userId);
}

void CUserBarModel::OnManagerChanged(LONG userId, int change)
{
    RoomUserRecord user;
    if (!m_host.FindRoomUser(userId, user))
        return;
    // The bit is changed in an unsigned copy of the signed field and written back afterwards.
    DWORD wordB = static_cast<DWORD>(user.eventWordB);
    DWORD* word = change <= 4 ? &user.roleWord : &wordB;
    // Odd changes set a bit and even ones clear it. 1 and 2 concern 0x8 and 3 and 4 concern 0x10
    // of the role word; 5 and 6 concern 0x2 of eventWordB. So change 3 sets 0x10 and change 6
    // clears 0x2.
    const DWORD bit = change <= 2 ? 0x8 : change <= 4 ? 0x10 : 0x2;
    const bool on = change % 2 == 1;
    // Changes outside 1 to 6 stop here, and so does a bit already in the wanted state, so a
    // repeated message does not rebuild the rows.
    if (change < 1 || change > 6 || ((*word & bit) != 0) == on)
        return;
    SetBit(*word, bit, on);
    user.eventWordB = static_cast<LONG>(wordB);
    // An invisible user's rows stay as they were; a visible one is listed anew.
    KeepRows(userId);
    // These two words are all that an invisible user's record receives; a visible user's is
    // replaced below by the host's whole record.
    if (RoomUserRecord* present = Present(userId)) {
        present->roleWord = user.roleWord;
        present->eventWordB = user.eventWordB;
    }
    if (!R::IsInvisible(user.roleWord)) {
        RemoveUser(userId, false);
        AddUser(&user);
    }
    // The viewer's own record is held apart from the present one, so it needs the same bit.
    if (m_host.IsCurrentUserId(userId)) {
        RoomUserRecord& own = m_host.OwnRecord();
        if (change <= 4) {
            SetBit(own.roleWord, bit, on);
        } else {
            DWORD ownB = static_cast<DWORD>(own.eventWordB);
            SetBit(ownB, bit, on);
            own.eventWordB = static_cast<LONG>(ownB);
        }
    }
}

bool CUserBarModel::HiddenFromViewer(const RoomUserRecord& u) const
{
    const DWORD role = u.roleWord;
    if (!R::IsInvisible(role) || m_host.IsCurrentUserId(u.userId))
        return false;
    // An invisible system manager is hidden from everyone else, a patrol manager from all but
    // system managers, and the VIP roles from all but system and patrol managers. Other invisible
    // users are not hidden by this test.
    const DWORD viewer = m_host.HallViewerRole();
    if (R::IsSysManager(role))
        return true;
    if (R::IsPatrolManager(role) && !R::IsSysManager(viewer))
        return true;
    return (R::IsVip7(role) || R::IsVip6(role) || R::IsSysManagerVip7(role)) &&
           !(R::IsSysManager(viewer) || R::IsPatrolManager(viewer));
}

// Takes the role bit from the old holder and gives it to the next one. A null next only takes it
// away, and an unchanged holder is left alone.
void CUserBarModel::MoveTitle(LONG& holder, const RoomUserRecord* next, DWORD bit)
{
    const auto markOwn = [&](LONG id, bool on) {
        if (m_host.IsCurrentUserId(id))
            SetBit(m_host.OwnRecord().roleWord, bit, on);
    };
    // The holder is m_generalId or m_wifeId, which RemoveUser and AddUser change themselves. The
    // old id is therefore copied first and the new one stored at the end.
    const LONG old = holder;
    // A holder hidden from the viewer keeps his rows as they were.
    if (old != 0 && (!next || next->userId != old)) {
        KeepRows(old);
        if (RoomUserRecord* present = Present(old)) {
            SetBit(present->roleWord, bit, false);
            if (!HiddenFromViewer(*present))
                Reinsert(old);
        }
        markOwn(old, false);
    }
    if (next && (old == 0 || old != next->userId)) {
        // The stored record is preferred, and the caller's serves only when the user is not
        // present. It is a copy because RemoveUser erases the stored one.
        RoomUserRecord user = FindPresent(next->userId) ? *FindPresent(next->userId) : *next;
        SetBit(user.roleWord, bit, true);
        KeepRows(user.userId);
        if (RoomUserRecord* present = Present(user.userId))
            present->roleWord = user.roleWord;
        if (!HiddenFromViewer(user)) {
            RemoveUser(user.userId, false);
            AddUser(&user);
        }
        markOwn(user.userId, true);
    }
    holder = next ? next->userId : 0;
}

// Each title has its own role bit and its own holder id, so the two move independently.
void CUserBarModel::SetGeneralTitles(const RoomUserRecord* general, const RoomUserRecord* wife)
{
    MoveTitle(m_generalId, general, 0x80000);
    MoveTitle(m_wifeId, wife, 0x100000);
}

void CUserBarModel::OnInvisibleChanged(const RoomUserRecord* user, DWORD oldFlag, DWORD newFlag)
{
    if (!user)
        return;
    RoomUserRecord* present = Present(user->userId);
    if (!present)
        return;
    // 0x80 is the invisible bit of the role word. A new flag of 0x80 sets it, an old flag of 0x80
    // clears it, and any other pair changes nothing.
    if (newFlag == 0x80) {
        present->roleWord |= 0x80;
        RemoveFromMicUsers(user->userId);
    } else if (oldFlag == 0x80) {
        present->roleWord &= ~0x80u;
    } else {
        return;
    }
    // This also corrects the gift dialog: RemoveUser takes him out, and AddUser puts him back only
    // if he is visible.
    Reinsert(user->userId);
}

void CUserBarModel::UpdateUser(const RoomUserRecord& user)
{
    // Only the present have rows.
    RoomUserRecord* present = Present(user.userId);
    if (!present)
        return;
    *present = user;
    // The record was overwritten in place, so he keeps his arrival number; the title ids are not
    // touched here.
    m_users.Update(*present);
    m_managers.Update(*present);
    m_mic.Update(*present);
}

void CUserBarModel::SetGuestCount(int count) { m_guestCount = count; }

LONG CUserBarModel::FindUserIdByName(const CString& nickname) const
{
    LONG found = 0;
    m_present.ForEach([&](const RoomUserRecord& user) {
        if (Nickname(user) == nickname)
            found = user.userId;
        // False ends the walk at the first match, so the earliest arrival wins among equal names.
        // 0 means nobody was found.
        return found == 0;
    });
    return found;
}

std::vector<LONG> CUserBarModel::CollectUserIds(int capacity) const
{
    std::vector<LONG> ids;
    // Goes by the rows, so a search narrows the result. The viewer and guests are passed over
    // without using up capacity.
    for (int row = 0; row < m_users.Count() && static_cast<int>(ids.size()) < capacity; ++row)
        if (const RoomUserRecord* user = m_users.RecordAt(row); !m_host.IsCurrentUserId(user->userId) && !IsGuest(*user))
            ids.push_back(user->userId);
    return ids;
}

int CUserBarModel::CountManagers() const
{
    int count = 0;
    m_present.ForEach([&](const RoomUserRecord& user) {
        count += IsManager(user) ? 1 : 0;
        return true;
    });
    return count;
}

void CUserBarModel::FilterList(UserTab tab)
{
    switch (tab) {
    case UserTab::Managers:
    case UserTab::Users: {
        // The tab's list is refilled as one batch.
        std::vector<const RoomUserRecord*> rows;
        std::vector<uint64_t> arrivals;
        // The walk gives arrival order, and m_present does not change before InsertBatch, so the
        // pointers hold.
        m_present.ForEach([&](const RoomUserRecord& user) {
            if (Matches(user) && (tab == UserTab::Users || IsManager(user))) {
                rows.push_back(&user);
                arrivals.push_back(m_present.ArrivalOf(user.userId));
            }
            return true;
        });
        CUserOrderList& list = tab == UserTab::Users ? m_users : m_managers;
        list.Clear();
        list.InsertBatch(rows, arrivals, m_events);
        break;
    }
    case UserTab::Mic:
        m_mic.Clear();
        // Going through the ids in joining order gives the new rows rising numbers, which keeps
        // that order.
        for (LONG id : m_micUsers)
            if (const RoomUserRecord* user = FindPresent(id); user && Matches(*user))
                AddMicRow(*user);
        break;
    }
}

void CUserBarModel::ApplySearch()
{
    FilterList(m_tab);
    // Marks this tab's list as filtered; ClearSearch refills a list only when a text is saved for
    // it.
    m_savedSearch[m_tab] = m_searchText;
}

void CUserBarModel::ClearSearch()
{
    m_searchText = CString();
    if (!m_savedSearch[m_tab].IsEmpty()) {
        // The search text is already empty here, so the refill takes everyone who belongs in the
        // list.
        FilterList(m_tab);
        m_savedSearch[m_tab] = CString();
    }
}

void CUserBarModel::SelectTab(UserTab tab)
{
    // Set first, so that ClearSearch refills the chosen tab's list. The tab left behind keeps its
    // filtered rows until it is selected again.
    m_tab = tab;
    ClearSearch();
}

const CUserOrderList& CUserBarModel::List(UserTab tab) const
{
    return tab == UserTab::Users ? m_users : tab == UserTab::Managers ? m_managers : m_mic;
}

CString CUserBarModel::Caption(UserTab tab) const
{
    // The current tab counts its rows; the others their totals.
    const bool current = tab == m_tab;
    CString caption;
    switch (tab) {
    case UserTab::Users:
        // The guest count is added in both cases: 12 rows and 30 guests read 42.
        caption.Format(u"用户/%d", (current ? m_users.Count() : PresentCount()) + m_guestCount);
        break;
    case UserTab::Managers:
        caption.Format(u"管理/%d", current ? m_managers.Count() : CountManagers());
        break;
    case UserTab::Mic:
        caption.Format(m_mode == 1 ? u"私麦/%d" : u"麦序/%d",
                       current ? m_mic.Count() : static_cast<int>(m_micUsers.size()));
        break;
    }
    return caption;
}
