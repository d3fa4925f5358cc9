#include "user_rights.h"

#include <gtest/gtest.h>

#include <string>

using R = CUserRights;

TEST(UserRights, PredicatesAnswerFromTheRoleBits)
{
    struct Case {
        const char* name;
        int (*predicate)(DWORD);
        DWORD role;
        bool yes;
    };
    const Case cases[] = {
        {"HasFlagBit0", R::HasFlagBit0, 0x1, true},
        {"HasFlagBit0", R::HasFlagBit0, 0x2, false},
        {"IsVip1", R::IsVip1, 0x2, true},
        {"IsSysManager", R::IsSysManager, 0x4, true},
        {"IsSysManager patrol", R::IsSysManager, 0x44, false},
        {"IsSysManager vip6", R::IsSysManager, 0x1004, false},
        {"IsSysManager vip7", R::IsSysManager, 0x400004, false},
        {"IsPatrolManager", R::IsPatrolManager, 0x44, true},
        {"IsPatrolManager flag alone", R::IsPatrolManager, 0x40, false},
        {"IsSysManagerVip7", R::IsSysManagerVip7, 0x400004, true},
        {"IsSysManagerVip7 vip7 alone", R::IsSysManagerVip7, 0x400000, false},
        {"IsSysManagerVip6", R::IsSysManagerVip6, 0x1004, true},
        {"IsSysManagerVip6 vip6 alone", R::IsSysManagerVip6, 0x1000, false},
        {"IsAreaManager", R::IsAreaManager, 0x2000, true},
        {"IsRoomManager", R::IsRoomManager, 0x8, true},
        {"IsDeputyRoomOwner", R::IsDeputyRoomOwner, 0x10, true},
        {"IsSysSeller", R::IsSysSeller, 0x20, true},
        {"IsVip2", R::IsVip2, 0x100, true},
        {"IsVip3", R::IsVip3, 0x200, true},
        {"IsVip4", R::IsVip4, 0x400, true},
        {"IsVip5", R::IsVip5, 0x800, true},
        {"IsVip5 other vip", R::IsVip5, 0x400, false},
        {"IsVip6", R::IsVip6, 0x1000, true},
        {"IsVip6 system manager", R::IsVip6, 0x1004, false},
        {"IsVip7", R::IsVip7, 0x400000, true},
        {"IsVip7 system manager", R::IsVip7, 0x400004, false},
        {"IsStar1Speaker", R::IsStar1Speaker, 0x4000, true},
        {"IsStar2Speaker", R::IsStar2Speaker, 0x8000, true},
        {"IsStar3Speaker", R::IsStar3Speaker, 0x10000, true},
        {"IsStar4Speaker", R::IsStar4Speaker, 0x20000, true},
        {"IsStar5Host", R::IsStar5Host, 0x40000, true},
        {"IsGrandGeneral", R::IsGrandGeneral, 0x80000, true},
        {"IsGeneralWife", R::IsGeneralWife, 0x100000, true},
        {"IsRoomOwner", R::IsRoomOwner, 0x200000, true},
        {"HasFlagBit23", R::HasFlagBit23, 0x800000, true},
        {"IsHost lowest level bit", R::IsHost, 0x01000000, true},
        {"IsHost highest level bit", R::IsHost, 0x10000000, true},
        {"IsHost super host", R::IsHost, 0x20000000, false},
        {"IsSuperHost", R::IsSuperHost, 0x20000000, true},
        {"IsGoldenMic", R::IsGoldenMic, 0x40000000, true},
        {"HasFlagBit31", R::HasFlagBit31, 0x80000000, true},
        {"IsStarOrSuperSpeaker one star", R::IsStarOrSuperSpeaker, 0x4000, true},
        {"IsStarOrSuperSpeaker five star", R::IsStarOrSuperSpeaker, 0x40000, true},
        {"IsStarOrSuperSpeaker super host", R::IsStarOrSuperSpeaker, 0x20000000, true},
        {"IsStarOrSuperSpeaker host level", R::IsStarOrSuperSpeaker, 0x01000000, false},
        {"IsPlainUser nothing", R::IsPlainUser, 0, true},
        {"IsPlainUser unassigned bits", R::IsPlainUser, 0x80800081, true},
        {"IsPlainUser vip1", R::IsPlainUser, 0x2, false},
        {"IsPlainUser golden mic", R::IsPlainUser, 0x40000000, false},
        {"AlwaysFalse", R::AlwaysFalse, 0xFFFFFFFF, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.predicate(c.role) != 0, c.yes) << c.name << " of 0x" << std::hex << c.role;
}

TEST(UserRights, GuestIdsStartAtOneBillion)
{
    EXPECT_EQ(R::IsGuestId(0), 0);
    EXPECT_EQ(R::IsGuestId(999999999), 0);
    EXPECT_EQ(R::IsGuestId(1000000000), 1);
    EXPECT_EQ(R::IsGuestId(0xFFFFFFFF), 1);
}

TEST(UserRights, InvisibleOnlyForTheHonouredKinds)
{
    const std::pair<DWORD, bool> cases[] = {
        {0x80, false},     {0x400080, true}, {0x1080, true},  {0x84, true},  {0xC4, true},
        {0x400084, true},  {0x1084, false},  {0x2080, false}, {0x400000, false},
    };
    for (const auto& [role, invisible] : cases)
        EXPECT_EQ(R::IsInvisible(role) != 0, invisible) << "0x" << std::hex << role;
}

TEST(UserRights, CanActOnUserFollowsTheFirstMatchingActorRule)
{
    struct Case {
        const char* what;
        DWORD actor;
        DWORD target;
        int allowed;
    };
    const Case cases[] = {
        {"system manager on patrol manager", 0x4, 0x44, 1},
        {"system manager on system manager", 0x4, 0x4, 0},
        {"system manager on system manager with vip 6", 0x4, 0x1004, 1},
        {"patrol manager on patrol manager", 0x44, 0x44, 0},
        {"patrol manager on system manager", 0x44, 0x4, 0},
        {"patrol manager on area manager", 0x44, 0x2000, 1},
        {"area manager on area manager", 0x2000, 0x2000, 0},
        {"area manager on vip 7", 0x2000, 0x400000, 0},
        {"area manager on grand general", 0x2000, 0x80000, 0},
        {"area manager on system manager with vip 7", 0x2000, 0x400004, 0},
        {"area manager on room owner", 0x2000, 0x200000, 1},
        {"vip 7 on room owner", 0x400000, 0x200000, 1},
        {"vip 7 on vip 7", 0x400000, 0x400000, 0},
        {"vip 7 on system manager with vip 6", 0x400000, 0x1004, 0},
        {"invisible vip 7 on plain member", 0x400080, 0, 0},
        {"general's wife on grand general", 0x100000, 0x80000, 0},
        {"grand general on plain member", 0x80000, 0, 1},
        {"invisible system manager with vip 7", 0x400084, 0, 0},
        {"room owner on room owner", 0x200000, 0x200000, 0},
        {"room owner on vip 6", 0x200000, 0x1000, 1},
        {"room owner on patrol manager", 0x200000, 0x44, 0},
        {"room owner and manager on deputy owner", 0x200008, 0x10, 1},
        {"deputy owner on super host with host level", 0x10, 0x21000000, 1},
        {"deputy owner on super host", 0x10, 0x20000000, 0},
        {"deputy owner on vip 6 with host level", 0x10, 0x01001000, 1},
        {"deputy owner on vip 6", 0x10, 0x1000, 0},
        {"deputy owner on deputy owner", 0x10, 0x10, 1},
        {"vip 6 on vip 6", 0x1000, 0x1000, 0},
        {"vip 6 on vip 5", 0x1000, 0x800, 0},
        {"vip 6 on vip 4", 0x1000, 0x400, 1},
        {"vip 6 on deputy owner", 0x1000, 0x10, 0},
        {"vip 6 on room manager", 0x1000, 0x8, 1},
        {"invisible vip 6 on plain member", 0x1080, 0, 0},
        {"room manager on vip 3", 0x8, 0x200, 0},
        {"room manager on vip 2", 0x8, 0x100, 1},
        {"room manager on room manager", 0x8, 0x8, 1},
        {"room manager on one-star speaker", 0x8, 0x4000, 1},
        {"vip 5 on room manager", 0x800, 0x8, 0},
        {"vip 5 on vip 2", 0x800, 0x100, 0},
        {"vip 5 on one-star speaker", 0x800, 0x4000, 1},
        {"vip 5 on vip 1", 0x800, 0x2, 1},
        {"plain member on plain member", 0, 0, 0},
        {"vip 1 on plain member", 0x2, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(R::CanActOnUser(c.actor, c.target), c.allowed) << c.what;
}

TEST(UserRights, HostLevelNamesAndIcons)
{
    struct Case {
        DWORD role;
        int level;
        std::u16string name;
        std::u16string icon;
        int animated;
    };
    const Case cases[] = {
        {0x01000000, 1, u"一星主播", u"zb1.bmp", 0},
        {0x0A000000, 10, u"五级钻石主播", u"zb10.bmp", 0},
        {0x0B000000, 11, u"一级皇冠主播", u"zb11.gif", 1},
        {0x15000000, 21, u"一级天使主播", u"zb21.gif", 1},
        {0x1F0000FF, 31, u"女帝", u"zb31.gif", 1},
    };
    for (const Case& c : cases) {
        int level = -1;
        EXPECT_EQ(R::GetHostLevel(c.role, &level), c.level);
        EXPECT_EQ(level, c.level);
        char16_t name[7];
        ASSERT_EQ(R::GetHostLevelName(c.role, name), 1) << c.level;
        EXPECT_EQ(std::u16string(name), c.name) << c.level;
        char16_t path[MAX_PATH];
        int animated = -1;
        ASSERT_EQ(R::GetHostLevelIcon(c.role, path, &animated), 1) << c.level;
        // Relative: callers prepend the program folder into buffers of their own.
        EXPECT_EQ(std::u16string(path), u"Skins\\CorvixClient\\Main\\" + c.icon) << c.level;
        EXPECT_EQ(animated, c.animated) << c.level;
    }

    char16_t name[7] = u"keep";
    char16_t path[MAX_PATH] = u"keep";
    int animated = 7;
    EXPECT_EQ(R::GetHostLevel(0xE0FFFFFF, nullptr), 0);
    EXPECT_EQ(R::GetHostLevelName(0xE0FFFFFF, name), 0);
    EXPECT_EQ(R::GetHostLevelIcon(0xE0FFFFFF, path, &animated), 0);
    EXPECT_EQ(std::u16string(name), u"keep");
    EXPECT_EQ(std::u16string(path), u"keep");
    EXPECT_EQ(animated, 7);
}

TEST(UserRights, AmountLevelsCountTheThresholdsReached)
{
    const std::pair<DWORD, int> cases[] = {
        {0, 0},          {39999, 0},          {40000, 1},          {5999999, 6},
        {6000000, 7},    {680000000, 17},     {680499999, 17},     {680500000, 18},
        {2399999999u, 24}, {2400000000u, 25}, {4294967295u, 25},
    };
    for (const auto& [amount, level] : cases)
        EXPECT_EQ(R::GetAmountLevel(amount), level) << amount;
}

TEST(UserRights, BadgeTypesAndSetBits)
{
    struct Case {
        const char* what;
        int result;
        int expected;
    };
    const Case cases[] = {
        {"badge 0x24 first", R::GetBadgeType(0x24, 0), 1},
        {"badge 0x24 type 4", R::GetBadgeType(0x24, 4), 4},
        {"badge 0x24 type 2", R::GetBadgeType(0x24, 2), 0},
        {"badge 0x200 type 8", R::GetBadgeType(0x200, 8), 8},
        {"badge 0x200 first", R::GetBadgeType(0x200, 0), 8},
        {"badge below 0x4", R::GetBadgeType(0x3, 0), 0},
        {"badge type 9", R::GetBadgeType(0x24, 9), 0},
        {"badge type -1", R::GetBadgeType(0x24, -1), 0},
        {"bit 0x8 lowest", R::FindSetBit(0x8, 0), 4},
        {"bit 0x8 n 4", R::FindSetBit(0x8, 4), 4},
        {"bit 0x8 n 3", R::FindSetBit(0x8, 3), 0},
        {"no bits", R::FindSetBit(0, 0), 0},
        {"top bit n 32", R::FindSetBit(0x80000000, 32), 32},
        {"top bit lowest", R::FindSetBit(0x80000000, 0), 32},
        {"n 33", R::FindSetBit(0xFFFFFFFF, 33), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.result, c.expected) << c.what;
}
