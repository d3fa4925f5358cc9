// Room data (0x2009) between two clients: every kind reaches the others as
// item 7 with the server's sender, and the data as the sender's client wrote
// it, so what one client's caller passes arrives byte for byte at the
// other's handler.
#include "fake_room_fixture.h"
#include "record_text.h"

namespace {

using namespace fake_test;

// Copies the units as they lie in memory, two bytes each and without a terminator.
std::string Utf16(const std::u16string& text)
{
    return std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2);
}

// A horn's chat record as its sender writes it: kind 1, its length, the text at 100.
std::string HornChatRecord(const std::u16string& text)
{
    // The length at 2 counts the 100-byte head too: a text of 5 units gives 110.
    std::string record(100, '\0');
    fake::Put16(record, 0, 1);
    fake::Put16(record, 2, static_cast<uint16_t>(100 + 2 * text.size()));
    return record + Utf16(text);
}

// Kinds 0, 1 and 4 are handed in as UTF-16 but cross the wire as narrow text, so their payload and
// onWire differ; for the other kinds both are the same bytes.
struct Case {
    LONG kind;
    std::string payload;  // what the caller hands SendData
    std::string onWire;   // what the others find at 80
    const char* slot;     // where Quillet hands it on; null: nowhere yet
};

} // namespace

TEST_F(FakeRoomServerTest, RoomDataOfEveryKindReachesTheOthersAsWritten)
{
    // The explicit 8 keeps the zeros inside the literal; without it the string would end after the
    // first byte.
    const std::string gift = std::string("\x44\x00\x10\x00\x00\xff\x7f\x00", 8) + Utf16(u"小明");
    const std::string json = fake::GbkBytes(R"({"game":"斗地主","seat":2})");
    const std::string horn = HornChatRecord(u"大家好！<b>喇叭</b>");
    const Case cases[] = {
        {0, Utf16(u"房间公告：欢迎"), "房间公告：欢迎", nullptr},
        {1, Utf16(u"定时公告"), "定时公告", nullptr},
        {2, gift, gift, nullptr},
        {3, horn, horn, "OnHornMessage"},
        {4, Utf16(u"系统广播：今晚八点有活动"), "系统广播：今晚八点有活动", "OnBroadcast"},
        {5, horn, horn, "OnHornMessage"},
        {15, json, json, "OnRoomText"},
    };
    RoomClient tester(kOwner, u"tester"), tester2(kGuest, u"tester2");
    ASSERT_TRUE(tester.Enter(server, kRoom));
    ASSERT_TRUE(tester2.Enter(server, kRoom));
    // The watcher reads frames itself, which is how kinds 0, 1 and 2 can be checked although no
    // sink slot gets them.
    RawRoomClient watcher(server, kGuest + 1, "旁观者");
    ASSERT_TRUE(watcher.Enter(kRoom));

    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind));
        // Kinds 3 and 5 share OnHornMessage, so the second of them has to wait for call 2, not for
        // the one already there.
        size_t before = c.slot ? tester2.sink.CallsOf(c.slot).size() : 0;
        ASSERT_EQ(tester.quillet.SendData(c.payload.data(), static_cast<LONG>(c.payload.size()), kRoom, c.kind, 7), 1);

        std::optional<std::string> item = watcher.NextItem(7);
        ASSERT_TRUE(item.has_value());
        // An 80-byte head and a fixed text area: 592 bytes in all, or 1104 for kind 4.
        ASSERT_EQ(item->size(), 80 + (c.kind == 4 ? 1024u : 512u));
        EXPECT_EQ(fake::Get32(*item, 0), kOwner) << "the server names the sender";
        EXPECT_EQ(fake::Get32(*item, 4), c.kind);
        EXPECT_EQ(fake::Get32(*item, 8), 7);
        EXPECT_EQ(fake::FieldText(*item, 16, 64), "tester");
        EXPECT_EQ(item->substr(80, c.onWire.size()), c.onWire);
        EXPECT_EQ(item->find_first_not_of('\0', 80 + c.onWire.size()), std::string::npos) << "zeros after it";

        if (!c.slot)
            continue;
        ASSERT_TRUE(tester2.sink.WaitFor(c.slot, before + 1));
        const std::string got = tester2.sink.CallsOf(c.slot).back().bytes;
        EXPECT_EQ(fake::Get32(got, 4), c.kind);
        // Compared with payload rather than onWire: for kind 4 this means the narrow text has
        // become UTF-16 again by the time the handler gets it.
        EXPECT_EQ(got.substr(80, c.payload.size()), c.payload) << "byte for byte at the handler";
    }
    // One answer for each send, refused or not, so seven cases need seven answers before their
    // results are read.
    ASSERT_TRUE(tester.sink.WaitFor("OnSendDataResult", std::size(cases)));
    for (const SinkCall& answer : tester.sink.CallsOf("OnSendDataResult"))
        EXPECT_EQ(answer.values[0], 0);
    EXPECT_TRUE(tester.sink.CallsOf("OnHornMessage").empty()) << "the sender is not sent its own data";
}

TEST_F(FakeRoomServerTest, RoomDataOutsideARoomIsRefused)
{
    RawRoomClient stray(server, kGuest, "tester2");
    fake::WireUser me = Resident(kGuest, "tester2");
    // The join is sent but no login, so the client is known yet in no room. The 592 zero bytes
    // have the size of ordinary room data, 80 + 512.
    ASSERT_TRUE(stray.Send(fake::WriteRoomFrame(fake::kRoomJoin, fake::WriteWireUser(me) + std::string(64, '\0')) +
                           fake::WriteRoomFrame(fake::kRoomData, std::string(592, '\0'), {{4, kRoom}})));
    auto answer = stray.NextFrame([](const fake::RoomFrame& f) { return f.id() == fake::kRoomData; });
    ASSERT_TRUE(answer.has_value());
    // A nonzero word 3 in the reply under the same frame id is the refusal.
    EXPECT_NE(answer->word[3], 0);
}

TEST_F(FakeRoomServerTest, ARoomGameReachesEveryMemberItsSenderToo)
{
    RoomClient tester(kOwner, u"tester"), tester2(kGuest, u"tester2");
    ASSERT_TRUE(tester.Enter(server, kRoom));
    ASSERT_TRUE(tester2.Enter(server, kRoom));
    const std::string json = R"({"GAMEURL": "http://127.0.0.1/g", "WIDTH": "4", "HEIGHT": "3"})";
    ASSERT_EQ(tester.quillet.SendData(json.data(), static_cast<LONG>(json.size()), kRoom, 15, 0), 1);
    // The sender's own sink is checked as well, unlike the horns above, which must not come back
    // to their sender.
    for (RoomClient* client : {&tester, &tester2}) {
        ASSERT_TRUE(client->sink.WaitFor("OnRoomText", 1));
        EXPECT_EQ(client->sink.CallsOf("OnRoomText").back().bytes.substr(80, json.size()), json);
    }
}
