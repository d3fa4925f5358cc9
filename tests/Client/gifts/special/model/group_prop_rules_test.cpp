/*
 * Fireworks and spreading forms are sent to a RecordingGiftRoom, which keeps what was sent or
 * shown for the checks. SendFireworks has two outcomes: a package goes out as JSON text, a
 * catalogue prop as a binary gift record with the room as receiver. SendSpreading sends no gift;
 * it fills a SpreadingResult and asks the hall about the current room. Both reduce the four check
 * boxes to one receiver class, and both answer Close when the form is done or Stay when the user
 * has to correct it.
 */
#include "group_prop_rules.h"
#include "recording_gift_room.h"

#include <gtest/gtest.h>

namespace {

// The name here is the fallback for a user the room's table does not list. Tests that add 5000 to
// room.users get the table's name instead.
SpecialGiftViewer Viewer()
{
    SpecialGiftViewer v;
    v.userId = 5000;
    v.name = u"全局名";
    v.money = 8888;
    return v;
}

const bool kManagers[4] = {false, true, false, false};
const bool kNone[4] = {};

} // namespace

// The class is the highest ticked index plus one, and lower ticks are ignored: boxes 0 and 2 give
// 3. With no box ticked it is 0, which the send functions refuse.
TEST(GroupProps, ReceiverClassIsTheHighestChecked)
{
    const bool some[4] = {true, false, true, false};
    const bool all[4] = {true, true, true, true};
    EXPECT_EQ(ReceiverClassOf(kNone), 0);
    EXPECT_EQ(ReceiverClassOf(kManagers), 2);
    EXPECT_EQ(ReceiverClassOf(some), 3);
    EXPECT_EQ(ReceiverClassOf(all), 4);
}

TEST(GroupProps, PackageFireworksGoAsPrettyJson)
{
    RecordingGiftRoom room;
    room.users[5000] = u"tester";
    // The room name is the title up to the bracket, and its quotes must be escaped or they would
    // end the JSON string early.
    room.title = u"测试\"房间\"(10001)";
    EXPECT_EQ(SendFireworks(&room, Viewer(), 77, 1, kManagers), GiftStep::Close);
    ASSERT_EQ(room.fireworks.size(), 1u);
    EXPECT_EQ(room.fireworks[0].roomId, 10001);
    EXPECT_EQ(room.fireworks[0].receiverClass, 2);
    EXPECT_EQ(room.fireworks[0].json, "{\n"
                                      "    \"UserId\": 5000,\n"
                                      "    \"RoomId\": 10001,\n"
                                      "    \"PackageId\": 77,\n"
                                      "    \"StageNum\": 1,\n"
                                      "    \"DotMoney\": 8888,\n"
                                      "    \"RecvUserType\": 2,\n"
                                      "    \"CanToOtherSrv\": 1,\n"
                                      "    \"SrcName\": \"tester\",\n"
                                      "    \"RoomName\": \"测试\\\"房间\\\"\"\n"
                                      "}");
    // A package must take the JSON path alone; a gift record as well would send it twice.
    EXPECT_TRUE(room.gifts.empty());
}

TEST(GroupProps, CatalogueFireworksGoAsAFlaggedGiftToTheRoom)
{
    RecordingGiftRoom room;
    // Sent values are keyed by prop and receiver. The receiver here is the room, so the 3 is
    // stored under 10001 and has to come back at offset 24.
    room.sentValues[{2067, 10001}] = 3;
    EXPECT_EQ(SendFireworks(&room, Viewer(), 2067, 0, kManagers), GiftStep::Close);
    ASSERT_EQ(room.gifts.size(), 1u);
    const SentGift& g = room.gifts[0];
    EXPECT_EQ(g.flag, 1);
    EXPECT_EQ(g.At<LONG>(8), 10001); // the room is the receiver
    EXPECT_EQ(g.At<LONG>(12), 2067);
    EXPECT_EQ(g.At<LONG>(16), 1);
    EXPECT_EQ(g.At<LONG>(20), 8888);
    EXPECT_EQ(g.At<LONG>(24), 3);
    EXPECT_EQ(g.At<WORD>(32), 2);
    EXPECT_EQ(g.At<BYTE>(34), 1);
    EXPECT_EQ(g.At<LONG>(36), 0);
    // Not in the room's table: the global data's own name; an empty third string.
    EXPECT_EQ(g.Names(), (std::vector<std::u16string>{u"全局名", u"测试房间一", u""}));
}

