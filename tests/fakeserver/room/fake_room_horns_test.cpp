// Horns through the fake room server: a member's horn record gets its
// result and reaches the members of every room as written; fly-screen horns
// go as item 26; package horns get a package-prop result and are relayed
// too; a failed horn goes to nobody; residents send horns; a room's timed
// notice reaches everybody and each who enters later.
#include "fake_room_fixture.h"

namespace {

using namespace fake_test;

// A second room with a member of its own shows that horns cross rooms, while the chat and notices
// tested here stay in theirs.
constexpr LONG kOtherRoom = 10002;

// Copies the code units as they lie in memory, two bytes each and without a terminator, so "飞屏"
// gives 4 bytes.
std::string Utf16(const std::u16string& text)
{
    return std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2);
}

// The horn dialogs' record: kind 0, its length, the colour, the text at 100.
std::string DialogHorn(const std::u16string& text, uint32_t colour = 0xFF)
{
    std::string record(100, '\0');
    // The length at 2 counts the head and the text: three characters make 100 + 6 = 106. It is a
    // 16-bit field, so a text of more than 32717 units would wrap.
    fake::Put16(record, 2, static_cast<uint16_t>(100 + 2 * text.size()));
    fake::Put32(record, 4, static_cast<int32_t>(colour));
    return record + Utf16(text);
}

class FakeRoomHornTest : public FakeRoomServerTest {
protected:
    void SetUp() override
    {
        FakeRoomServerTest::SetUp();
        ASSERT_TRUE(tester.Enter(server, kRoom));
        ASSERT_TRUE(tester2.Enter(server, kRoom));
        other.emplace(server, kGuest + 1, "别处"); // once the server listens
        ASSERT_TRUE(elsewhere().Enter(kOtherRoom));
    }
    // Valid only once SetUp has filled the optional; before that the dereference is undefined.
    RawRoomClient& elsewhere() { return *other; }
    RoomClient tester{kOwner, u"tester"}, tester2{kGuest, u"tester2"};
    // Optional because the client is built from the server, and fixture members are constructed
    // before SetUp runs.
    std::optional<RawRoomClient> other;
};

TEST_F(FakeRoomHornTest, AHornRecordGetsItsResultAndReachesEveryRoom)
{
    struct Case {
        LONG kind;
        int16_t item;
        int32_t cost;
    };
    // Kinds 3 and 5 travel as item 7 and kind 12 as item 26. The cost is what the sender's result
    // must state for each kind.
    for (const Case& c : {Case{3, 7, 500}, Case{5, 7, 5000}, Case{12, 26, 20000}}) {
        SCOPED_TRACE("kind " + std::to_string(c.kind));
        const std::string record = DialogHorn(u"tester(20000001):\r\n大家好");
        // The sink keeps the calls of earlier cases, so the wait below asks for one more than were
        // there before this horn.
        const size_t results = tester.sink.CallsOf("OnHornNotify").size();
        ASSERT_EQ(tester.quillet.SendHorn(reinterpret_cast<const WCHAR*>(record.data()), static_cast<LONG>(record.size()),
                                          kRoom, c.kind, 0),
                  1);
        ASSERT_TRUE(tester.sink.WaitFor("OnHornNotify", results + 1));
        const std::string result = tester.sink.CallsOf("OnHornNotify").back().bytes;
        // The result has 24 bytes of its own, then the whole 1104-byte horn item. Offsets in the
        // item shift by 24: the kind from 4 to 28, the record from 80 to 104.
        ASSERT_EQ(result.size(), 24u + 1104u);
        EXPECT_EQ(fake::Get32(result, 12), 0);
        EXPECT_EQ(fake::Get32(result, 16), c.cost);
        EXPECT_EQ(fake::Get32(result, 28), c.kind);
        EXPECT_EQ(result.substr(104, record.size()), record);

        std::optional<std::string> item = elsewhere().NextItem(c.item);
        ASSERT_TRUE(item.has_value());
        // The sender's id, name and role come from the server's knowledge of the connection, not
        // from the horn data.
        EXPECT_EQ(fake::Get32(*item, 0), kOwner);
        EXPECT_EQ(fake::Get32(*item, 4), c.kind);
        EXPECT_EQ(fake::Get32(*item, 12), kRoom);
        EXPECT_EQ(fake::FieldText(*item, 16, 48), "tester");
        EXPECT_EQ(fake::Get32(*item, 64), fake::kRoleRoomOwner);
        EXPECT_EQ(item->substr(80, record.size()), record);
        // The record's area is 1024 bytes and its unused rest must be zero; 80 + 1024 gives the
        // item's 1104.
        EXPECT_EQ(item->substr(80 + record.size()), std::string(1024 - record.size(), '\0'));
        // Matches on kind and text instead of a count, as this sink also gathers the horns of the
        // other cases.
        EXPECT_TRUE(tester2.sink.WaitUntil([&](const SinkCall& call) {
            return call.slot == "OnHornMessage" && fake::Get32(call.bytes, 4) == c.kind &&
                   call.bytes.substr(80, record.size()) == record;
        }));
    }
    EXPECT_TRUE(tester.sink.CallsOf("OnHornMessage").empty()) << "the sender hears only the result";
}

