/*
 * Sorts a room user into the groups that ranking and marking rest on, by testing his record's
 * role, event and state words, mostly through CUserRights. The speaker rank builds on the event
 * badge, which counts only after a look-up in the caller's event tables, so one record can rank
 * differently under another IUserEventLookup. Nothing is kept between calls.
 */
#include "user_classes.h"

#include "user_rights.h"

using R = CUserRights;

bool IsAnySysManager(DWORD role)
{
    return R::IsSysManager(role) || R::IsSysManagerVip7(role) || R::IsSysManagerVip6(role);
}

bool IsTemporaryManager(const RoomUserRecord& user) { return (user.eventWordB & 0x2) != 0; }

bool IsGuest(const RoomUserRecord& user) { return R::IsGuestId(static_cast<DWORD>(user.userId)) != 0; }

int HostLevel(DWORD role)
{
    // Starts at 0 because the call's result is ignored: a role for which it writes no level then
    // reads as level 0.
    int level = 0;
    R::GetHostLevel(role, &level);
    return level;
}

int RoomRoleRank(const RoomUserRecord& user)
{
    if (R::IsRoomOwner(user.roleWord))
        return 0;
    if (R::IsDeputyRoomOwner(user.roleWord))
        return 1;
    if (R::IsRoomManager(user.roleWord) || IsTemporaryManager(user))
        return 2;
    return 3;
}


int RankedEventBadge(const RoomUserRecord& user, const IUserEventLookup& events)
{
    const int badge = R::GetBadgeType(static_cast<DWORD>(user.eventWordB), 0);
    UserEventBadge entry;
    // The look-up fills the entry, so hasLogo means something only after it has answered yes; the
    // tests must stay in this order.
    if (badge == 0 || !events.FindEventUser(badge, entry) || !entry.hasLogo)
        return 0;
    return badge;
}

int PicturedEvent(const RoomUserRecord& user, const IUserEventLookup& events)
{
    const int event = R::FindSetBit(static_cast<DWORD>(user.eventWordA), 0);
    UserEventInfo info;
    if (event == 0 || !events.FindEventInfo(event, info) || info.picPath.IsEmpty())
        return 0;
    return event;
}

int SpeakerRank(const RoomUserRecord& user, const IUserEventLookup& events)
{
    // An event badge outranks the roles below: badge 8 still gives 7, one above the super host's
    // 6, and badge 1 gives 14.
    if (const int badge = RankedEventBadge(user, events))
        return 15 - badge;
    const DWORD role = user.roleWord;
    if (R::IsSuperHost(role))
        return 6;
    if (R::IsStar5Host(role))
        return 5;
    if (R::IsStar4Speaker(role))
        return 4;
    if (R::IsStar3Speaker(role))
        return 3;
    if (R::IsStar2Speaker(role))
        return 2;
    if (R::IsStar1Speaker(role))
        return 1;
    return 0;
}

bool UserListViewer::SeesNewUsers() const
{
    return R::IsStarOrSuperSpeaker(role) || R::IsHost(role);
}

bool ShowsNewUserMark(const RoomUserRecord& user, const UserListViewer& viewer)
{
    return viewer.SeesNewUsers() && (user.stateBits & 0x10) != 0;
}