TEST(GroupProps, ATitleWithoutABracketIsAnEmptyRoomName)
{
    RecordingGiftRoom room;
    // An empty title gives an empty room name, and neither path refuses it: the gift and the JSON
    // both still go out.
    room.title = CString();
    SendFireworks(&room, Viewer(), 2067, 0, kManagers);
    SendFireworks(&room, Viewer(), 77, 1, kManagers);
    ASSERT_EQ(room.gifts.size(), 1u);
    EXPECT_EQ(room.gifts[0].Names()[1], u"");
    ASSERT_EQ(room.fireworks.size(), 1u);
    EXPECT_NE(room.fireworks[0].json.find("\"RoomName\": \"\""), std::string::npos);
    // A title that has text but no bracket comes back whole.
    EXPECT_EQ(RoomNameOfTitle(u"大厅").str(), u"大厅");
}

TEST(GroupProps, FireworksRefusalsAndAMissingRoom)
{
    RecordingGiftRoom room;
    EXPECT_EQ(SendFireworks(&room, Viewer(), 2067, 0, kNone), GiftStep::Stay);
    EXPECT_EQ(room.lines, (std::vector<std::u16string>{u"必须选择一类人发送道具"}));
    // With no room there is nowhere to show a message, so the form just closes.
    EXPECT_EQ(SendFireworks(nullptr, Viewer(), 2067, 0, kManagers), GiftStep::Close);
    EXPECT_TRUE(room.gifts.empty());
}

// The checks run in the order room id, receiver class, prop, and each value is stored before the
// next check. A refusal therefore leaves the earlier fields filled: with no prop chosen, the
// result already holds room 10002 and class 2. A typed room id of 0 is refused like an empty one.
TEST(GroupProps, SpreadingChecksInOrderAndKeepsWhatItStored)
{
    struct Case {
        const char* what;
        const char16_t* roomId;
        const bool* checked;
        LONG propId;
        GiftStep step;
        std::vector<std::u16string> lines;
        LONG target, receiverClass;
    };
    const Case cases[] = {
        {"empty room id", u"", kManagers, 2099, GiftStep::Stay, {u"必须选择一个房间发送道具"}, 0, 0},
        {"room 0", u"0", kManagers, 2099, GiftStep::Stay, {u"必须选择一个房间发送道具"}, 0, 0},
        {"no class", u"10002", kNone, 2099, GiftStep::Stay, {u"必须选择一类人发送道具"}, 10002, 0},
        {"no prop", u"10002", kManagers, 0, GiftStep::Stay, {u"必须选择一个发送道具"}, 10002, 2},
        {"sent", u"10002", kManagers, 2099, GiftStep::Close, {}, 10002, 2},
    };
    for (const Case& c : cases) {
        RecordingGiftRoom room;
        SpreadingResult result;
        result.propId = c.propId;
        EXPECT_EQ(SendSpreading(&room, result, c.roomId, u"祝福", c.checked), c.step) << c.what;
        EXPECT_EQ(room.lines, c.lines) << c.what;
        EXPECT_EQ(result.targetRoomId, c.target) << c.what;
        EXPECT_EQ(result.receiverClass, c.receiverClass) << c.what;
        // Only a complete form asks the hall, for the current room.
        EXPECT_EQ(room.hallTexts, c.step == GiftStep::Close ? std::vector<LONG>{10001} : std::vector<LONG>{})
            << c.what;
        EXPECT_TRUE(room.gifts.empty()) << c.what;
    }
}

// The argument is the number of characters already typed, out of 20.
TEST(GroupProps, CharactersLeft)
{
    EXPECT_EQ(CharactersLeftText(0).str(), u"你还剩下20个字");
    EXPECT_EQ(CharactersLeftText(20).str(), u"你还剩下0个字");
}
