/*
 * Drives the rules for giving a prop or a cheque to a typed user id, with a recording room in
 * place of the real one. Send checks the form and ends in one of three steps: Stay after a
 * refusal, Close once the gift is sent, or Waiting when the receiver is not in the room's user
 * table and a lookup was requested. The tests then play the lookup's answer by calling OnReply
 * with the form as it stands at that moment, and read the result from the room's texts and request
 * bytes.
 */
#include "recording_gift_room.h"
#include "user_id_gift_rules.h"

#include <gtest/gtest.h>

namespace {

// Id 5000 is the one refused as a receiver for being the viewer's own, and the filtered word turns
// the default blessing 祝你坏话快乐 into 祝你***快乐.
SpecialGiftViewer Viewer()
{
    SpecialGiftViewer v;
    v.userId = 5000;
    v.name = u"tester";
    v.money = 300;
    v.wordFilter = {u"坏话"};
    return v;
}

WorldPropForm World(const char16_t* id, bool missile = true, const char16_t* blessing = u"祝你坏话快乐")
{
    WorldPropForm f;
    f.idText = id;
    f.missile = missile;
    f.blessing = blessing;
    return f;
}

ChequeForm Cheque(const char16_t* amount, const char16_t* id, const char16_t* confirm)
{
    return ChequeForm{amount, id, confirm};
}

} // namespace

TEST(WorldProp, ChecksComeInOrder)
{
    struct Case {
        const char* what;
        WorldPropForm form;
        std::u16string line;
    };
    const Case cases[] = {
        {"empty id", World(u""), u"您输入的用户ID不正确。"},
        {"own id", World(u"5000"), u"您不能赠送给自己。"},
        {"guest", World(u"1000000001"), u"您不能赠送给游客。"},
        {"no prop", World(u"5001", false), u"请选择道具"},
    };
    for (const Case& c : cases) {
        RecordingGiftRoom room;
        CWorldPropRules rules;
        EXPECT_EQ(rules.Send(&room, Viewer(), c.form), GiftStep::Stay) << c.what;
        EXPECT_EQ(room.lines, std::vector<std::u16string>{c.line}) << c.what;
        // The form is checked before the receiver is searched for: 5001 is not in the user table
        // here, yet without a prop the form is refused and no lookup goes out.
        EXPECT_TRUE(room.lookups.empty() && room.gifts.empty()) << c.what;
    }
}

TEST(WorldProp, AUserInTheRoomGetsItAtOnceWithAFilteredBlessing)
{
    RecordingGiftRoom room;
    room.users = {{5000, u"tester"}, {5001, u"小红"}};
    room.sentValues[{kCupidProp, 5001}] = 4;
    CWorldPropRules rules;
    // Neither missile nor cupid is chosen, so nothing goes out; the single gift counted below
    // comes from the second call.
    EXPECT_EQ(rules.Send(&room, Viewer(), World(u"5001", false)), GiftStep::Stay);
    WorldPropForm cupid = World(u"5001", false);
    cupid.cupid = true;
    EXPECT_EQ(rules.Send(&room, Viewer(), cupid), GiftStep::Close);
    ASSERT_EQ(room.gifts.size(), 1u);
    const SentGift& g = room.gifts[0];
    EXPECT_EQ(g.flag, 0);
    EXPECT_EQ(g.At<LONG>(8), 5001);
    EXPECT_EQ(g.At<LONG>(12), kCupidProp);
    EXPECT_EQ(g.At<LONG>(16), 1);
    // The tally from SentValue(kCupidProp, 5001), set to 4 above, travels in the request.
    EXPECT_EQ(g.At<LONG>(24), 4);
    EXPECT_EQ(g.At<BYTE>(34), 1);
    EXPECT_EQ(g.Names(), (std::vector<std::u16string>{u"tester", u"小红", u"祝你***快乐"}));
}

TEST(WorldProp, SomeoneElsewhereIsLookedUpAndTheReplySends)
{
    RecordingGiftRoom room;
    CWorldPropRules rules;
    const WorldPropForm form = World(u"5002");
    // The user table is empty, so 5002 is unknown here and only a lookup goes out.
    EXPECT_EQ(rules.Send(&room, Viewer(), form), GiftStep::Waiting);
    EXPECT_EQ(room.lookups, std::vector<LONG>{5002});
    // The record supplies the receiver's name, as the user table still does not know 5002.
    const RoomUserRecord found = MakeUser(5002, u"tester2");
    EXPECT_EQ(rules.OnReply(&room, Viewer(), form, &found, 0), GiftStep::Close);
    ASSERT_EQ(room.gifts.size(), 1u);
    EXPECT_EQ(room.gifts[0].At<LONG>(12), kMissileProp);
    // The reply path filters the blessing as the direct one does.
    EXPECT_EQ(room.gifts[0].Names(), (std::vector<std::u16string>{u"tester", u"tester2", u"祝你***快乐"}));
}

