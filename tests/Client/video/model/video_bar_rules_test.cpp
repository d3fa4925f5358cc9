// The video bars' shared rules: badges and their pictures, who may take
// whom off the mic, the private chat roles, the bar's menu and the delay rows.
#include "video_bar_rules.h"

#include "rank_words.h"

#include <gtest/gtest.h>

namespace {

using namespace AVBarMenuId;

// Answers for whatever id it is asked with the same entry, so a test varies only whether the event
// has a logo.
class OneEvent : public IUserEventLookup {
public:
    explicit OneEvent(bool hasLogo) : m_hasLogo(hasLogo) {}
    // Returning true even without a logo keeps "known, but no logo" apart from "not known". Only
    // the first of these is meant to take the badge away.
    bool FindEventUser(int, UserEventBadge& entry) const override
    {
        entry.hasLogo = m_hasLogo;
        return true;
    }
    // The event's details are never found. Code 201 is still expected below, so choosing the code
    // must not depend on them.
    bool FindEventInfo(int, UserEventInfo&) const override { return false; }

private:
    bool m_hasLogo;
};

// The order of the checks matters when a user holds several ranks: "general vip1" gives 31, not
// the 1 of vip1, and "star4 vip6" gives 15, not 6. The id counts too: vip7 changes from 35 to 20
// between ids 999 and 1000, and 1000000000 gives 28 to a user with no rank.
TEST(VideoBarBadge, FirstMatchingRankGivesTheCode)
{
    struct Case {
        const char* ranks;
        DWORD id;
        // Event badge bits. With 0x10 a superhost gets 203 instead of his usual 16, even though no
        // lookup is passed. Golden is matched before these bits, so 0x4 leaves him at 33.
        LONG wordB;
        int code;
    } cases[] = {
        {"", 1000000000, 0, 28},      {"sys", kOtherId, 0, 7},         {"mvip6", kOtherId, 0, 7},
        {"patrol", kOtherId, 0, 29},  {"area", kOtherId, 0, 11},       {"general vip1", kOtherId, 0, 31},
        {"wife", kOtherId, 0, 32},    {"vip7", 999, 0, 35},            {"vip7", 1000, 0, 20},
        {"seller", kOtherId, 0, 8},   {"golden", kOtherId, 0x4, 33},   {"superhost", kOtherId, 0x10, 203},
        {"superhost", kOtherId, 0, 16}, {"star5", kOtherId, 0, 30},    {"star4 vip6", kOtherId, 0, 15},
        {"star1", kOtherId, 0, 12},   {"vip6 vip1", kOtherId, 0, 6},   {"vip2", kOtherId, 0, 2},
        {"vip1", kOtherId, 0, 1},     {"", kOtherId, 0, 27},           {"invisible", kOtherId, 0, 27},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ranks);
        const RoomUserRecord user = Target(c.ranks, c.id, 0, c.wordB);
        EXPECT_EQ(ComputeVideoBadge(&user, nullptr), c.code);
    }
    // No user gives code 0, which VideoBadgePictureOf turns into no picture.
    EXPECT_EQ(ComputeVideoBadge(nullptr, nullptr), 0);
    RoomUserRecord host = Target("", kOtherId);
    // The host level sits in the top byte of roleWord and the code is 100 plus that level: 5 gives
    // 105 and 12 gives 112.
    host.roleWord = 5u << 24;
    EXPECT_EQ(ComputeVideoBadge(&host, nullptr), 105);
    host.roleWord = 12u << 24;
    EXPECT_EQ(ComputeVideoBadge(&host, nullptr), 112);
    // The main window knows the event but it has no logo: the badge goes.
    const RoomUserRecord badged = Target("vip3", kOtherId, 0, 0x4);
    const OneEvent noLogo(false), withLogo(true);
    // Without a logo the search goes on to the ranks, so vip3 yields 3 rather than 0.
    EXPECT_EQ(ComputeVideoBadge(&badged, &noLogo), 3);
    EXPECT_EQ(ComputeVideoBadge(&badged, &withLogo), 201);
}

