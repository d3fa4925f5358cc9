/*
 * Tests the menu opened on a user in the room, from viewer and target to finished items.
 * BuildUserMenu first decides by viewer and room kind which items exist, then marks each as
 * enabled or checked against the target. IsUserMenuItemEnabled asks about the second step alone,
 * while IsUserMenuCommandAllowed needs both to agree. The helpers build a context from rank names
 * and pick items out of the result by id.
 */
#include "rank_words.h"
#include "user_menu_ids.h"
#include "user_menu_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

using namespace UserMenuId;

namespace {

constexpr int kStandardRoom = 1;
constexpr int kBigScreenRoom = 4;
constexpr int kGameScreenRoom = 10;

// The viewer has kViewerId as both hall and room id, so a target built with the same id stands for
// the viewer himself. The badge word is where a temporary manager's 0x2 goes.
UserMenuContext Context(const char* viewerRanks, int roomKind = kStandardRoom, DWORD badgeWord = 0)
{
    UserMenuContext c;
    c.viewer = Viewer(viewerRanks, kViewerId, badgeWord);
    c.roomKind = roomKind;
    return c;
}

// Separators are included as id 0, so comparing the list also checks the grouping.
std::vector<UINT> ShownIds(const std::vector<UserMenuItem>& menu)
{
    std::vector<UINT> ids;
    for (const UserMenuItem& item : menu)
        ids.push_back(item.id);
    return ids;
}

// The pointer leads into menu and is valid as long as that vector is. A menu built inside an
// expression may be searched only within that same expression.
const UserMenuItem* Find(const std::vector<UserMenuItem>& menu, UINT id)
{
    auto it = std::find_if(menu.begin(), menu.end(), [id](const UserMenuItem& item) { return item.id == id; });
    return it == menu.end() ? nullptr : &*it;
}

} // namespace

// Whole lists are compared, because an item removed by position after an earlier removal would
// take its neighbour instead. Such a slip shows up here as a wrong id or a misplaced 0.
TEST(UserMenu, RemovalsTakeItemsByIdAndSeparatorsWhereTheyNowStand)
{
    // An unranked viewer keeps the top group, the blacklist (greyed) and mic-down.
    const std::vector<UINT> plain = {InviteCardGame, 0, SendMessageProp, PrivateChat, CopyId, CopyName,
                                     ViewDetails, 0, AddToBlacklist, MicDown};
    EXPECT_EQ(ShownIds(BuildUserMenu(Context(""), Target(""))), plain);

    // An owner loses the invisible item with its separator, the fans group
    // outside big screens and the kick with an address ban.
    const std::vector<UINT> owner = {
        InviteCardGame, 0, SendMessageProp, PrivateChat, CopyId, CopyName, ViewDetails, ViewIp, 0,
        AddToBlacklist, KickClient, KickRoom, Mute, Unmute, MicDown, 0,
        InviteMic1, InviteMic2, InviteMic3, 0,
        WatchPrivateMic, AskToWatch, VipPrivateMic, ConsentPrivateMic, InviteToWatch, PrivateMicManage, 0,
        AddDeputyOwner, RemoveDeputyOwner, AddRoomManager, RemoveRoomManager, AddTempManager, RemoveTempManager};
    EXPECT_EQ(ShownIds(BuildUserMenu(Context("owner"), Target(""))), owner);
}

