// Classes of room users the lists rank and mark: the terms shared by the
// orders, the cell codes and the card. Pure functions of a record.
#pragma once

#include "room_user_record.h"
#include "user_event_lookup.h"

// Plain, patrol-less VIP6/VIP7 system managers together.
bool IsAnySysManager(DWORD role);
bool IsTemporaryManager(const RoomUserRecord& user);
bool IsGuest(const RoomUserRecord& user);
int HostLevel(DWORD role);

// 0 owner, 1 deputy owner, 2 room or temporary manager, 3 none.
int RoomRoleRank(const RoomUserRecord& user);

// Event badge 1-8 of word B that counts for ranking: only when the badge's
// entry exists with its logo; else 0.
int RankedEventBadge(const RoomUserRecord& user, const IUserEventLookup& events);
// Event n of word A (lowest set bit) whose entry has a picture path; else 0.
int PicturedEvent(const RoomUserRecord& user, const IUserEventLookup& events);

// 15 - badge (14 to 7) for an event badge, 6 super host, 5 to 1 stars; 0 none.
int SpeakerRank(const RoomUserRecord& user, const IUserEventLookup& events);

// The viewer as the lists see him: the own room record's role and id, and the
// one account that sees new users everywhere (0: none).
struct UserListViewer {
    DWORD role = 0;
    LONG userId = 0;
    LONG privilegedId = 0;

    bool SeesNewUsers() const;
};
// New-user mark (state bit 0x10) shown to star or super speakers and hosts.
bool ShowsNewUserMark(const RoomUserRecord& user, const UserListViewer& viewer);
