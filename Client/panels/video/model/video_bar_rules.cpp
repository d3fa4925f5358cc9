/*
 * Works out for the video bars which badge a user shows, who may take whom off a mic and which
 * menu items appear. Taking off is driven by rule tables in which the first row matching the
 * viewer decides, so row order ranks the roles. A badge is first reduced to a number and then
 * turned into a picture in a second call. Menus start as a fixed id list, with 0 for a separator,
 * and are cut down by context; whether the viewer may take the user off arrives there as an input.
 */
#include "video_bar_rules.h"

#include "user_rights.h"

#include <algorithm>
#include <initializer_list>

namespace {

using R = CUserRights;
using Pred = int (*)(DWORD);

bool Any(DWORD role, std::initializer_list<Pred> preds)
{
    return std::any_of(preds.begin(), preds.end(), [role](Pred p) { return p(role) != 0; });
}

int HostLevel(DWORD role)
{
    // Starting from 0 makes a role count as having no host level if the call writes nothing.
    int level = 0;
    R::GetHostLevel(role, &level);
    return level;
}

// A rule row: the viewers it is for, the users they may not take off, and
// whether an invisible viewer may take nobody off.
struct ForceOffRow {
    std::vector<Pred> viewer;
    std::vector<Pred> denied;
    bool deniedWhileInvisible = false;
};

// A viewer matching several rows is judged by the first alone; a later row can neither grant nor
// refuse. A viewer matching no row may take nobody off.
bool Decide(const std::vector<ForceOffRow>& rows, DWORD viewerRole, DWORD userRole)
{
    for (const ForceOffRow& row : rows) {
        if (!std::any_of(row.viewer.begin(), row.viewer.end(), [&](Pred p) { return p(viewerRole) != 0; }))
            continue;
        // Returning here, rather than moving on, keeps an invisible viewer from being granted the
        // right by a lower row.
        if (row.deniedWhileInvisible && R::IsInvisible(viewerRole))
            return false;
        return !std::any_of(row.denied.begin(), row.denied.end(), [&](Pred p) { return p(userRole) != 0; });
    }
    return false;
}

// The list is taken by value, so the shared lists the tables are built from stay unchanged.
std::vector<Pred> Plus(std::vector<Pred> list, std::initializer_list<Pred> more)
{
    list.insert(list.end(), more);
    return list;
}

std::vector<Pred> Less(std::vector<Pred> list, Pred gone)
{
    // Predicates are compared as function pointers, so this removes exactly the named test, not
    // other tests that might match the same role.
    list.erase(std::remove(list.begin(), list.end(), gone), list.end());
    return list;
}

const std::vector<ForceOffRow>& HostRows()
{
    // Shared by two rows: the room manager uses it as it is, and VIP 5 adds four more roles. A
    // user matched only by IsVip2 can therefore be taken off by a room manager but not by a VIP 5.
    static const std::vector<Pred> roomManagerList = {
        R::IsSysManager, R::IsAreaManager, R::IsVip7, R::IsGrandGeneral, R::IsGeneralWife, R::IsRoomOwner,
        R::IsDeputyRoomOwner, R::IsVip6, R::IsVip5, R::IsVip4, R::IsVip3, R::IsHost, R::IsGoldenMic, R::IsSuperHost,
        R::IsStar5Host, R::IsStar4Speaker, R::IsPatrolManager, R::IsSysManagerVip7, R::IsSysManagerVip6};
    static const std::vector<ForceOffRow> rows = {
        {{R::IsSysManager}, {R::IsSysManager}},
        {{R::IsPatrolManager}, {R::IsSysManager, R::IsPatrolManager}},
        {{R::IsAreaManager},
         {R::IsSysManager, R::IsAreaManager, R::IsPatrolManager, R::IsSysManagerVip7, R::IsSysManagerVip6, R::IsVip7,
          R::IsGrandGeneral, R::IsGeneralWife}},
        {{R::IsSysManagerVip7, R::IsSysManagerVip6, R::IsVip7, R::IsGrandGeneral, R::IsGeneralWife},
         {R::IsSysManager, R::IsAreaManager, R::IsVip7, R::IsGrandGeneral, R::IsGeneralWife, R::IsSysManagerVip7,
          R::IsSysManagerVip6, R::IsPatrolManager},
         true},
        {{R::IsRoomOwner},
         {R::IsSysManager, R::IsAreaManager, R::IsVip7, R::IsGrandGeneral, R::IsGeneralWife, R::IsRoomOwner,
          R::IsPatrolManager, R::IsSysManagerVip7, R::IsSysManagerVip6, R::IsGoldenMic}},
        {{R::IsDeputyRoomOwner},
         {R::IsSysManager, R::IsAreaManager, R::IsVip6, R::IsVip7, R::IsGrandGeneral, R::IsGeneralWife, R::IsRoomOwner,
          R::IsPatrolManager, R::IsSysManagerVip7, R::IsSysManagerVip6, R::IsSuperHost, R::IsGoldenMic}},
        {{R::IsVip6},
         {R::IsSysManager, R::IsAreaManager, R::IsVip7, R::IsGrandGeneral, R::IsGeneralWife, R::IsRoomOwner,
          R::IsDeputyRoomOwner, R::IsVip6, R::IsVip5, R::IsHost, R::IsGoldenMic, R::IsSuperHost, R::IsStar5Host,
          R::IsStar4Speaker, R::IsPatrolManager, R::IsSysManagerVip7, R::IsSysManagerVip6},
         true},
        {{R::IsRoomManager}, roomManagerList},
        {{R::IsVip5}, Plus(roomManagerList, {R::IsRoomManager, R::IsVip2, R::IsStar3Speaker, R::IsStar2Speaker})},
    };
    return rows;
}

// The private-mic popup's rows (kind 0) and the fans-mic popup's (kind 1).
const std::vector<ForceOffRow>& PopupRows(int kind)
{
    // The system manager VIP grades use this list unchanged, while the VIP 7 row adds the room
    // owner. So a room owner with no other listed role can be taken off by the former but not by
    // the latter.
    static const std::vector<Pred> vip7Row = {R::IsSysManager,     R::IsAreaManager,    R::IsVip7,
                                              R::IsGeneralWife,    R::IsGrandGeneral,   R::IsSysManagerVip7,
                                              R::IsSysManagerVip6, R::IsPatrolManager};
    static const std::vector<Pred> vip5List = {
        R::IsSysManager, R::IsAreaManager, R::IsVip7, R::IsGeneralWife, R::IsGrandGeneral, R::IsRoomOwner,
        R::IsDeputyRoomOwner, R::IsVip6, R::IsVip5, R::IsSuperHost, R::IsStar5Host, R::IsStar4Speaker,
        R::IsPatrolManager, R::IsSysManagerVip7, R::IsSysManagerVip6};
    static const std::vector<Pred> deputyList = {
        R::IsSysManager, R::IsAreaManager, R::IsVip5, R::IsVip6, R::IsVip7, R::IsGeneralWife, R::IsGrandGeneral,
        R::IsRoomOwner, R::IsDeputyRoomOwner, R::IsPatrolManager, R::IsSysManagerVip7, R::IsSysManagerVip6,
        R::IsSuperHost};
    // These rows come first in both popup tables, so they outrank the deputy, manager and lower
    // VIP rows appended afterwards.
    static const std::vector<ForceOffRow> common = {
        {{R::IsSysManager}, {R::IsSysManager}},
        {{R::IsPatrolManager}, {R::IsSysManager, R::IsPatrolManager}},
        {{R::IsAreaManager},
         {R::IsSysManager, R::IsAreaManager, R::IsPatrolManager, R::IsVip7, R::IsGeneralWife, R::IsGrandGeneral,
          R::IsSysManagerVip7, R::IsSysManagerVip6}},
        {{R::IsSysManagerVip7, R::IsSysManagerVip6}, vip7Row, true},
        {{R::IsVip7, R::IsGeneralWife, R::IsGrandGeneral}, Plus(vip7Row, {R::IsRoomOwner}), true},
        {{R::IsVip6},
         {R::IsSysManager, R::IsAreaManager, R::IsVip7, R::IsGeneralWife, R::IsGrandGeneral, R::IsVip6, R::IsRoomOwner,
          R::IsSuperHost, R::IsPatrolManager, R::IsSysManagerVip7, R::IsSysManagerVip6}},
        {{R::IsRoomOwner},
         {R::IsSysManager, R::IsAreaManager, R::IsVip7, R::IsGeneralWife, R::IsGrandGeneral, R::IsRoomOwner,
          R::IsPatrolManager, R::IsSysManagerVip7, R::IsSuperHost, R::IsSysManagerVip6}},
        {{R::IsVip5}, vip5List},
    };
    static const std::vector<ForceOffRow> privateMic = [] {
        std::vector<ForceOffRow> rows = common;
        rows.push_back({{R::IsDeputyRoomOwner}, deputyList});
        rows.push_back({{R::IsRoomManager}, vip5List});
        // Each lower rank extends the list of the one above. A VIP 4 may take off a user who is
        // just a VIP 3, but a VIP 3 may not.
        const std::vector<Pred> vip4List = Plus(vip5List, {R::IsVip4, R::IsStar3Speaker});
        rows.push_back({{R::IsVip4}, vip4List});
        rows.push_back({{R::IsVip3}, Plus(vip4List, {R::IsVip3, R::IsStar2Speaker})});
        return rows;
    }();
    // There are no rows for VIP 4 and VIP 3 here, so those roles alone give no right on a fans
    // mic. Compared with the private mics, a deputy owner is no longer barred by IsVip5, and a
    // room manager is additionally barred by IsHost.
    static const std::vector<ForceOffRow> fansMic = [] {
        std::vector<ForceOffRow> rows = common;
        rows.push_back({{R::IsDeputyRoomOwner}, Less(deputyList, R::IsVip5)});
        rows.push_back({{R::IsRoomManager}, Plus(vip5List, {R::IsHost})});
        return rows;
    }();
    // Any kind other than 0 would get the fans table, so PopupBarMayForceOffMic admits only 0 and
    // 1 before calling.
    return kind == 0 ? privateMic : fansMic;
}

} // namespace

