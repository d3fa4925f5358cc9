// The room's private mic seats: the VIP-only list (even seats from 4) and the
// consent list (odd seats from 5), the rules that decide whether the viewer
// may watch a seat or must ask first, and where the popups of the watched
// seats are tiled. An entry keeps the user's id, never a pointer into the
// user table, whose records move and go when users leave.
#pragma once

#include "room_user_record.h"
#include "wintypes.h"

#include <list>
#include <mutex>
#include <optional>

struct PrivateMicSeat {
    LONG seat = 0;
    LONG userId = 0;
    int watchPermitted = 0; // 1 while the viewer may watch without asking
};

class PrivateMicSeatLists {
public:
    static constexpr size_t kMaxEntries = 5;

    // The mic-list lock: re-entrant, because the layouts' mic-event handling
    // holds it while it calls operations that take it again.
    std::recursive_mutex& Lock() const { return m_lock; }

    // The first free seat of a list: 4, 6, 8, ... or 5, 7, 9, ...
    LONG FreeSeat(bool consent) const;
    void Add(bool consent, const PrivateMicSeat& entry);
    std::optional<PrivateMicSeat> Find(bool consent, LONG userId) const;
    // The entry that holds a seat.
    std::optional<PrivateMicSeat> FindAt(bool consent, LONG seat) const;
    bool SetWatchPermitted(bool consent, LONG userId, int value);
    // The removed entry's seat.
    std::optional<LONG> Remove(bool consent, LONG userId);
    size_t Count(bool consent) const;
    void Clear();

private:
    std::list<PrivateMicSeat>& List(bool consent) { return consent ? m_consent : m_vip; }
    const std::list<PrivateMicSeat>& List(bool consent) const { return consent ? m_consent : m_vip; }

    mutable std::recursive_mutex m_lock;
    std::list<PrivateMicSeat> m_vip, m_consent;
};

// Staff who watch every private mic without asking.
bool WatchesPrivateMicsFreely(DWORD viewerRole);
// Whether "watch the private mic" is enabled for a target.
bool CanWatchPrivateMic(DWORD viewerRole, bool targetIsViewer, const RoomUserRecord& target,
                        const PrivateMicSeatLists& seats);
// Whether the viewer must apply before watching; popupOpen: a popup already
// shows the target.
bool NeedsWatchRequest(DWORD viewerRole, const RoomUserRecord* target, bool popupOpen,
                       const PrivateMicSeatLists& seats);

// The smallest tile index no open popup holds.
int FreeTileIndex(const std::list<int>& taken);
// The screen rectangle of tile k beside a room window at roomRect.
RECT PrivateMicTileRect(const RECT& roomRect, int areaLeft, int areaTop, int k);
constexpr int kPrivateMicPopupWidth = 230, kPrivateMicPopupHeight = 201;