// The value is derived from the code for some kinds: 105 and 112 carry levels 5 and 12, and 203
// carries 3. Flag frames do not follow one offset, as 11 maps to frame 10 but 27 to frame 20.
// Codes with no picture, such as 0 and 9, give None.
TEST(VideoBarBadge, Pictures)
{
    using K = VideoBadgePicture;
    struct Case {
        int code;
        K::Kind kind;
        int value;
        const char16_t* file;
        // True for the two VIP pictures and the host level image, false for the level icon, the
        // GIFs, the event logo and the flag frames.
        bool left;
    } cases[] = {
        {1, K::RedVip, 0, u"", true},           {2, K::PurpleVip, 0, u"", true},
        {105, K::HostLevelImage, 5, u"", true}, {112, K::HostLevelIcon, 12, u"", false},
        {7, K::SkinGif, 0, u"SysMgr.gif", false}, {35, K::SkinGif, 0, u"SuperManagerPlus.gif", false},
        {20, K::SkinGif, 0, u"SuperManager.gif", false}, {16, K::SkinGif, 0, u"starsuperspeaker.gif", false},
        {203, K::EventLogo, 3, u"", false},     {11, K::FlagFrame, 10, u"", false},
        {27, K::FlagFrame, 20, u"", false},     {28, K::FlagFrame, 21, u"", false},
        {29, K::FlagFrame, 22, u"", false},     {0, K::None, 0, u"", false},
        {9, K::None, 0, u"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const VideoBadgePicture p = VideoBadgePictureOf(c.code);
        EXPECT_EQ(p.kind, c.kind);
        EXPECT_EQ(p.value, c.value);
        EXPECT_EQ(p.file, c.file);
        EXPECT_EQ(p.startsLeftOfLabel, c.left);
    }
}

// The host bar and the two kinds of popup bar judge the same pair differently, so a rule changed
// for one must not be carried over to the others. A vip7 may remove an owner from the host bar
// only, and a hiding vip6 keeps his right in the popup bars but not in the host bar. Equal ranks,
// as in sys against sys, give no right.
TEST(VideoBarRights, WhoMayTakeWhomOffTheMic)
{
    struct Case {
        const char* viewer;
        const char* user;
        bool host, privateMic, fansMic;
    } cases[] = {
        {"", "", false, false, false},
        {"sys", "owner", true, true, true},
        {"sys", "sys", false, false, false},
        {"vip7", "vip1", true, true, true},
        {"vip7 invisible", "vip1", false, false, false},
        {"vip7", "owner", true, false, false},
        {"owner", "golden", false, true, true},
        {"deputy", "vip5", true, false, true},
        {"roommgr", "vip2", true, true, true},
        {"roommgr", "host", false, true, false},
        {"vip5", "roommgr", false, true, true},
        {"vip4", "vip1", false, true, false},
        {"vip3", "vip3", false, false, false},
        {"vip6 invisible", "vip1", false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.viewer) + " / " + c.user);
        // The last argument is false here, so the ranks alone decide.
        EXPECT_EQ(HostBarMayForceOffMic(Role(c.viewer), Role(c.user), false), c.host);
        EXPECT_EQ(PopupBarMayForceOffMic(0, Role(c.viewer), Role(c.user)), c.privateMic);
        EXPECT_EQ(PopupBarMayForceOffMic(1, Role(c.viewer), Role(c.user)), c.fansMic);
        // A bar kind other than 0 and 1 refuses each pair, even sys against owner.
        EXPECT_FALSE(PopupBarMayForceOffMic(2, Role(c.viewer), Role(c.user)));
    }
    // A viewer with no rank against a sys would be refused by rank, so only the last argument can
    // make this true.
    EXPECT_TRUE(HostBarMayForceOffMic(0, Role("sys"), true)) << "anyone leaves a host bar himself";
}