int ComputeVideoBadge(const RoomUserRecord* user, const IUserEventLookup* events)
{
    if (!user)
        return 0;
    int key = R::GetBadgeType(static_cast<DWORD>(user->eventWordB), 0);
    if (key != 0 && events) {
        UserEventBadge badge;
        // The event badge is dropped only when the lookup finds it and reports no logo. With no
        // lookup object, or with an unknown badge, the key is kept.
        if (events->FindEventUser(key, badge) && !badge.hasLogo)
            key = 0;
    }
    const DWORD role = user->roleWord;
    // From here the first match wins, so the order of the tests is the ranking of the badges. The
    // guest test looks at the id and comes before all roles.
    if (R::IsGuestId(static_cast<DWORD>(user->userId)))
        return 28;
    if (Any(role, {R::IsSysManager, R::IsSysManagerVip7, R::IsSysManagerVip6}))
        return 7;
    if (R::IsPatrolManager(role))
        return 29;
    if (R::IsAreaManager(role))
        return 11;
    if (R::IsGrandGeneral(role))
        return 31;
    if (R::IsGeneralWife(role))
        return 32;
    if (R::IsVip7(role))
        return user->userId < 1000 ? 35 : 20;
    if (R::IsSysSeller(role))
        return 8;
    if (R::IsGoldenMic(role))
        return 33;
    // An event badge ranks below the golden mic but above all the host, speaker and VIP tests that
    // follow. Key 5 gives 205.
    if (key != 0)
        return 200 + key;
    if (R::IsSuperHost(role))
        return 16;
    // Host levels are shifted by 100 to keep them clear of the fixed codes: level 12 becomes 112.
    if (const int level = HostLevel(role); level > 0)
        return 100 + level;
    if (R::IsStar5Host(role))
        return 30;
    // The array runs from the highest star down, so index 0 gives 15 for four stars and index 3
    // gives 12 for one.
    const Pred stars[] = {R::IsStar4Speaker, R::IsStar3Speaker, R::IsStar2Speaker, R::IsStar1Speaker};
    for (int i = 0; i < 4; ++i)
        if (stars[i](role))
            return 15 - i;
    // Same scheme: VIP 6 at index 0 gives 6, VIP 1 at index 5 gives 1.
    const Pred vips[] = {R::IsVip6, R::IsVip5, R::IsVip4, R::IsVip3, R::IsVip2, R::IsVip1};
    for (int i = 0; i < 6; ++i)
        if (vips[i](role))
            return 6 - i;
    return 27;
}

