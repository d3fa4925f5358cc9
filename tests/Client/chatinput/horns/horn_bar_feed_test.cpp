#include "horn_bar_feed.h"

#include "fake_horn_bar_host.h"
#include "recording_pane.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A horn chat record: sub-kind, colour, text and, for stage records, a zero
// and the prop id closing the record.
std::vector<BYTE> HornRecord(WORD subKind, const std::u16string& text, DWORD propId = 0)
{
    std::vector<BYTE> record(100 + text.size() * 2 + (propId ? 6 : 2), 0);
    std::memcpy(record.data(), &subKind, 2);
    const WORD length = static_cast<WORD>(record.size());
    std::memcpy(record.data() + 2, &length, 2);
    std::memcpy(record.data() + 100, text.data(), text.size() * 2);
    if (propId)
        std::memcpy(record.data() + record.size() - 4, &propId, 4);
    return record;
}

// A ChatMsgRecord of that kind carrying a horn record at 80, room id at 12.
std::vector<BYTE> ChatMsg(LONG kind, const std::vector<BYTE>& horn, DWORD roomId = 0)
{
    std::vector<BYTE> record(592, 0);
    std::memcpy(record.data() + 4, &kind, 4);
    std::memcpy(record.data() + 12, &roomId, 4);
    std::memcpy(record.data() + 80, horn.data(), std::min<size_t>(horn.size(), 512));
    return record;
}

bool Has(const CString& line, const char* part)
{
    return U8(line).find(part) != std::string::npos;
}

TEST(HornBarFeed, SubKindsPickTheirLines)
{
    struct Case {
        const char* name;
        WORD subKind;
        bool noGame;
        const char* mark; // null: no line
    } cases[] = {
        {"user horn", 0, false, "Item\\laba.gif"},
        {"broadcast: the chat's", 1, false, nullptr},
        {"stage", 2, false, "hornbar_stage_msg.gif"},
        {"manager", 4, false, "hornbar_manager_msg.gif"},
        {"manager without games", 4, true, nullptr},
        {"lucky", 5, false, "hornbar_lucky_msg.gif"},
        {"lucky without games", 5, true, nullptr},
        {"stage info always", 6, true, "hornbar_stageinfo_msg.gif"},
        {"system", 7, false, "text01_cen"},
        {"system without games", 7, true, nullptr},
        {"unknown", 9, false, nullptr},
    };
    for (const Case& c : cases) {
        FakeHornBarHost host;
        host.noGame = c.noGame;
        RecordingPane pane;
        CHornBarFeed feed(host, HornBarLook::Classic);
        feed.SetPane(&pane);
        const auto record = HornRecord(c.subKind, u"某人:\r\n内容", 2067);
        feed.AddHornRecord(record.data(), record.size(), 5, 100, 0, 1234);
        if (!c.mark) {
            EXPECT_TRUE(pane.lines.empty()) << c.name;
            EXPECT_TRUE(host.sounds.empty()) << c.name;
            continue;
        }
        ASSERT_EQ(pane.lines.size(), 1u) << c.name;
        EXPECT_EQ(pane.modes[0], 0);
        EXPECT_TRUE(Has(pane.lines[0], c.mark)) << c.name << ": " << U8(pane.lines[0]);
        EXPECT_EQ(host.sounds.size(), 1u) << c.name;
    }
}

TEST(HornBarFeed, StageRecordsReadTheirProp)
{
    FakeHornBarHost host;
    RecordingPane pane;
    CHornBarFeed feed(host, HornBarLook::Classic);
    feed.SetPane(&pane);
    const auto record = HornRecord(2, u":\r\n烟花", 2067);
    feed.AddHornRecord(record.data(), record.size(), 3, 200, 0, 0);
    ASSERT_EQ(pane.lines.size(), 1u);
    EXPECT_TRUE(Has(pane.lines[0], "Item\\2067.gif"));
    EXPECT_TRUE(Has(pane.lines[0], "EnterRoom('200')"));
    EXPECT_TRUE(host.sounds.empty()); // small horns are quiet

    // Through a big broadcast the record's room id is the room; the prop is the u16 of the last four bytes.
    const auto broadcast = ChatMsg(5, record, 300);
    feed.AddChatRecord(broadcast.data(), broadcast.size(), true);
    ASSERT_EQ(pane.lines.size(), 2u);
    EXPECT_TRUE(Has(pane.lines[1], "Item\\2067.gif"));
    EXPECT_TRUE(Has(pane.lines[1], "EnterRoom('300')"));
    // A chat record names no room.
    feed.AddChatRecord(broadcast.data(), broadcast.size(), false);
    EXPECT_FALSE(Has(pane.lines[2], "EnterRoom"));
}

