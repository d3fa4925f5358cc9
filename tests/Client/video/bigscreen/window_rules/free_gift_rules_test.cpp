/*
 * Checks what a free gift sends, when it is refused, and how the activity value is worked out and
 * shown. The request is compared as a whole string, so key order, indentation and number format
 * all count. Names go through two steps, the cut at the bracket and a byte limit, and both are
 * tested.
 */
#include "free_gift_rules.h"

#include <gtest/gtest.h>

namespace {

TEST(FreeGiftRequest, ExactBytesWithTheRoomNameBeforeItsBracket)
{
    FreeGiftRequest r;
    r.userId = 20001;
    r.managerId = 12345;
    r.partnerCode = 3;
    r.roomId = 10004;
    r.ownName = u"小明";
    r.roomName = u"Alice(12345)";
    EXPECT_EQ(BuildFreeGiftRequest(r), "{\n"
                                       "    \"userid\": 20001,\n"
                                       "    \"dstuserid\": 12345,\n"
                                       "    \"packageid\": 1066,\n"
                                       "    \"packagenum\": 1,\n"
                                       "    \"parterid\": 3,\n"
                                       "    \"roomid\": 10004,\n"
                                       "    \"sendflag\": 1,\n"
                                       "    \"srcname\": \"\xE5\xB0\x8F\xE6\x98\x8E\",\n"
                                       "    \"dstname\": \"Alice\"\n"
                                       "}");
}

TEST(FreeGiftRequest, ReceiverNamesAndLongNames)
{
    EXPECT_EQ(FreeGiftReceiverName(u"Alice(12345)"), CString(u"Alice"));
    // The name ends at the first bracket. Without a bracket, or with nothing before it, the result
    // is empty.
    EXPECT_EQ(FreeGiftReceiverName(u"歌房(1)(2)"), CString(u"歌房"));
    EXPECT_EQ(FreeGiftReceiverName(u"NoBracket"), CString());
    EXPECT_EQ(FreeGiftReceiverName(u"(7)"), CString());

    // 400 three-byte characters: cut to 341 whole ones (1023 bytes).
    FreeGiftRequest r;
    r.ownName = CString(std::u16string(400, u'好').c_str());
    r.roomName = CString((std::u16string(1030, u'a') + u"(1)").c_str());
    const std::string json = BuildFreeGiftRequest(r);
    // 12 is the length of the searched text, so src is the first byte of the value and the next
    // quote ends it.
    const size_t src = json.find("\"srcname\": \"") + 12;
    EXPECT_EQ(json.find('"', src) - src, 1023u);
    const size_t dst = json.find("\"dstname\": \"") + 12;
    EXPECT_EQ(json.find('"', dst) - dst, 1023u);
}

TEST(FreeGiftRequest, RefusedWhenTheManagerIsAwayOrIsTheViewer)
{
    EXPECT_EQ(FreeGiftRefusal(false, 1, 2), CString(u"千纸鹤发送失败，主播不在房间！"));
    EXPECT_EQ(FreeGiftRefusal(true, 2, 2), CString(u"千纸鹤发送失败，主播不能送给自己！"));
    EXPECT_FALSE(FreeGiftRefusal(true, 1, 2));
}

TEST(ActivityValue, AFlashShowsForFourteenSecondsUnlessAnotherValueComes)
{
    CActivityValue activity;
    const auto flash = activity.Show(300000, 7);
    // The value is the first argument times 8 plus the second: 300000 * 8 + 7 = 2400007, and below
    // 2 * 8 + 7 = 23.
    EXPECT_EQ(flash.value, 2400007);
    EXPECT_EQ(flash.revert, CActivityValue::Revert::Start);
    EXPECT_EQ(activity.Base(), 7); // shown again when the revert timer fires

    const auto plain = activity.Show(2, 7);
    EXPECT_EQ(plain.value, 23);
    // An ordinary value asks for the revert timer to stop, so that a flash still running can't
    // later replace it with the old base.
    EXPECT_EQ(plain.revert, CActivityValue::Revert::Stop);
    EXPECT_EQ(activity.Value(), 23);

    EXPECT_EQ(ActivityShowCall(23), CString(u"<invoke name=\"show\"><arguments><string>23</string></arguments></invoke>"));
}

} // namespace
