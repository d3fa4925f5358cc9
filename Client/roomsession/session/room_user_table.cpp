// The users present in the room. Quillet's thread adds and replaces records
// in place; the UI thread reads copies and changes single fields, all under
// lock 1.
#include "room_connection.h"

#include "room_messages.h"

#include <cstring>
#include <mutex>
#include <new>
#include <vector>

// Linear search; the caller must hold m_lock1 and must not keep the pointer after releasing it,
// since RemoveUser and ClearUsers delete the records.
RoomUserRecord* CRoomConnection::FindLocked(LONG userId) const
{
    for (RoomUserRecord* user : m_users)
        if (user->userId == userId)
            return user;
    return nullptr;
}

// Copies the record while the lock is held, so the caller's result stays valid when the user is
// later changed or removed.
std::optional<RoomUserRecord> CRoomConnection::FindUser(LONG userId) const
{
    std::lock_guard<CCriticalSection> lock(m_lock1);
    if (const RoomUserRecord* user = FindLocked(userId))
        return *user;
    return std::nullopt;
}

int CRoomConnection::GetUser(LONG userId, RoomUserRecord* out) const
{
    std::optional<RoomUserRecord> user = FindUser(userId);
    if (!user)
        return 0;
    // A null out still gives 1 for a user in the table, so the call also serves as a presence
    // test.
    if (out)
        *out = *user;
    return 1;
}

int CRoomConnection::GetUserInfo(LONG userId, WCHAR* name, DWORD* flags, LONG* word2) const
{
    std::lock_guard<CCriticalSection> lock(m_lock1);
    const RoomUserRecord* user = FindLocked(userId);
    if (!user)
        return 0;
    // The capacity passed is that of the record's own name field, so the caller's buffer must have
    // at least that many units.
    if (name)
        WideCopy(name, std::size(user->name), user->name);
    if (flags)
        *flags = user->roleWord;
    if (word2)
        *word2 = user->eventWordB;
    return 1;
}

namespace {

// Clearing comes first, so a bit named in both masks ends up set: word 0x5 with clear 0x4 and set
// 0x6 becomes 0x1, then 0x7.
template <typename Word>
void ClearThenSet(Word& word, Word clear, Word set)
{
    if (clear)
        word &= ~clear;
    if (set)
        word |= set;
}

} // namespace

std::optional<RoomUserRecord> CRoomConnection::SetUserFlags(LONG userId, DWORD clear, DWORD set)
{
    return ChangeUser(userId, [&](RoomUserRecord& user) { ClearThenSet<DWORD>(user.roleWord, clear, set); });
}

std::optional<RoomUserRecord> CRoomConnection::SetUserFlags2(LONG userId, LONG clear, LONG set)
{
    return ChangeUser(userId, [&](RoomUserRecord& user) { ClearThenSet<LONG>(user.eventWordB, clear, set); });
}

std::optional<RoomUserRecord> CRoomConnection::SetUserValues(LONG userId, LONG value1, LONG value2)
{
    return ChangeUser(userId, [&](RoomUserRecord& user) {
        user.value1 = value1;
        user.value2 = value2;
    });
}

std::optional<RoomUserRecord> CRoomConnection::UpdateUserRecord(const BYTE* update)
{
    if (!update)
        return std::nullopt;
    // The update must have at least 16 readable bytes; bytes 4 to 7 are not used. The values cross
    // over on the way in: offset 12 goes to firstValue and offset 8 to value156.
    LONG userId, at8, at12;
    std::memcpy(&userId, update, 4);
    std::memcpy(&at8, update + 8, 4);
    std::memcpy(&at12, update + 12, 4);
    return ChangeUser(userId, [&](RoomUserRecord& user) {
        user.firstValue = at12;
        user.value156 = at8;
    });
}

// Resets the same two state bits that SetUserSeat manages, together with the seat, and gives no
// sign of whether the user was found.
void CRoomConnection::ClearUserMicState(LONG userId)
{
    std::lock_guard<CCriticalSection> lock(m_lock1);
    if (RoomUserRecord* user = FindLocked(userId)) {
        user->stateBits &= ~0x6;
        user->seatValue = 0;
    }
}

