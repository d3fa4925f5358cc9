// What the fake room server sends of gifts, horns, cars and ranked users, as
// Quillet hands it to the room's sink, and the room script that times them.
#include "fake_room_fixture.h"
#include "record_text.h"
#include "room_script.h"

#include <fstream>
#include <sstream>

namespace {

using namespace fake_test;

// The strings of a gift notice's data area: int32 byte length, UTF-16 text.
std::vector<std::u16string> GiftStrings(const std::string& notice)
{
    // The strings start after the 68-byte head, and the 16-bit length at 2 says how far they run.
    // A string that would pass that end stops the walk, and those read before it are still
    // returned.
    std::vector<std::u16string> out;
    size_t end = 68 + fake::Get16(notice, 2);
    for (size_t at = 68; at + 4 <= end && at + 4 <= notice.size();) {
        size_t length = static_cast<size_t>(fake::Get32(notice, at));
        if (at + 4 + length > end)
            break;
        // The length counts bytes, so it is halved into units. For 小明, tester and 生日快乐 it is 4, 12
        // and 8, which puts their length fields at 68, 76 and 92 and the end at 104.
        out.push_back(Utf16At(notice.substr(at + 4, length) + std::string(2, '\0'), 0, length / 2));
        at += 4 + length;
    }
    return out;
}

} // namespace

// Pushes a gift, two horns and a car straight from the server, with no client asking, and reads
// each record at the sink by its byte offsets. A change to a writer's layout shows up here as a
// wrong field.
TEST_F(FakeRoomServerTest, GiftsHornsAndCarsReachTheSinkIntact)
{
    RoomClient tester(kOwner, u"tester");
    ASSERT_TRUE(tester.Enter(server, kRoom));

    fake::GiftNotice gift;
    gift.senderId = kPlain;
    gift.receiverId = kOwner;
    gift.propId = 2001;
    gift.count = 3;
    gift.units = 3;
    gift.base = 10;
    gift.roomId = kRoom;
    gift.pictureKind = 2;
    gift.time = 1700000000;
    gift.receiverHidden = true;
    gift.senderName = "小明";
    gift.receiverName = "tester";
    gift.note = "生日快乐";
    ASSERT_TRUE(server.PushNotice(kRoom, 1, fake::WriteGiftNotice(gift)));
    ASSERT_TRUE(tester.sink.WaitFor("OnGiftNotify", 1));
    const std::string g = tester.sink.CallsOf("OnGiftNotify")[0].bytes;
    ASSERT_GE(g.size(), 68u);
    // The head's own length must account for the whole record, with nothing left over behind the
    // strings.
    EXPECT_EQ(g.size(), 68u + fake::Get16(g, 2)) << "the notice's data is the record";
    EXPECT_EQ(fake::Get32(g, 4), kPlain);
    EXPECT_EQ(fake::Get32(g, 8), kOwner);
    EXPECT_EQ(fake::Get32(g, 12), 2001);
    EXPECT_EQ(fake::Get32(g, 24), 3);
    EXPECT_EQ(fake::Get32(g, 36), 10);
    EXPECT_EQ(g[46], 2);
    EXPECT_EQ(fake::Get32(g, 48), 1700000000);
    // The receiverHidden flag set above, carried as a single byte.
    EXPECT_EQ(g[57], 1);
    EXPECT_EQ(GiftStrings(g), (std::vector<std::u16string>{u"小明", u"tester", u"生日快乐"}));

    // name and text are what the server is given, name16 and text16 the same words as UTF-16,
    // which is how the client hands them on.
    struct Horn {
        int32_t source;
        const char* name;
        uint16_t hornKind;
        const char* text;
        std::u16string name16, text16; // as the sink reads them
    };
    const Horn horns[] = {
        {5, "系统", 1, "系统广播：<ZWHTML><b>今晚八点</b></ZWHTML>有活动", u"系统",
         u"系统广播：<ZWHTML><b>今晚八点</b></ZWHTML>有活动"},
        {5, "巡管", 4, "请文明聊天", u"巡管", u"请文明聊天"},
    };
    for (const Horn& h : horns)
        ASSERT_TRUE(server.PushItem(kRoom, 7, fake::WriteHorn(h.source, h.name, h.hornKind, h.text)));
    // Waits for both horns before indexing, and relies on the sink keeping them in the order they
    // were pushed.
    ASSERT_TRUE(tester.sink.WaitFor("OnHornMessage", std::size(horns)));
    for (size_t i = 0; i < std::size(horns); ++i) {
        const std::string r = tester.sink.CallsOf("OnHornMessage")[i].bytes;
        // An 80-byte head and a 1024-byte text area, the larger of the two sizes room data comes
        // in.
        ASSERT_EQ(r.size(), 1104u);
        EXPECT_EQ(fake::Get32(r, 4), horns[i].source);
        EXPECT_EQ(Utf16At(r, 16, 24), horns[i].name16);
        EXPECT_EQ(fake::Get16(r, 80), horns[i].hornKind);
        // The chat record begins at 80 and its text 100 bytes into that, hence 180. Utf16At stops
        // at the first zero unit, so 460 is only an upper bound.
        EXPECT_EQ(Utf16At(r, 180, 460), horns[i].text16) << "the chat record at 80 as written";
    }

    ASSERT_TRUE(server.PushItem(kRoom, 25, fake::WriteCarRecord(kPlain, 12, "兰博基尼")));
    ASSERT_TRUE(tester.sink.WaitFor("OnCarInfo", 1));
    const SinkCall car = tester.sink.CallsOf("OnCarInfo")[0];
    EXPECT_EQ(fake::Get32(car.bytes, 0), kPlain);
    EXPECT_EQ(fake::Get32(car.bytes, 4), 12);
    EXPECT_EQ(Utf16At(car.bytes, 8, 16), u"兰博基尼");
    EXPECT_EQ(car.values[0], 0) << "a live arrival, not part of the entry";
}