VideoBadgePicture VideoBadgePictureOf(int code)
{
    using K = VideoBadgePicture;
    auto gif = [](const char16_t* name) { return VideoBadgePicture{K::SkinGif, 0, name, false}; };
    switch (code) {
    case 1: return {K::RedVip, 0, u"", true};
    case 2: return {K::PurpleVip, 0, u"", true};
    case 3: return gif(u"RedCap.gif");
    case 4: return gif(u"PurpleCap.gif");
    case 5: return gif(u"SuperCap.gif");
    case 6: return gif(u"KingCap.gif");
    case 7: return gif(u"SysMgr.gif");
    case 8: return gif(u"seller.gif");
    case 12: return gif(u"star1speaker.gif");
    case 13: return gif(u"star2speaker.gif");
    case 14: return gif(u"star3speaker.gif");
    case 15: return gif(u"star4speaker.gif");
    case 16: return gif(u"starsuperspeaker.gif");
    case 20: return gif(u"SuperManager.gif");
    case 30: return gif(u"star5speaker.gif");
    case 31: return gif(u"fightwinneruser.gif");
    case 32: return gif(u"fightwifeuser.gif");
    case 33: return gif(u"starsuperspeakerex.gif");
    case 35: return gif(u"SuperManagerPlus.gif");
    case 11: return {K::FlagFrame, 10, u"", false};
    case 27: return {K::FlagFrame, 20, u"", false};
    case 28: return {K::FlagFrame, 21, u"", false};
    case 29: return {K::FlagFrame, 22, u"", false};
    default: break;
    }
    // Undoes the offset added by ComputeVideoBadge. Code 105 becomes level image 5, while 115
    // becomes level icon 15, since levels above 10 use the other picture kind.
    if (code >= 101 && code <= 110)
        return {K::HostLevelImage, code - 100, u"", true};
    if (code >= 111 && code <= 131)
        return {K::HostLevelIcon, code - 100, u"", false};
    if (code >= 201 && code <= 208)
        return {K::EventLogo, code - 200, u"", false};
    // Codes without a picture end here, such as 0 for no user, or 209, which lies past the last
    // event logo.
    return {};
}