TEST(HornBarFeed, GiftShowRecordsGoToTheRoomWindow)
{
    FakeHornBarHost host;
    RecordingPane pane;
    CHornBarFeed feed(host, HornBarLook::Classic);
    feed.SetPane(&pane);
    std::u16string gift(40, u'\x0101');
    auto record = HornRecord(3, gift);
    feed.AddHornRecord(record.data(), record.size(), 3, 0, 0, 0);
    ASSERT_EQ(host.gifts.size(), 1u);
    EXPECT_EQ(host.gifts[0][0], 1);
    EXPECT_EQ(host.gifts[0][67], 1);
    EXPECT_TRUE(pane.lines.empty());
    // Short of 68 bytes: the rest is zero.
    record = HornRecord(3, u"\x0505");
    feed.AddHornRecord(record.data(), 104, 3, 0, 0, 0);
    ASSERT_EQ(host.gifts.size(), 2u);
    EXPECT_EQ(host.gifts[1][0], 5);
    EXPECT_EQ(host.gifts[1][4], 0);
    host.hasRoom = false;
    feed.AddHornRecord(record.data(), record.size(), 3, 0, 0, 0);
    EXPECT_EQ(host.gifts.size(), 2u);
}

TEST(HornBarFeed, ChatAndBroadcastRecords)
{
    FakeHornBarHost host;
    RecordingPane pane;
    CHornBarFeed feed(host, HornBarLook::Classic);
    feed.SetPane(&pane);

    // Kind 4: a plain #ff6464 line without head.
    std::vector<BYTE> plain(592, 0);
    const LONG four = 4;
    std::memcpy(plain.data() + 4, &four, 4);
    std::memcpy(plain.data() + 80, u"提示<i>", 12);
    feed.AddChatRecord(plain.data(), plain.size(), false);
    ASSERT_EQ(pane.lines.size(), 1u);
    EXPECT_EQ(U8(pane.lines[0]), U8(u"<div class=\"text\"><span style=\" font-family:宋体; font-size:12px; "
                                    u"color:#FF6464;\">提示 i </span></div>"));

    // A system line in a big horn is drawn as a small one: no sound.
    const auto system = ChatMsg(5, HornRecord(7, u"s:\r\n公告"));
    feed.AddChatRecord(system.data(), system.size(), false);
    ASSERT_EQ(pane.lines.size(), 2u);
    EXPECT_TRUE(Has(pane.lines[1], "text01_cen"));
    EXPECT_TRUE(host.sounds.empty());

    // A manager line in a chat record always rings, and never without games.
    const auto manager = ChatMsg(3, HornRecord(4, u"m:\r\n管理"));
    feed.AddChatRecord(manager.data(), manager.size(), false);
    EXPECT_EQ(host.sounds.size(), 1u);
    host.noGame = true;
    feed.AddChatRecord(manager.data(), manager.size(), false);
    EXPECT_EQ(pane.lines.size(), 3u);

    // Lucky and stage-info sub-kinds of chat records show nothing.
    const auto lucky = ChatMsg(5, HornRecord(6, u"x"));
    feed.AddChatRecord(lucky.data(), lucky.size(), true);
    EXPECT_EQ(pane.lines.size(), 3u);
}

TEST(HornBarFeed, ShortAndNullRecordsAreSafe)
{
    FakeHornBarHost host;
    RecordingPane pane;
    CHornBarFeed feed(host, HornBarLook::Classic);
    feed.SetPane(&pane);
    feed.AddHornRecord(nullptr, 0, 3, 0, 0, 0);
    feed.AddChatRecord(nullptr, 0, false);
    feed.OnSiegeResult(nullptr, 0, 0);
    const BYTE two[2] = {2, 0};
    feed.AddHornRecord(two, sizeof two, 3, 0, 0, 0); // a stage line with nothing in it
    ASSERT_EQ(pane.lines.size(), 1u);
    // A record whose length field claims more than it has reads no prop.
    auto record = HornRecord(2, u"x", 2067);
    feed.AddHornRecord(record.data(), record.size() - 1, 3, 100, 0, 0);
    EXPECT_FALSE(Has(pane.lines[1], "2067"));
}

} // namespace