std::optional<RoomUserRecord> CRoomConnection::SetUserSeat(LONG userId, LONG seat)
{
    return ChangeUser(userId, [&](RoomUserRecord& user) {
        // Both seat bits are dropped first so that at most one is set afterwards. Seats 1 to 3
        // give 0x2, 4 and up give 0x4, zero and below give neither: stateBits 0x7 with seat 5
        // becomes 0x1, then 0x5.
        user.stateBits &= ~0x6;
        if (seat >= 1 && seat <= 3)
            user.stateBits |= 0x2;
        else if (seat >= 4)
            user.stateBits |= 0x4;
        user.seatValue = seat;
    });
}

std::optional<RoomUserRecord> CRoomConnection::SetUserMicPosition(LONG userId, LONG position)
{
    // Changes only the seat number; the state bits stay as SetUserSeat or ClearUserMicState left
    // them.
    return ChangeUser(userId, [&](RoomUserRecord& user) { user.seatValue = position; });
}

void CRoomConnection::RemoveUser(LONG userId)
{
    std::lock_guard<CCriticalSection> lock(m_lock1);
    for (auto it = m_users.begin(); it != m_users.end(); ++it) {
        if ((*it)->userId == userId) {
            // The table owns its records through raw pointers, so the record is deleted before its
            // slot is erased. The loop must then stop, because erase invalidates the iterator.
            delete *it;
            m_users.erase(it);
            break;
        }
    }
    // A user already gone is not reported gone again at the end of a resync.
    m_resyncMarks.erase(userId);
}

void CRoomConnection::ClearUsers()
{
    std::lock_guard<CCriticalSection> lock(m_lock1);
    for (RoomUserRecord* user : m_users)
        delete user;
    m_users.clear();
    m_resyncMarks.clear();
}

size_t CRoomConnection::UserCount() const
{
    std::lock_guard<CCriticalSection> lock(m_lock1);
    return m_users.size();
}

// A resync takes three steps: mode 1 lists the present users as unseen, records merged with a
// nonzero mark tick them off, and mode 2 reports those still unseen. With users 7, 8 and 9 at the
// start and only 7 and 9 merged with a mark, mode 2 posts 8. Modes 1 and 2 ignore the record and
// return 0.
int CRoomConnection::MergeUser(const RoomUserRecord* record, int* isNew, LONG mark, LONG mode)
{
    int added = 0;
    int inTable = 0;
    if (mode == 1) {
        std::lock_guard<CCriticalSection> lock(m_lock1);
        m_resyncMarks.clear();
        for (const RoomUserRecord* user : m_users)
            m_resyncMarks[user->userId] = 0;
    } else if (mode == 2) {
        // The ids are gathered under the lock and posted after it is released, so the lock is not
        // held while messages go to the window.
        std::vector<LONG> gone;
        {
            std::lock_guard<CCriticalSection> lock(m_lock1);
            for (const auto& [userId, seen] : m_resyncMarks)
                if (!seen)
                    gone.push_back(userId);
            m_resyncMarks.clear();
        }
        // The records stay: the window's handler removes them.
        for (LONG userId : gone)
            PostToWindow(WM_ROOM_USER_LIST_CHANGED, 0, userId);
    } else if (record) {
        std::lock_guard<CCriticalSection> lock(m_lock1);
        // A known user is overwritten in place, which keeps one record per id and leaves its
        // position in the table unchanged.
        if (RoomUserRecord* user = FindLocked(record->userId)) {
            *user = *record;
            auto it = m_resyncMarks.find(record->userId);
            // A user added during the resync has no entry here, and so cannot be reported gone
            // when it ends.
            if (mark != 0 && it != m_resyncMarks.end())
                it->second = 1;
            inTable = 1;
        } else if (auto* copy = new (std::nothrow) RoomUserRecord(*record)) {
            // If the allocation fails nothing is added, and both the result and isNew stay 0.
            m_users.push_back(copy);
            added = inTable = 1;
        }
    }
    if (isNew)
        *isNew = added;
    return inTable;
}

void CRoomConnection::SetRoomSettings(const RoomChatSettings* settings)
{
    if (!settings)
        return;
    // The whole structure is copied under the lock, so GetRoomSettings cannot read a half-written
    // mix of old and new settings.
    std::lock_guard<CCriticalSection> lock(m_lock1);
    m_settings = *settings;
}

void CRoomConnection::GetRoomSettings(RoomChatSettings* out) const
{
    if (!out)
        return;
    std::lock_guard<CCriticalSection> lock(m_lock1);
    *out = m_settings;
}