bool HostBarMayForceOffMic(DWORD viewerRole, DWORD userRole, bool userIsViewer)
{
    // Leaving one's own mic needs no matching row; the popup version below has no such exception.
    return userIsViewer || Decide(HostRows(), viewerRole, userRole);
}

bool PopupBarMayForceOffMic(int kind, DWORD viewerRole, DWORD userRole)
{
    return (kind == 0 || kind == 1) && Decide(PopupRows(kind), viewerRole, userRole);
}

bool HostMenuOffersPrivateChat(DWORD role)
{
    return Any(role, {R::IsVip1, R::IsVip2, R::IsVip3, R::IsVip4, R::IsVip5, R::IsVip6, R::IsVip7, R::IsGeneralWife,
                      R::IsGrandGeneral, R::IsRoomOwner, R::IsDeputyRoomOwner, R::IsRoomManager, R::IsSysManager,
                      R::IsPatrolManager, R::IsStar1Speaker, R::IsStar2Speaker, R::IsStar3Speaker, R::IsStar4Speaker,
                      R::IsStar5Host, R::IsSuperHost, R::IsHost, R::IsGoldenMic, R::IsAreaManager});
}

// A viewer whose only matching role is seller passes here, though the menu test refuses him.
bool HostBarMayChatPrivately(DWORD role) { return HostMenuOffersPrivateChat(role) || R::IsSysSeller(role); }

// Differs from the host menu's test in three ways: golden mic is not listed, the two system
// manager VIP grades are, and an event badge is enough by itself.
bool PopupMenuOffersPrivateChat(DWORD role, DWORD badgeWord)
{
    return Any(role, {R::IsVip1, R::IsVip2, R::IsVip3, R::IsVip4, R::IsVip5, R::IsVip6, R::IsVip7, R::IsGeneralWife,
                      R::IsGrandGeneral, R::IsSysManagerVip7, R::IsSysManagerVip6, R::IsRoomOwner,
                      R::IsDeputyRoomOwner, R::IsRoomManager, R::IsSysManager, R::IsPatrolManager, R::IsStar1Speaker,
                      R::IsStar2Speaker, R::IsStar3Speaker, R::IsStar4Speaker, R::IsStar5Host, R::IsSuperHost,
                      R::IsHost, R::IsAreaManager}) ||
           R::GetBadgeType(badgeWord, 0) != 0;
}