// In the host bar the menu and the command have different rules: a seller is allowed the command
// although the menu does not offer it. The badge word is passed only to the popup menu, where 0x8
// is enough without a rank.
TEST(VideoBarRights, PrivateChatRoles)
{
    struct Case {
        const char* viewer;
        DWORD badgeWord;
        bool hostMenu, hostCommand, popupMenu;
    } cases[] = {
        {"", 0, false, false, false},        {"vip1", 0, true, true, true}, {"seller", 0, false, true, false},
        {"mvip7", 0, false, false, true},    {"", 0x8, false, false, true}, {"golden", 0, true, true, false},
        {"host", 0, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.viewer);
        EXPECT_EQ(HostMenuOffersPrivateChat(Role(c.viewer)), c.hostMenu);
        EXPECT_EQ(HostBarMayChatPrivately(Role(c.viewer)), c.hostCommand);
        EXPECT_EQ(PopupMenuOffersPrivateChat(Role(c.viewer), c.badgeWord), c.popupMenu);
    }
}

TEST(VideoBarMenu, ItemsByWhoIsShownAndWhoLooks)
{
    struct Case {
        const char* name;
        // Filled by position. Going by the rows: listed in the room, the viewer himself, may force
        // off, may chat privately, system manager, and last the room kind.
        AVBarMenuContext context;
        // A 0 entry divides groups of items. In the kind 6 row MicDown is left out, but the 0
        // after it stays first and forceOffText is still true. The viewer himself keeps MicDown
        // even in such a room.
        std::vector<UINT> items;
        bool forceOffText;
    } cases[] = {
        {"a stranger, not in the room, plain viewer", {false, false, false, false, false, 1},
         {GiftTarget, 0, CopyId, CopyName, 0, GiftRanking, FansRanking, 0, LocateUser}, false},
        {"in the room, viewer with chat rights", {true, false, false, true, false, 1},
         {PrivateChat, GiftTarget, 0, CopyId, CopyName, 0, LocateUser}, false},
        {"a manager may force him off", {true, false, true, true, false, 1},
         {MicDown, 0, PrivateChat, GiftTarget, 0, CopyId, CopyName, 0, LocateUser}, true},
        {"the viewer himself", {true, true, false, true, false, 1}, {MicDown, LocateUser}, false},
        {"the viewer, not listed", {false, true, false, true, false, 1},
         {MicDown, GiftRanking, FansRanking, 0, LocateUser}, false},
        {"big-screen room, no system manager", {true, false, true, true, false, 6},
         {0, PrivateChat, GiftTarget, 0, CopyId, CopyName, 0, LocateUser}, true},
        {"big-screen room, system manager", {true, false, true, true, true, 4},
         {MicDown, 0, PrivateChat, GiftTarget, 0, CopyId, CopyName, 0, LocateUser}, true},
        {"big-screen room, himself", {true, true, false, false, false, 11}, {MicDown, LocateUser}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AVBarMenu menu = BuildAVBarMenu(c.context);
        // Compares the whole vector, so the order and the 0 entries count as well as the items.
        EXPECT_EQ(menu.items, c.items);
        EXPECT_EQ(menu.forceOffText, c.forceOffText);
    }
}

// Each row covers 200 ms, and the result is held between 0 and the last row. 450 ms falls in row
// 2, 799 in row 3, and 60000 would be row 300 but stops at 4. A negative delay gives row 0.
TEST(VideoBarDelay, FiveRows)
{
    const std::pair<int, int> cases[] = {{0, 0}, {199, 0}, {200, 1}, {450, 2}, {799, 3}, {800, 4}, {60000, 4}, {-5, 0}};
    for (auto [ms, level] : cases)
        EXPECT_EQ(DelayLevel(ms, 5), level) << ms;
    // With no rows the last index would be -1, so the result must be 0 whatever the delay.
    EXPECT_EQ(DelayLevel(900, 0), 0);
}

} // namespace
