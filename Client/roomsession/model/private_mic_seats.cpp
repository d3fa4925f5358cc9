/*
 * Keeps the two seat lists behind one recursive lock, judges from them whether the viewer may
 * watch or must ask, and computes where popups go. Lookups hand out copies, which stay valid after
 * the lock is released but do not follow later changes.
 */
#include "private_mic_seats.h"

#include "user_rights.h"

#include <algorithm>

using R = CUserRights;

// Steps of two keep the list's parity: with 5 and 9 taken in the consent list, the answer is 7.
// The seat is not reserved, so a caller that goes on to Add it must hold Lock() across both calls.
LONG PrivateMicSeatLists::FreeSeat(bool consent) const
{
    LONG seat = consent ? 5 : 4;
    for (;;) {
        std::lock_guard<std::recursive_mutex> hold(m_lock);
        const auto& list = List(consent);
        if (std::none_of(list.begin(), list.end(), [seat](const PrivateMicSeat& e) { return e.seat == seat; }))
            return seat;
        seat += 2;
    }
}

// Checks neither kMaxEntries nor duplicates; lookups and removal act on the first match.
void PrivateMicSeatLists::Add(bool consent, const PrivateMicSeat& entry)
{
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    List(consent).push_back(entry);
}

std::optional<PrivateMicSeat> PrivateMicSeatLists::Find(bool consent, LONG userId) const
{
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    for (const PrivateMicSeat& e : List(consent))
        if (e.userId == userId)
            return e;
    return std::nullopt;
}

std::optional<PrivateMicSeat> PrivateMicSeatLists::FindAt(bool consent, LONG seat) const
{
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    for (const PrivateMicSeat& e : List(consent))
        if (e.seat == seat)
            return e;
    return std::nullopt;
}

bool PrivateMicSeatLists::SetWatchPermitted(bool consent, LONG userId, int value)
{
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    for (PrivateMicSeat& e : List(consent))
        if (e.userId == userId) {
            e.watchPermitted = value;
            return true;
        }
    return false;
}

std::optional<LONG> PrivateMicSeatLists::Remove(bool consent, LONG userId)
{
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    auto& list = List(consent);
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->userId == userId) {
            // Saved first, because erase invalidates the iterator.
            const LONG seat = it->seat;
            list.erase(it);
            return seat;
        }
    return std::nullopt;
}

size_t PrivateMicSeatLists::Count(bool consent) const
{
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    return List(consent).size();
}

void PrivateMicSeatLists::Clear()
{
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    m_consent.clear();
    m_vip.clear();
}

bool WatchesPrivateMicsFreely(DWORD role)
{
    return R::IsSysManager(role) || R::IsPatrolManager(role) || R::IsAreaManager(role) || R::IsRoomOwner(role) ||
           R::IsDeputyRoomOwner(role);
}

bool CanWatchPrivateMic(DWORD viewerRole, bool targetIsViewer, const RoomUserRecord& target,
                        const PrivateMicSeatLists& seats)
{
    if (!(target.stateBits & 0x4))
        return false;
    // For these viewers the seat lists are not consulted; only their own seat is refused.
    if (WatchesPrivateMicsFreely(viewerRole))
        return !targetIsViewer;
    // Held over both lookups so they see the same state; Find locks again, which the recursive
    // mutex permits.
    std::lock_guard<std::recursive_mutex> hold(seats.Lock());
    if (auto e = seats.Find(true, target.userId); e && e->watchPermitted != 0)
        return true;
    auto e = seats.Find(false, target.userId);
    return e && e->watchPermitted != 0;
}

bool NeedsWatchRequest(DWORD viewerRole, const RoomUserRecord* target, bool popupOpen,
                       const PrivateMicSeatLists& seats)
{
    if (!target || !(target->stateBits & 0x4))
        return false;
    if (WatchesPrivateMicsFreely(viewerRole) || R::IsVip7(viewerRole) || R::IsSysManagerVip7(viewerRole) ||
        R::IsSysManagerVip6(viewerRole) || R::IsVip6(viewerRole))
        return false;
    if (popupOpen)
        return false;
    // Only a consent entry without permission calls for a request. A target seated in the VIP list
    // alone gives false.
    const auto e = seats.Find(true, target->userId);
    return e && e->watchPermitted == 0;
}

// With 0, 1 and 3 taken the result is 2, so a closed popup's place is filled first.
int FreeTileIndex(const std::list<int>& taken)
{
    int k = 0;
    while (std::find(taken.begin(), taken.end(), k) != taken.end())
        ++k;
    return k;
}

RECT PrivateMicTileRect(const RECT& room, int areaLeft, int areaTop, int k)
{
    const int width = room.right - room.left;
    // At least one column, or the modulo and division by columns would fail in a narrow room. With
    // width 1000 and areaLeft 300 there are 700 / 230 = 3 columns, so tile 4 lands in column 1,
    // row 1, at room.left + 535 and room.top + areaTop + 299.
    const int columns = std::max(1, (width - areaLeft) / kPrivateMicPopupWidth);
    const int left = room.left + (k % columns) * kPrivateMicPopupWidth + areaLeft + 5;
    // The width is compared unsigned: a narrow window counts as wide.
    const bool wide = static_cast<unsigned>(width) > static_cast<unsigned>(areaLeft + kPrivateMicPopupWidth);
    const int top = room.top + areaTop + (k / columns) * kPrivateMicPopupHeight + (wide ? 98 : 125);
    return RECT{left, top, left + kPrivateMicPopupWidth, top + kPrivateMicPopupHeight};
}