const std::vector<UINT>& AVBarMenuResourceIds()
{
    using namespace AVBarMenuId;
    // BuildAVBarMenu relies on this order: it looks for a separator just before GiftRanking and
    // cuts by position, so moving an entry means checking those steps too.
    static const std::vector<UINT> ids = {MicDown, 0, PrivateChat, GiftTarget, 0, CopyId, CopyName, 0,
                                          GiftRanking, FansRanking, 0, LocateUser};
    return ids;
}

const char16_t* AVBarMenuText(UINT id, bool forceOff)
{
    using namespace AVBarMenuId;
    switch (id) {
    case MicDown: return forceOff ? u"强制下麦" : u"下麦";
    case PrivateChat: return u"文字私聊";
    case GiftTarget: return u"选为赠与对象";
    case CopyId: return u"复制ID";
    case CopyName: return u"复制昵称";
    case GiftRanking: return u"查看礼物榜";
    case FansRanking: return u"查看粉丝榜";
    case LocateUser: return u"定位用户";
    default: return u"";
    }
}

AVBarMenu BuildAVBarMenu(const AVBarMenuContext& c)
{
    using namespace AVBarMenuId;
    AVBarMenu menu;
    std::vector<UINT>& items = menu.items;
    items = AVBarMenuResourceIds();
    auto remove = [&](UINT id) {
        auto it = std::find(items.begin(), items.end(), id);
        if (it != items.end())
            items.erase(it);
    };
    auto removeAt = [&](size_t at, size_t count) {
        // The end is clamped to the list, so a range reaching past it is shortened and one
        // starting past it removes nothing.
        const size_t end = std::min(items.size(), at + count);
        if (at < end)
            items.erase(items.begin() + static_cast<long>(at), items.begin() + static_cast<long>(end));
    };
    if (c.userInRoomTable) {
        const auto gift = std::find(items.begin(), items.end(), GiftRanking);
        // The separator goes while GiftRanking is still there to mark its place. Erasing
        // invalidates the iterator, which is why the rankings are then searched for again by id.
        if (gift != items.end() && gift != items.begin() && *(gift - 1) == 0)
            items.erase(gift - 1);
        remove(FansRanking);
        remove(GiftRanking);
    }
    if (c.userIsViewer) {
        for (UINT id : {PrivateChat, GiftTarget, CopyId, CopyName})
            remove(id);
        // Removing the four items leaves three separators in a row behind MicDown, at indexes 1 to
        // 3. With the rankings already gone, the result is just MicDown and LocateUser.
        removeAt(1, 3);
    } else if (c.mayForceOffMic) {
        menu.forceOffText = true;
    } else {
        if (!c.viewerOffersPrivateChat)
            remove(PrivateChat);
        remove(MicDown);
        // With MicDown gone the separator that followed it would open the menu.
        if (!items.empty() && items.front() == 0)
            items.erase(items.begin());
    }
    // Runs last and overrides mayForceOffMic: in these room kinds a viewer who is not a system
    // manager loses the item for anyone but himself.
    if ((c.roomKind == 4 || c.roomKind == 6 || c.roomKind == 11) && !c.viewerIsSysManager && !c.userIsViewer)
        remove(MicDown);
    return menu;
}

AVBarMenu BuildPopupBarMenu(const AVBarMenuContext& c)
{
    AVBarMenuContext popup = c;
    popup.userInRoomTable = true; // drops the rankings with their separator
    // Kind 0 switches off the room-kind restriction at the end of BuildAVBarMenu, so in a popup
    // mayForceOffMic alone decides about other users. The caller's context is untouched, as this
    // is a copy.
    popup.roomKind = 0;
    AVBarMenu menu = BuildAVBarMenu(popup);
    menu.forceOffName = u"取消主持";
    return menu;
}

int DelayLevel(int delayMs, int levels)
{
    // std::clamp needs an upper bound not below the lower one, which zero levels would break.
    if (levels <= 0)
        return 0;
    // One level per full 200 ms: with 5 levels, 450 ms gives 2, 1200 ms gives 6 and is held at 4,
    // and a negative delay ends at 0.
    return std::clamp(delayMs / 200, 0, levels - 1);
}