TEST_F(FakeRoomHornTest, AFailedHornGoesToNobody)
{
    server.FailNextHorn();
    const std::string record = DialogHorn(u"没钱了");
    tester.quillet.SendHorn(reinterpret_cast<const WCHAR*>(record.data()), static_cast<LONG>(record.size()), kRoom, 3, 0);
    ASSERT_TRUE(tester.sink.WaitFor("OnHornNotify", 1));
    const std::string result = tester.sink.CallsOf("OnHornNotify")[0].bytes;
    EXPECT_EQ(fake::Get32(result, 12), 1);
    // A horn that failed costs nothing.
    EXPECT_EQ(fake::Get32(result, 16), 0);
    // A relayed horn of kind 3 would arrive as item 7, so that is the type which must stay away.
    EXPECT_FALSE(elsewhere().NextItem(7, 300).has_value());

    // The switch holds for one horn only.
    tester.quillet.SendHorn(reinterpret_cast<const WCHAR*>(record.data()), static_cast<LONG>(record.size()), kRoom, 3, 0);
    ASSERT_TRUE(tester.sink.WaitFor("OnHornNotify", 2));
    EXPECT_EQ(fake::Get32(tester.sink.CallsOf("OnHornNotify")[1].bytes, 12), 0);
}

TEST_F(FakeRoomHornTest, PackageHornsGetAPropResultAndAreRelayed)
{
    // The JSON holds the escapes \r\n as four characters; the relayed record below must hold a
    // real carriage return and line feed.
    const std::string small = "{\n    \"userid\": 20000001,\n    \"packageid\": 1059,\n    \"color\": 255,\n"
                              "    \"content\": \"tester(20000001):\\r\\n包裹\"\n}";
    tester.quillet.RoomRequest27(kRoom, small.c_str(), static_cast<LONG>(small.size()));
    ASSERT_TRUE(tester.sink.WaitFor("OnPaperCraneResult", 1));
    const std::string answer = tester.sink.CallsOf("OnPaperCraneResult")[0].bytes;
    // rfind from position 0 can only match at the very start, so this tests a prefix.
    EXPECT_EQ(answer.rfind("{\"errorno\":0,\"userid\":20000001,\"packageid\":1059,", 0), 0u) << answer;
    std::optional<std::string> item = elsewhere().NextItem(7);
    ASSERT_TRUE(item.has_value());
    EXPECT_EQ(fake::Get32(*item, 4), 3);
    // The colour stands at 4 in the record, which itself starts at 80 in the item.
    EXPECT_EQ(fake::Get32(*item, 84), 255);
    const std::string relayed = DialogHorn(u"tester(20000001):\r\n包裹");
    EXPECT_EQ(item->substr(80, relayed.size()), relayed);

    const std::string fly = "{\"userid\": 20000001, \"packageid\": 1060, \"content\": \"飞屏\"}";
    tester.quillet.RoomRequest26(kRoom, fly.c_str(), static_cast<LONG>(fly.size()));
    item = elsewhere().NextItem(26);
    ASSERT_TRUE(item.has_value());
    EXPECT_EQ(fake::Get32(*item, 4), 12);
    // The text starts at 100 in the record, hence at 180 in the item; its two characters take 4
    // bytes.
    EXPECT_EQ(item->substr(180, 4), Utf16(u"飞屏"));
}

TEST_F(FakeRoomHornTest, ResidentsSendHorns)
{
    ASSERT_TRUE(server.SendResidentHorn(kRoom, kManager, 5, "今晚有活动"));
    // No resident of the room has this id, so the call reports false and relays nothing that could
    // precede the item awaited below.
    EXPECT_FALSE(server.SendResidentHorn(kRoom, 12345, 5, "nobody"));
    std::optional<std::string> item = elsewhere().NextItem(7);
    ASSERT_TRUE(item.has_value());
    EXPECT_EQ(fake::Get32(*item, 0), kManager);
    EXPECT_EQ(fake::FieldText(*item, 16, 48), "小红");
    const std::string text = Utf16(u"小红(30000002):\r\n今晚有活动");
    EXPECT_EQ(item->substr(180, text.size()), text);
    // A resident has no connection to leave out, so both members of his own room hear the horn.
    for (RoomClient* member : {&tester, &tester2})
        EXPECT_TRUE(member->sink.WaitFor("OnHornMessage", 1));
}

TEST_F(FakeRoomHornTest, TheTimedNoticeIsKeptForTheRoom)
{
    const std::string notice = Utf16(u"充值送礼\n\n\n\n");
    ASSERT_EQ(tester.quillet.SendData(notice.data(), static_cast<LONG>(notice.size()), kRoom, 4, 0), 1);
    for (RoomClient* member : {&tester, &tester2}) {
        EXPECT_TRUE(member->sink.WaitUntil([](const SinkCall& c) {
            return c.slot == "OnBroadcast" && Utf16At(c.bytes, 80, 512) == u"充值送礼\n\n\n\n";
        })) << "the sender sees it too";
    }
    // What the server keeps is the whole record, with the text in the 1024 bytes from 80 on.
    EXPECT_EQ(fake::FieldText(server.TimedNotice(kRoom), 80, 1024), "充值送礼\n\n\n\n");
    EXPECT_TRUE(server.TimedNotice(kOtherRoom).empty());

    // Who enters later gets it in place of the welcome.
    RoomClient later(kPlain + 100, u"后来者");
    ASSERT_TRUE(later.Enter(server, kRoom));
    ASSERT_TRUE(later.sink.WaitFor("OnBroadcast", 1));
    const auto broadcasts = later.sink.CallsOf("OnBroadcast");
    // Exactly one broadcast: the login reply leaves the welcome out while a timed notice is kept.
    ASSERT_EQ(broadcasts.size(), 1u);
    EXPECT_EQ(Utf16At(broadcasts[0].bytes, 80, 512), u"充值送礼\n\n\n\n");
}

} // namespace