TEST(GiftsById, RepliesThatDoNotSend)
{
    const RoomUserRecord found = MakeUser(5002, u"tester2");
    struct Case {
        const char* what;
        const RoomUserRecord* record;
        const char16_t* idNow;
        LONG error;
        std::u16string line;
    };
    // The id is compared with the form as it is at the reply, so editing or emptying it after Send
    // refuses the gift. An error refuses it even when a record came along.
    const Case cases[] = {
        {"nobody found", nullptr, u"5002", 1, u"获取用户信息失败"},
        {"id changed meanwhile", &found, u"5003", 0, u"用户id不匹配"},
        {"an error with the record", &found, u"5002", 1, u"获取用户信息失败"},
        {"id emptied meanwhile", &found, u"", 0, u"用户id不匹配"},
    };
    for (const Case& c : cases) {
        RecordingGiftRoom room;
        CWorldPropRules world;
        world.Send(&room, Viewer(), World(u"5002"));
        EXPECT_EQ(world.OnReply(&room, Viewer(), World(c.idNow), c.record, c.error), GiftStep::Stay) << c.what;
        CChequeRules cheque;
        // These refusals need no earlier Send on the same object; the cheque rules get the reply
        // straight away.
        EXPECT_EQ(cheque.OnReply(&room, Viewer(), Cheque(u"50", c.idNow, c.idNow), c.record, c.error), GiftStep::Stay)
            << c.what;
        EXPECT_EQ(room.lines, (std::vector<std::u16string>{c.line, c.line})) << c.what;
        EXPECT_TRUE(room.gifts.empty()) << c.what;
    }
}

TEST(Cheque, ChecksComeInOrder)
{
    struct Case {
        const char* what;
        ChequeForm form;
        std::vector<std::u16string> boxes, lines;
    };
    // Amount faults go to message boxes and id faults to system texts. The limit is that of a
    // LONG: 214749 * 10000 is 2147490000, above 2147483647, while 214748 still fits. The ids are
    // compared as typed, so 123 and 0123 differ although their values are equal.
    const Case cases[] = {
        {"below 50", Cheque(u"49", u"5001", u"5001"), {u"您输入的金额小于50万币。"}, {}},
        {"past 32 bits", Cheque(u"214749", u"5001", u"5001"), {u"您输入的金额不能大于214748万币。"}, {}},
        {"an id missing", Cheque(u"50", u"5001", u""), {}, {u"您输入的用户ID不正确。"}},
        {"texts differ", Cheque(u"50", u"123", u"0123"), {}, {u"您输入的用户ID不一致。"}},
        {"own id", Cheque(u"50", u"5000", u"5000"), {}, {u"您不能赠送给自己。"}},
    };
    for (const Case& c : cases) {
        RecordingGiftRoom room;
        CChequeRules rules;
        EXPECT_EQ(rules.Send(&room, Viewer(), c.form), GiftStep::Stay) << c.what;
        EXPECT_EQ(room.boxes, c.boxes) << c.what;
        EXPECT_EQ(room.lines, c.lines) << c.what;
        EXPECT_TRUE(room.gifts.empty() && room.lookups.empty()) << c.what;
    }
}

TEST(Cheque, AmountsAreTenThousandCoinsEach)
{
    for (auto [typed, amount] : {std::pair{u"50", 500000}, std::pair{u"214748", 2147480000}}) {
        RecordingGiftRoom room;
        room.users[5001] = u"小红";
        CChequeRules rules;
        EXPECT_EQ(rules.Send(&room, Viewer(), Cheque(typed, u"5001", u"5001")), GiftStep::Close);
        ASSERT_EQ(room.gifts.size(), 1u);
        const SentGift& g = room.gifts[0];
        EXPECT_EQ(g.At<LONG>(12), kChequeProp);
        // Offset 36 carries coins, not the typed figure.
        EXPECT_EQ(g.At<LONG>(36), amount);
        EXPECT_EQ(g.At<BYTE>(34), 1);
        // Two names only; the own one from the global data when the table has none.
        EXPECT_EQ(g.Names(), (std::vector<std::u16string>{u"tester", u"小红"}));
    }
}

TEST(Cheque, ToSomeoneInAnotherRoomAfterTheLookup)
{
    RecordingGiftRoom room;
    CChequeRules rules;
    const ChequeForm form = Cheque(u"60", u"5002", u"5002");
    EXPECT_EQ(rules.Send(&room, Viewer(), form), GiftStep::Waiting);
    EXPECT_EQ(room.lookups, std::vector<LONG>{5002});
    const RoomUserRecord found = MakeUser(5002, u"tester2");
    EXPECT_EQ(rules.OnReply(&room, Viewer(), form, &found, 0), GiftStep::Close);
    ASSERT_EQ(room.gifts.size(), 1u);
    EXPECT_EQ(room.gifts[0].At<LONG>(36), 600000);
    EXPECT_EQ(room.gifts[0].Names()[1], u"tester2");
}

TEST(GiftsById, TimeoutAndPictures)
{
    RecordingGiftRoom room;
    OnFindUserTimeout(&room);
    EXPECT_EQ(room.lines, std::vector<std::u16string>{u"赠送道具失败"});
    // The first number picks the folder: 0 and 3 stay in plain Item while the second is 3, and 7
    // moves to Item7.
    EXPECT_EQ(WorldPropPicture(0, 3, 2053).str(), u"Item\\2053.bmp");
    EXPECT_EQ(WorldPropPicture(3, 3, 2015).str(), u"Item\\2015.bmp");
    EXPECT_EQ(WorldPropPicture(7, 3, 2015).str(), u"Item7\\2015.bmp");
}
