/*
 * Chooses the one badge a user gets, as a picture with a name colour. CombinedCell translates a
 * ready-made code, first by ranges and then by a switch, while WideRankBadge works from the role
 * word, the events and the viewer. There the first test that matches wins, so the order of the
 * tests is the ranking and moving one changes what a user with several classes shows. Both build
 * their cells through Animation and Still.
 */
#include "user_wide_badge.h"

#include "user_classes.h"
#include "user_rights.h"

using R = CUserRights;

namespace {

BadgeCell Animation(int code, NameColour colour = NameColour::Highlight)
{
    BadgeCell cell;
    cell.kind = BadgeCell::Animation;
    cell.animation = AnimationOfCode(code);
    cell.colour = colour;
    return cell;
}

BadgeCell Still(BadgeCell::Kind kind, int index, NameColour colour = NameColour::Unchanged)
{
    BadgeCell cell;
    cell.kind = kind;
    cell.index = index;
    cell.colour = colour;
    return cell;
}

} // namespace

BadgeCell CombinedCell(int code)
{
    const NameColour grey = NameColour::Grey, high = NameColour::Highlight;
    if (code == -1)
        return Still(BadgeCell::BadgeImage, 21);
    if (code == 26)
        return Still(BadgeCell::BadgeImage, 20);
    if (code == 1)
        return Still(BadgeCell::RedVip, 0, high);
    if (code == 2)
        return Still(BadgeCell::PurpleVip, 0, high);
    // Codes 101 to 110 are host levels 1 to 10 with a picture of their own: 105 takes image 5.
    // From 111 on, the code goes to an animation in the next test.
    if (code >= 101 && code <= 110)
        return Still(BadgeCell::HostLevelImage, code - 100, high);
    if ((code >= 3 && code <= 5) || code == 8 || (code >= 12 && code <= 16) || code == 27 || (code >= 111 && code <= 131))
        return Animation(code);
    // Most of these pairs share a picture and differ in the name colour: 19 and 20 both play
    // animation 7, but 20 greys the name.
    switch (code) {
    case 36: case 37: return Animation(36);
    case 6: return Animation(35);
    case 21: return Animation(35, grey);
    case 19: return Animation(7);
    case 20: return Animation(7, grey);
    case 28: return Animation(6);
    case 29: return Animation(6, grey);
    case 30: return Animation(30);
    case 31: return Animation(30, grey);
    case 32: return Animation(32);
    case 33: return Animation(32, grey);
    case 34: return Animation(34);
    case 35: return Animation(34, grey);
    case 7: case 11: case 17: case 18: return Still(BadgeCell::BadgeImage, code - 1, high);
    case 22: return Still(BadgeCell::BadgeImage, 22);
    case 23: return Still(BadgeCell::BadgeImage, 22, grey);
    }
    return BadgeCell{};
}

WideBadge WideRankBadge(const RoomUserRecord& user, const IUserEventLookup& events, const UserListViewer& viewer)
{
    const DWORD r = user.roleWord;
    const auto animated = [](int code) { return WideBadge{Animation(code), false}; };
    const auto still = [](BadgeCell::Kind kind, int index) { return WideBadge{Still(kind, index), true}; };
    if (IsGuest(user))
        return WideBadge{};
    if (IsAnySysManager(r))
        return animated(35);
    if (R::IsGrandGeneral(r))
        return animated(30);
    if (R::IsGeneralWife(r))
        return animated(32);
    if (R::IsPatrolManager(r))
        return still(BadgeCell::BadgeImage, 22);
    if (R::IsAreaManager(r))
        return still(BadgeCell::BadgeImage, 10);
    if (R::IsVip7(r))
        return animated(user.userId < 1000 ? 36 : 7);
    if (R::IsSysSeller(r))
        return animated(8);
    if (R::IsGoldenMic(r))
        return animated(28);
    // Ranked event badges use codes from 200 up, so badge 3 plays 203.
    if (const int badge = RankedEventBadge(user, events))
        return animated(200 + badge);
    // The empty badge ends the search here, so a user with a pictured event shows none of the
    // classes below; DrawWideRow looks up the same event for its lower line.
    if (PicturedEvent(user, events))
        return WideBadge{};
    if (R::IsSuperHost(r))
        return animated(27);
    // Level 10 is the last still picture; level 12 plays code 112.
    if (const int level = HostLevel(r)) {
        if (level <= 10)
            return still(BadgeCell::HostLevelImage, level);
        return animated(100 + level);
    }
    if (R::IsStar5Host(r))
        return animated(16);
    if (R::IsStar4Speaker(r))
        return animated(15);
    if (R::IsStar3Speaker(r))
        return animated(14);
    if (R::IsStar2Speaker(r))
        return animated(13);
    if (R::IsStar1Speaker(r))
        return animated(12);
    if (R::IsVip6(r))
        return animated(6);
    if (R::IsVip5(r))
        return animated(5);
    if (R::IsVip4(r))
        return animated(4);
    if (R::IsVip3(r))
        return animated(3);
    if (R::IsVip2(r))
        return still(BadgeCell::PurpleVip, 0);
    if (R::IsVip1(r))
        return still(BadgeCell::RedVip, 0);
    const DWORD v = viewer.role;
    // Without the zero test, a viewer with id 0 would count as privileged when no privileged id is
    // set.
    const bool privileged = viewer.privilegedId != 0 && viewer.userId == viewer.privilegedId;
    if (!(user.stateBits & 0x8) && (R::IsSysManager(v) || R::IsSysSeller(v) || R::IsHost(v) || privileged))
        return animated(502);
    if ((R::IsStarOrSuperSpeaker(v) || R::IsHost(v)) && (user.stateBits & 0x10))
        return still(BadgeCell::BadgeImage, 23);
    return WideBadge{};
}