TEST(UserMenu, ViewerRanksDecideWhichItemsAreShown)
{
    // The role word alone would grant the sys items; the large hall id makes this viewer a guest.
    // The room id stays kViewerId, so the hall id is what takes the invisible item away.
    RoomViewer guest = Viewer("sys");
    guest.hallUserId = 1000000001;
    UserMenuContext guestContext;
    guestContext.viewer = guest;

    struct Case {
        const char* name;
        UserMenuContext context;
        std::set<UINT> shown;
        std::set<UINT> absent;
    };
    const std::set<UINT> privateMic = {WatchPrivateMic, AskToWatch, VipPrivateMic,
                                       ConsentPrivateMic, InviteToWatch, PrivateMicManage};
    const std::set<UINT> fans = {InviteFansMic1, InviteFansMic2, WatchFansMic1, WatchFansMic2};
    // Each row names just the items that matter for its rank, and items in neither set are not
    // checked. The same rank appears in different room kinds where the kind changes the answer:
    // patrol may watch a private mic in a standard room, but fans mics on a big screen.
    const Case cases[] = {
        {"guest with a manager's word", guestContext, {}, {Invisible}},
        {"patrol, standard room", Context("patrol"), {WatchPrivateMic},
         {AskToWatch, VipPrivateMic, ConsentPrivateMic, InviteToWatch, PrivateMicManage, InviteFansMic1,
          InviteFansMic2, WatchFansMic1, WatchFansMic2}},
        {"patrol, big screen", Context("patrol", kBigScreenRoom), {WatchFansMic1, WatchFansMic2},
         {InviteFansMic1, InviteFansMic2}},
        {"owner", Context("owner"), {KickClient}, {KickClientBanIp, Invisible}},
        {"area manager", Context("area"), {KickRoom, Mute, ViewIp}, {KickClient, KickClientBanIp}},
        {"room manager without rank", Context("roommgr"), {InviteMic1}, privateMic},
        {"temporary manager", Context("", kStandardRoom, 0x2), {InviteMic1}, {KickClient, Mute}},
        {"vip3", Context("vip3"), {InviteMic1, WatchPrivateMic}, {KickRoom, ViewIp, InviteFansMic1}},
        {"vip6 on a big screen", Context("vip6", kBigScreenRoom), {InviteFansMic1, Invisible, ViewIp}, {}},
        {"deputy on a big screen", Context("deputy", kBigScreenRoom), {InviteFansMic1, WatchFansMic1},
         {Invisible}},
    };
    for (const Case& c : cases) {
        const std::vector<UINT> ids = ShownIds(BuildUserMenu(c.context, Target("")));
        for (UINT id : c.shown)
            EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << c.name << " lacks " << id;
        for (UINT id : c.absent)
            EXPECT_EQ(std::find(ids.begin(), ids.end(), id), ids.end()) << c.name << " shows " << id;
    }

    // Big screens have one public mic: seats 2 and 3 go for every viewer.
    for (const char* ranks : {"sys", "owner", "vip7", "roommgr", "vip3", ""}) {
        const std::vector<UINT> ids = ShownIds(BuildUserMenu(Context(ranks, kBigScreenRoom), Target("")));
        EXPECT_EQ(std::count(ids.begin(), ids.end(), InviteMic2), 0) << ranks;
        EXPECT_EQ(std::count(ids.begin(), ids.end(), InviteMic3), 0) << ranks;
        // Taking out a whole group must take one of its separators with it. Two zeros side by side
        // mean an empty group was left behind.
        EXPECT_TRUE(std::adjacent_find(ids.begin(), ids.end(), [](UINT a, UINT b) { return a == 0 && b == 0; }) ==
                    ids.end())
            << ranks << " leaves two separators together";
    }
}

