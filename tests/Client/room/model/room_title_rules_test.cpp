/*
 * Checks the texts shown for a room: its title, its window caption and the warning after frequent
 * kicks. The formatters must treat the room name as data, and the warning depends on both the
 * result code and the role word.
 */
#include "rank_words.h"
#include "room_title_rules.h"

#include <gtest/gtest.h>

namespace {

TEST(RoomTitle, NameAndIdOrNothing)
{
    EXPECT_EQ(FormatRoomTitle(u"测试房间一", 10001), CString(u"测试房间一(10001)"));
    EXPECT_EQ(FormatRoomTitle(u"", 10001), CString(u""));
    // A null name is accepted and treated like an empty one.
    EXPECT_EQ(FormatRoomTitle(nullptr, 0), CString(u""));
    EXPECT_EQ(FormatRoomTitle(u"100%s", 7), CString(u"100%s(7)")); // the name is no format
}

TEST(RoomCaption, GameRoomsSayGameRoom)
{
    EXPECT_EQ(FormatRoomCaption(0, u"测试房间一"), CString(u"视频房间(测试房间一)"));
    EXPECT_EQ(FormatRoomCaption(6, u"a"), CString(u"视频房间(a)"));
    EXPECT_EQ(FormatRoomCaption(10, u"a"), CString(u"游戏房间(a)"));
}

TEST(KickWarning, OnlyResult4116AndOnlyForVip6OrVip5)
{
    struct Case {
        WPARAM result;
        const char* ranks;
        const char16_t* text;
    };
    const char16_t* ten = u"您在24小时内踢人次数已经超过10次，请慎重使用该权限！";
    const char16_t* five = u"您在24小时内踢人次数已经超过5次，请慎重使用该权限！";
    // When both ranks are present vip6 wins, so the text names 10 kicks and not 5.
    const Case cases[] = {
        {4116, "vip6", ten},
        {4116, "vip6 vip5", ten},
        {4116, "vip5", five},
        {4116, "roommgr", nullptr},
        {4116, "mvip6", nullptr}, // 0x1000 with 0x4 is a manager, not VIP6
        {4115, "vip6", nullptr},
        {0, "vip5", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ranks);
        const char16_t* got = KickWarningText(c.result, Role(c.ranks));
        // Null means no warning. Mapping it to "-" on both sides keeps null out of CString and
        // lets a missing text differ from a present one.
        EXPECT_EQ(CString(got ? got : u"-"), CString(c.text ? c.text : u"-"));
    }
}

} // namespace