TEST(FakeRoomScript, BadLinesAreNamedByTheirNumber)
{
    const std::pair<const char*, const char*> cases[] = {
        {"x gift 10001 1:a 2:b 2001 1", "line 1: not a time: x"},
        {"# a comment\n\n1 gift 10001 1 2 2001 1", "line 3: gift: needs SENDER:NAME RECEIVER:NAME PROP COUNT"},
        {"1 broadcast 10001", "line 1: broadcast: needs a text"},
        {"1 car 10001 30000001 2", "line 1: car: needs USER NUMBER NAME"},
        {"1 user 10001 30000009 某人 0x400000 zz", "line 1: user: not a number: zz"},
        {"1 item 10001 19 0A0", "line 1: item: needs TYPE HEX"},
        {"1 dance 10001", "line 1: unknown action dance"},
        {"1", "line 1: needs SECONDS ACTION ROOM ..."},
    };
    for (const auto& [text, message] : cases) {
        // Fresh for each script, so that no message or push from the case before can satisfy this
        // one.
        std::vector<fake::TimedPush> pushes;
        std::string error;
        EXPECT_FALSE(fake::ReadRoomScript(text, pushes, error)) << text;
        EXPECT_EQ(error, message);
    }
}

TEST(FakeRoomScript, TheSampleScriptReads)
{
    // Opened as binary so that the parser sees the file's bytes unchanged.
    std::ifstream file(OSTREL_SAMPLE_ROOM_SCRIPT, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    std::vector<fake::TimedPush> pushes;
    std::string error;
    // Copying through rdbuf leaves the file stream's own state alone, so this still tells whether
    // the file opened.
    ASSERT_TRUE(file) << OSTREL_SAMPLE_ROOM_SCRIPT;
    EXPECT_TRUE(fake::ReadRoomScript(text.str(), pushes, error)) << error;
    // Adding a push to the sample script or taking one out means changing this count.
    EXPECT_EQ(pushes.size(), 7u);
}

TEST_F(FakeRoomServerTest, AScriptPlaysItsPushesInOrderOnceSomebodyIsInTheRoom)
{
    // Seven pushes and a comment line, which yields none. The user line's numbers are checked
    // below as roleWord 0x400000, eventWordB 0x4 and the pair values 1 and 2.
    const char* script =
        "# a VIP7 with a badge and a weekly star comes in, then the room hears of him\n"
        "0 user 10001 30000009 王者 0x400000 0x4 0 0x1 0x2\n"
        "0 car 10001 30000009 7 法拉利\n"
        "0.05 gift 10001 30000009:王者 20000001:tester 2001 99 送给你\n"
        "0.05 broadcast 10001 恭喜王者送出99朵玫瑰\n"
        "0.05 manager-horn 10001 巡管 请文明聊天\n"
        "0.05 horn 10001 王者 大家好\n"
        "0.1 notice 10001 11 0100000000000000\n";
    std::vector<fake::TimedPush> pushes;
    std::string error;
    ASSERT_TRUE(fake::ReadRoomScript(script, pushes, error)) << error;
    ASSERT_EQ(pushes.size(), 7u);
    server.SchedulePushes(pushes);
    // Scheduling alone sends nothing, not even the pushes timed at 0; they wait for the first
    // entry.
    EXPECT_EQ(server.PushesSent(), 0u) << "nobody is in the room yet";

    RoomClient tester(kOwner, u"tester");
    ASSERT_TRUE(tester.Enter(server, kRoom));
    // The treasure box comes from the script's last line, so its arrival means the six pushes
    // before it have been delivered and can be looked up without further waits.
    ASSERT_TRUE(tester.sink.WaitFor("OnTreasureBox", 1));
    EXPECT_EQ(server.PushesSent(), 7u);
    std::vector<std::string> order;
    // Entering the room causes sink calls of its own, so only the slots the script feeds are kept.
    // The three horn calls are the broadcast, the manager's horn and the user's horn, in script
    // order.
    for (const std::string& slot : tester.sink.Slots())
        if (slot == "OnCarInfo" || slot == "OnGiftNotify" || slot == "OnHornMessage" || slot == "OnTreasureBox")
            order.push_back(slot);
    EXPECT_EQ(order, (std::vector<std::string>{"OnCarInfo", "OnGiftNotify", "OnHornMessage", "OnHornMessage",
                                               "OnHornMessage", "OnTreasureBox"}));

    // The last arrival is the scripted one; OnUserEnter may also have been called for people who
    // were in the room at entry.
    const SinkCall arrival = tester.sink.CallsOf("OnUserEnter").back();
    RoomUserRecord king = arrival.As<RoomUserRecord>();
    EXPECT_EQ(king.userId, 30000009);
    EXPECT_EQ(Text(king.name), u"王者");
    EXPECT_EQ(king.roleWord, 0x400000u);
    EXPECT_EQ(king.eventWordB, 0x4);
    EXPECT_EQ(king.pairValue1, 1);
    EXPECT_EQ(king.pairValue2, 2);
    EXPECT_EQ(fake::Get32(tester.sink.CallsOf("OnGiftNotify")[0].bytes, 24), 99);
    // Index 0 is the broadcast, 1 the manager's horn and 2 the user's, and each is checked for
    // what sets it apart: text, kind and sender name.
    const std::vector<SinkCall> horns = tester.sink.CallsOf("OnHornMessage");
    EXPECT_EQ(Utf16At(horns[0].bytes, 180, 460), u"恭喜王者送出99朵玫瑰");
    EXPECT_EQ(fake::Get16(horns[1].bytes, 80), 4) << "a manager's message";
    EXPECT_EQ(Utf16At(horns[2].bytes, 16, 24), u"王者") << "the horn's sender";
    // The script's hex begins 01 00, which reads as 1 with the low byte first.
    EXPECT_EQ(fake::Get16(tester.sink.CallsOf("OnTreasureBox")[0].bytes, 0), 1);

    RoomClient later(kGuest, u"tester2");
    ASSERT_TRUE(later.Enter(server, kRoom));
    // Somebody who enters after the script has played must still be told of the scripted user. The
    // null test comes before As, so that a call without a record is never read as one.
    EXPECT_TRUE(later.sink.WaitUntil([](const SinkCall& c) {
        return c.slot == "OnUserEnter" && !c.null && c.As<RoomUserRecord>().userId == 30000009;
    })) << "the arrival stays a resident";
}

namespace {

// A gift request as the room's members write it: the 44-byte head, then
// the sender's and the receiver's names.
std::string GiftRequestBytes(int32_t sender, int32_t receiver, int32_t prop, int32_t count,
                             const std::u16string& senderName, const std::u16string& receiverName)
{
    // The names are built first because the head carries their total length. Each has its byte
    // length, not its unit count, in front: tester and 小明 take 4 + 12 + 4 + 4 = 24 bytes, so the
    // head holds 44 and 24 and the request is 68 bytes long.
    std::string names;
    for (const std::u16string* name : {&senderName, &receiverName}) {
        names += fake::Le32(static_cast<int32_t>(name->size() * 2));
        for (char16_t c : *name)
            names += fake::Le16(static_cast<uint16_t>(c));
    }
    std::string head(44, '\0');
    fake::Put16(head, 0, 44);
    fake::Put16(head, 2, static_cast<uint16_t>(names.size()));
    fake::Put32(head, 4, sender);
    fake::Put32(head, 8, receiver);
    fake::Put32(head, 12, prop);
    fake::Put32(head, 16, count);
    return head + names;
}

// One prop in one chunk, with a price and a receiver's value that differ, so that the two cannot
// be mixed up unnoticed: three roses cost 300 and bring the receiver 120.
fake::PropCatalogue PricedCatalogue()
{
    fake::PropCatalogue catalogue;
    catalogue.version = 7;
    catalogue.categories = {{1, 1, "普通礼物"}};
    fake::FakeProp rose;
    rose.id = 2001;
    rose.name = "玫瑰";
    rose.unit = "朵";
    rose.category = 1;
    rose.priceDot = 100;
    rose.recvDot = 40;
    catalogue.chunks = {{rose}};
    return catalogue;
}

} // namespace

// Follows a paid gift, one the sender cannot afford and one in another's name through the same
// room. The balance and the notice counts carry over from step to step, so the order matters.
TEST_F(FakeRoomServerTest, AGiftIsPaidAndEveryMemberHearsOfIt)
{
    server.SetCatalogue(PricedCatalogue());
    server.SetBalance(kOwner, 1000);
    RoomClient tester(kOwner, u"tester"), tester2(kGuest, u"tester2");
    ASSERT_TRUE(tester.Enter(server, kRoom));
    ASSERT_TRUE(tester2.Enter(server, kRoom));

    const std::string request = GiftRequestBytes(kOwner, kPlain, 2001, 3, u"tester", u"小明");
    // SendGift is given no length. The request lies at the front of a 1024-byte buffer filled up
    // with zeros, and the look at the received frames below shows that it arrives unchanged.
    std::string buffer = request + std::string(1024 - request.size(), '\0');
    ASSERT_EQ(tester.quillet.SendGift(kRoom, buffer.data(), 0), 1);
    for (RoomClient* member : {&tester, &tester2})
        ASSERT_TRUE(member->sink.WaitFor("OnGiftNotify", 1));
    const std::string g = tester2.sink.CallsOf("OnGiftNotify")[0].bytes;
    EXPECT_EQ(fake::Get32(g, 4), kOwner);
    EXPECT_EQ(fake::Get32(g, 8), kPlain);
    EXPECT_EQ(fake::Get32(g, 12), 2001);
    EXPECT_EQ(fake::Get32(g, 24), 3);
    // Three roses at 100 each from a balance of 1000.
    EXPECT_EQ(fake::Get32(g, 20), 700) << "the sender's new balance";
    // Three times recvDot, 3 * 40, and not the 300 the sender paid.
    EXPECT_EQ(fake::Get32(g, 28), 120) << "the receiver's value";
    // The result sits at 32: 0 for a paid gift, and the reason when one is refused, as further
    // down.
    EXPECT_EQ(fake::Get16(g, 32), 0);
    EXPECT_EQ(fake::Get32(g, 40), kRoom);
    EXPECT_EQ(GiftStrings(g), (std::vector<std::u16string>{u"tester", u"小明"}));
    EXPECT_EQ(server.Balance(kOwner), 700);
    // No balance was set for this user, so the 120 is added to the default.
    EXPECT_EQ(server.Balance(kPlain), fake::FakeRoomServer::kDefaultBalance + 120);

    // The request reached the server as written: the room request's 16-byte
    // sub-header, then the head and the names.
    bool seen = false;
    // The size is tested first, since substr throws when its start lies past the end of the body.
    for (const fake::RoomReceived& r : server.ReceivedOf(fake::kRoomRequest))
        seen = seen || (r.frame.body.size() >= 16 + request.size() && r.frame.body.substr(16, request.size()) == request);
    EXPECT_TRUE(seen);

    // Too dear for what is left: only the sender hears, with 0x5502.
    const std::string dear = GiftRequestBytes(kOwner, kPlain, 2001, 8, u"tester", u"小明");
    buffer = dear + std::string(1024 - dear.size(), '\0');
    ASSERT_EQ(tester.quillet.SendGift(kRoom, buffer.data(), 1), 1);
    // The second for the sender, who was also told of the paid gift. tester2 must stay at one,
    // which the last line of the test checks.
    ASSERT_TRUE(tester.sink.WaitFor("OnGiftNotify", 2));
    EXPECT_EQ(fake::Get16(tester.sink.CallsOf("OnGiftNotify")[1].bytes, 32), fake::kGiftBalanceTooLow);
    EXPECT_EQ(server.Balance(kOwner), 700);

    // A gift in someone else's name is not taken.
    const std::string forged = GiftRequestBytes(kPlain, kOwner, 2001, 1, u"小明", u"tester");
    buffer = forged + std::string(1024 - forged.size(), '\0');
    // Two requests have been recorded by now, so the wait has to ask for one more than the present
    // count.
    const size_t requests = server.CountOf(fake::kRoomRequest);
    ASSERT_EQ(tester.quillet.SendGift(kRoom, buffer.data(), 0), 1);
    ASSERT_TRUE(server.WaitFor(fake::kRoomRequest, requests + 1)); // handled once it is recorded
    // A marker: the absence of a notice cannot be waited for. Whatever the refused gifts had sent
    // to tester2 would have come before this JSON, so once it is there the count of gift notices
    // is final.
    ASSERT_TRUE(server.PushNotice(kRoom, 29, R"({"end":1})"));
    ASSERT_TRUE(tester2.sink.WaitFor("OnRoomJson29", 1));
    EXPECT_EQ(tester2.sink.CallsOf("OnGiftNotify").size(), 1u);
}

// With the echo on, a paid gift is every room's gift line as well: a room
// text of kind 13 whose text area is 260, a word and the gift record; a
// refused gift is nobody's line.
TEST_F(FakeRoomServerTest, AnEchoedGiftIsTheGiftLineOfEveryRoom)
{
    server.SetCatalogue(PricedCatalogue());
    server.SetGiftEcho(true);
    // The second client enters a different room, so anything it hears of the gift has crossed
    // rooms.
    RoomClient tester(kOwner, u"tester"), elsewhere(kGuest, u"tester2");
    ASSERT_TRUE(tester.Enter(server, kRoom));
    ASSERT_TRUE(elsewhere.Enter(server, kRoom + 1));
    const std::string request = GiftRequestBytes(kOwner, kPlain, 2001, 3, u"tester", u"小明");
    std::string buffer = request + std::string(1024 - request.size(), '\0');
    ASSERT_EQ(tester.quillet.SendGift(kRoom, buffer.data(), 0), 1);
    for (RoomClient* member : {&tester, &elsewhere}) {
        ASSERT_TRUE(member->sink.WaitUntil([](const SinkCall& c) { return c.slot == "OnRoomText" && !c.null; }));
        // Picks the room text of kind 13 from all that came. The size test stands first so that
        // the kind is read only from a record with a full 80 + 512 bytes.
        std::string line;
        for (const SinkCall& c : member->sink.CallsOf("OnRoomText"))
            if (c.bytes.size() >= 80 + 512 && fake::Get32(c.bytes, 4) == 13)
                line = c.bytes;
        ASSERT_FALSE(line.empty());
        EXPECT_EQ(fake::Get32(line, 0), kOwner);
        EXPECT_EQ(fake::Get16(line, 80), 260);
        // The gift record follows two 16-bit words at 80 and 82. Cut off here, it has the same
        // offsets as the record at OnGiftNotify, so GiftStrings can read it too.
        const std::string gift = line.substr(84);
        EXPECT_EQ(fake::Get32(gift, 4), kOwner);
        EXPECT_EQ(fake::Get32(gift, 8), kPlain);
        EXPECT_EQ(fake::Get32(gift, 12), 2001);
        EXPECT_EQ(fake::Get32(gift, 24), 3);
        // The room where the gift was given, also in the line that the other room gets.
        EXPECT_EQ(fake::Get32(gift, 40), kRoom);
        EXPECT_EQ(GiftStrings(gift), (std::vector<std::u16string>{u"tester", u"小明"}));
    }
    EXPECT_TRUE(elsewhere.sink.CallsOf("OnGiftNotify").empty()) << "the notice stays in the gift's room";

    // Taken before the refused gift, to be compared once that gift has been dealt with.
    const size_t lines = elsewhere.sink.CallsOf("OnRoomText").size();
    // At 100 each this asks for 10000000 from a sender on the default balance, as this test sets
    // none.
    const std::string dear = GiftRequestBytes(kOwner, kPlain, 2001, 100000, u"tester", u"小明");
    buffer = dear + std::string(1024 - dear.size(), '\0');
    ASSERT_EQ(tester.quillet.SendGift(kRoom, buffer.data(), 0), 1);
    // The sender's second notice is the refusal. Only after it is the marker pushed into the other
    // room, so a line for the refused gift would have reached that room ahead of the marker.
    ASSERT_TRUE(tester.sink.WaitFor("OnGiftNotify", 2));
    ASSERT_TRUE(server.PushNotice(kRoom + 1, 29, R"({"end":1})"));
    ASSERT_TRUE(elsewhere.sink.WaitFor("OnRoomJson29", 1));
    EXPECT_EQ(elsewhere.sink.CallsOf("OnRoomText").size(), lines);
}

TEST_F(FakeRoomServerTest, APackagePropIsGivenOnlyFromWhatTheSenderOwns)
{
    // Five owned: the first gift of three leaves 2, and the second asks for more than that. It
    // must fail with errorno 1 and leave the 2 untouched, rather than giving what is there.
    server.SetPackageCount(kOwner, 3001, 5);
    RoomClient tester(kOwner, u"tester");
    ASSERT_TRUE(tester.Enter(server, kRoom));
    const auto give = [&](int count) {
        const std::string json = "{\n    \"userid\": " + std::to_string(kOwner) + ",\n    \"dstuserid\": " +
                                 std::to_string(kPlain) + ",\n    \"packageid\": 3001,\n    \"packagenum\": " +
                                 std::to_string(count) + ",\n    \"srcname\": \"tester\"\n}";
        return tester.quillet.SendPaperCrane(kRoom, json.data(), static_cast<LONG>(json.size()), kPlain);
    };
    ASSERT_EQ(give(3), 1);
    // The first answer is awaited before the second request, which keeps results[0] and results[1]
    // matched to their gifts.
    ASSERT_TRUE(tester.sink.WaitFor("OnPaperCraneResult", 1));
    ASSERT_EQ(give(3), 1);
    ASSERT_TRUE(tester.sink.WaitFor("OnPaperCraneResult", 2));
    const auto results = tester.sink.CallsOf("OnPaperCraneResult");
    // The answers are searched as text, so the single space after the colon is part of what the
    // server has to write.
    EXPECT_NE(results[0].bytes.find("\"errorno\": 0"), std::string::npos) << results[0].bytes;
    EXPECT_NE(results[0].bytes.find("\"packagenumleft\": 2"), std::string::npos) << results[0].bytes;
    EXPECT_NE(results[1].bytes.find("\"errorno\": 1"), std::string::npos) << results[1].bytes;
    EXPECT_NE(results[1].bytes.find("\"packagenumleft\": 2"), std::string::npos) << results[1].bytes;
}

// A big-screen room hands out its free gift on a timer; the gift, sent to
// the host, is taken from what the member holds.
TEST_F(FakeRoomServerTest, ABigScreenRoomGivesFreeGiftsOnItsTimer)
{
    fake::RoomFurnishing room = TestRoom(server.address());
    room.freeGiftSeconds = 1;
    // Replaces the room from SetUp before anyone enters, so that the entry already finds the timer
    // set.
    server.SetRoom(kRoom, room);
    RoomClient tester(kOwner, u"tester");
    ASSERT_TRUE(tester.Enter(server, kRoom));
    // Waits for a timer call by its first value, the number of free gifts held. The size is
    // checked before the value is read.
    const auto timerWith = [&](LONG held) {
        return tester.sink.WaitUntil([&](const SinkCall& c) {
            return c.slot == "OnServerTimer" && c.values.size() == 2 && c.values[0] == held;
        });
    };
    // On entry: nothing held, the whole count-down to go.
    ASSERT_TRUE(timerWith(0));
    // The count-down told on entry is 300 although freeGiftSeconds is 1, so the one cannot be
    // worked out from the other.
    EXPECT_EQ(tester.sink.CallsOf("OnServerTimer")[0].values[1], 300);
    // The gift below must not be sent before this: until the timer has handed one out the member
    // holds none.
    ASSERT_TRUE(timerWith(1));

    // 1066 is the free gift's package id. No SetPackageCount is made in this test, so the one the
    // timer gave is what pays for it.
    const std::string json = "{\n    \"userid\": " + std::to_string(kOwner) + ",\n    \"dstuserid\": " +
                             std::to_string(kPlain) + ",\n    \"packageid\": 1066,\n    \"packagenum\": 1\n}";
    const size_t before = tester.sink.CallsOf("OnPaperCraneResult").size();
    ASSERT_EQ(tester.quillet.SendPaperCrane(kRoom, json.data(), static_cast<LONG>(json.size()), kPlain), 1);
    ASSERT_TRUE(tester.sink.WaitFor("OnPaperCraneResult", before + 1));
    // The count taken before the request is also the index of its answer.
    const std::string answer = tester.sink.CallsOf("OnPaperCraneResult")[before].bytes;
    EXPECT_NE(answer.find("\"errorno\": 0"), std::string::npos) << answer;
    EXPECT_NE(answer.find("\"packageid\": 1066"), std::string::npos) << answer;
}