TEST(UserMenu, ItemsAreJudgedAgainstTheTarget)
{
    const RoomUserRecord other = Target("");
    // State bit 0x4 puts the viewer on a private mic, which the case about managing one's own
    // needs. The case about muting oneself builds its own target without that bit.
    const RoomUserRecord self = Target("", kViewerId, 0x4);
    const RoomUserRecord muted = Target("", kOtherId, 0, 0x1);
    struct Case {
        const char* name;
        UserMenuContext context;
        RoomUserRecord target;
        UINT id;
        bool enabled;
    };
    // These items are all present in the menu; the question is whether they can be chosen. The
    // pairs change one thing at a time, such as the same item for oneself and for another, or
    // general against vip7 for the same kick. A viewer with vip3 may take seat 1 himself but may
    // not invite another vip3 to it.
    const Case cases[] = {
        {"plain viewer blacklists", Context(""), other, AddToBlacklist, false},
        {"grand general kicks out of the client", Context("general"), other, KickClient, false},
        {"vip7 kicks out of the client", Context("vip7"), other, KickClient, true},
        {"private chat with oneself", Context("owner"), self, PrivateChat, false},
        {"kick oneself", Context("sys"), self, KickRoom, false},
        {"mute oneself", Context("sys"), Target("", kViewerId), Mute, false},
        {"mute someone muted", Context("sys"), muted, Mute, false},
        {"unmute someone muted", Context("sys"), muted, Unmute, true},
        {"manage one's own private mic", Context("vip3"), self, PrivateMicManage, true},
        {"manage another's private mic", Context("vip3"), Target("", kOtherId, 0x4), PrivateMicManage, false},
        {"invisible for oneself", Context("vip7"), self, Invisible, true},
        {"invisible for another", Context("vip7"), other, Invisible, false},
        {"owner promotes a vip", Context("owner"), Target("vip2"), AddRoomManager, true},
        {"owner promotes an unranked user", Context("owner"), other, AddRoomManager, false},
        {"seat 1 for oneself as vip3", Context("vip3"), Target("vip3", kViewerId), InviteMic1, true},
        {"seat 1 for another as vip3", Context("vip3"), Target("vip3"), InviteMic1, false},
    };
    for (const Case& c : cases) {
        const std::vector<UserMenuItem> menu = BuildUserMenu(c.context, c.target);
        const UserMenuItem* item = Find(menu, c.id);
        // A missing item must stop the test here, since the next line reads through the pointer.
        ASSERT_NE(item, nullptr) << c.name;
        EXPECT_EQ(item->enabled, c.enabled) << c.name;
    }
}

TEST(UserMenu, InvisibleItemIsCheckedWhileTheViewerIsInvisible)
{
    // The invisible bit sits in the viewer's own role word beside the rank, so the tick follows
    // the viewer and not the target's record.
    const std::vector<UserMenuItem> menu = BuildUserMenu(Context("sys invisible"), Target("", kViewerId));
    const UserMenuItem* item = Find(menu, Invisible);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->checked);
    EXPECT_TRUE(item->enabled);
    // The temporary menu lives to the end of this full expression, so reading through the returned
    // pointer is still valid.
    EXPECT_FALSE(Find(BuildUserMenu(Context("sys"), Target("", kViewerId)), Invisible)->checked);
}

// An invitation needs two things: the seat must be free, and the target must not already hold
// another one. Each is broken in turn, with the first undone before the second is tried.
TEST(UserMenu, ASeatTakenOrHeldElsewhereClosesTheInvite)
{
    UserMenuContext c = Context("owner");
    const RoomUserRecord target = Target("");
    EXPECT_TRUE(IsUserMenuItemEnabled(InviteMic2, c, target));
    // micUserIds counts from 0, so index 1 is seat 2. Any nonzero id means the seat is taken.
    c.micUserIds[1] = 12345;
    EXPECT_FALSE(IsUserMenuItemEnabled(InviteMic2, c, target));
    c.micUserIds[1] = 0;
    // Seat 2 is free again, but the target's own id now stands on seat 1, which is enough to
    // refuse.
    c.micUserIds[0] = kOtherId; // already on seat 1
    EXPECT_FALSE(IsUserMenuItemEnabled(InviteMic2, c, target));
}

// The menu is not the only way a command arrives; each command asks whether
// its item would be shown and enabled for the stored target.
TEST(UserMenu, CommandsPassOnlyWhenTheirItemIsShownAndEnabled)
{
    // State bit 0x2 together with seat value 2 puts the target on the mic that WatchFansMic1
    // refers to.
    const RoomUserRecord onFansMic = [] {
        RoomUserRecord r = Target("", kOtherId, 0x2);
        r.seatValue = 2;
        return r;
    }();
    struct Case {
        const char* name;
        UserMenuContext context;
        RoomUserRecord target;
        UINT id;
        bool allowed;
    };
    // The golden row has the same viewer and command as the one above it, so the target's rank
    // alone causes the refusal. An id that belongs to no item is refused even for sys.
    const Case cases[] = {
        {"plain viewer kicks", Context(""), Target(""), KickRoom, false},
        {"owner kicks", Context("owner"), Target(""), KickRoom, true},
        {"owner kicks a golden mic", Context("owner"), Target("golden"), KickRoom, false},
        {"owner bans an address", Context("owner"), Target(""), KickClientBanIp, false},
        // Enabled by its own rule, yet standard rooms never show it.
        {"watch a fans mic in a standard room", Context("owner"), onFansMic, WatchFansMic1, false},
        {"watch a fans mic on a big screen", Context("owner", kBigScreenRoom), onFansMic, WatchFansMic1, true},
        {"no item", Context("sys"), Target(""), 12345, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsUserMenuCommandAllowed(c.id, c.context, c.target), c.allowed) << c.name;
    // The counterpart of the standard room row: the item's own rule says yes, so the refusal above
    // comes from the item not being shown. Checking the enabled rule alone would let the command
    // through.
    EXPECT_TRUE(IsUserMenuItemEnabled(WatchFansMic1, Context("owner"), onFansMic));
}

// The game screen keeps the big-screen rules but lets an invisible viewer
// use its fans mics, and a system manager take any visible user but another
// system manager off a public mic.
TEST(UserMenu, GameScreenMicRules)
{
    const RoomUserRecord onSeat = [] {
        RoomUserRecord r = Target("", kOtherId, 0x2);
        r.seatValue = 2;
        return r;
    }();
    // Differs from onSeat in rank alone, so the two MicDown rows isolate the rule about another
    // system manager.
    const RoomUserRecord sysOnSeat = [] {
        RoomUserRecord r = Target("sys", kOtherId, 0x2);
        r.seatValue = 2;
        return r;
    }();
    const RoomUserRecord self = Target("", kViewerId);
    // Takes the context by value and returns the changed copy, so it can wrap Context inside the
    // table.
    auto open = [](UserMenuContext c) {
        c.privateMicOpen = true;
        return c;
    };
    struct Case {
        const char* name;
        UserMenuContext context;
        RoomUserRecord target;
        UINT id;
        bool enabled;
    };
    // The big-screen row has its mic opened so that a closed one cannot explain the refusal; what
    // remains is the invisible viewer. The owner row leaves the mic unopened and is still allowed
    // on the game screen.
    const Case cases[] = {
        {"invisible vip7 for himself, game screen", Context("vip7 invisible", kGameScreenRoom), self, InviteFansMic1,
         true},
        {"invisible vip7 for himself, game screen, mic two", Context("vip7 invisible", kGameScreenRoom), self,
         InviteFansMic2, true},
        {"invisible vip7 for himself, big screen", open(Context("vip7 invisible", kBigScreenRoom)), self,
         InviteFansMic1, false},
        {"owner, game screen, mics not opened", Context("owner", kGameScreenRoom), Target(""), InviteFansMic1, true},
        {"sys takes a user off, game screen", Context("sys", kGameScreenRoom), onSeat, MicDown, true},
        {"sys takes a sys off, game screen", Context("sys", kGameScreenRoom), sysOnSeat, MicDown, false},
    };
    // The expected value covers being shown as well as being enabled, since the command check
    // requires both.
    for (const Case& c : cases)
        EXPECT_EQ(IsUserMenuCommandAllowed(c.id, c.context, c.target), c.enabled) << c.name;
}
