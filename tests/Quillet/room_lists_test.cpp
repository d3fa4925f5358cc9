/*
 * Feeds hand-built byte strings straight to the two list readers, with no session or sink in
 * between. User updates are entries of tagged sub-items with 16-bit lengths; the walker calls back
 * once per entry, and a helper gathers those calls for comparison. Value lists are sub-records
 * with 32-bit lengths behind a total, read into one value and an array. The malformed cases fix
 * how much is kept when a length is wrong.
 */
#include "codec/room_lists.h"
#include "room_wire.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using fake::Le16;
using fake::Le32;

// The length counts the value alone, without the four bytes of tag and length; in an entry it
// likewise counts only the sub-items.
std::string SubItem(uint16_t tag, const std::string& value) { return Le16(tag) + Le16(static_cast<uint16_t>(value.size())) + value; }
std::string Entry(const std::string& subItems) { return Le16(0) + Le16(static_cast<uint16_t>(subItems.size())) + subItems; }
// The low half goes first. For -25 the high half is -1, which carries the sign.
std::string Int64(int64_t v) { return Le32(static_cast<int32_t>(v)) + Le32(static_cast<int32_t>(v >> 32)); }

struct Update {
    LONG userId;
    DWORD roleWord;
    LONG value1;
    LONG value2;
    LONG kind;
};

std::vector<Update> Walk(const std::string& data)
{
    std::vector<Update> out;
    // The fields are copied out during the callback, so nothing here depends on the record after
    // the call returns.
    WalkUserUpdates(reinterpret_cast<const BYTE*>(data.data()), data.size(), [&](const RoomUserRecord& r, LONG kind) {
        out.push_back({r.userId, r.roleWord, r.value1, r.value2, kind});
    });
    return out;
}

// The length covers the whole sub-record, 12 for these three numbers. It is passed in so that a
// test can announce more than it writes.
std::string Sub(int32_t length, int32_t tag, int32_t value) { return Le32(length) + Le32(tag) + Le32(value); }

} // namespace

TEST(RoomLists, UserUpdateEntriesFillARecordEach)
{
    // -25 divided by 10 is cut towards zero, to -2. Tag 99 is unknown and is stepped over by its
    // length.
    std::string first = Entry(SubItem(5, Le32(42)) + SubItem(8, Le32(3)) + SubItem(3, Int64(-25)) + SubItem(99, "xyz"));
    std::string second = Entry(SubItem(5, Le32(43)) + SubItem(8, Le32(1)) + SubItem(7, Le32(9)));
    std::vector<Update> got = Walk(Le16(7) + first + second); // a leading filler is skipped
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].userId, 42);
    EXPECT_EQ(got[0].roleWord, 3u << 24) << "host level into the role word's top byte";
    EXPECT_EQ(got[0].value1, -2) << "the int64 divided by 10, signed";
    EXPECT_EQ(got[0].kind, 1);
    EXPECT_EQ(got[1].value2, 9);
    EXPECT_EQ(got[1].kind, 2) << "the last of tags 8 and 7 decides";
}

TEST(RoomLists, AUserUpdateListStopsWhereItsLengthsGoWrong)
{
    std::string good = Entry(SubItem(5, Le32(42)));
    // 0xFFF0 is -16 as a signed length and stops the walk before the good entry. A bad sub-item
    // ends only its own entry, which is still reported with the id read before it.
    struct Case {
        const char* what;
        std::string data;
        size_t entries;
    } cases[] = {
        {"an entry running past the end", good + Le16(0) + Le16(200) + "abc", 1},
        {"a negative entry length", Le16(0) + Le16(0xFFF0) + good, 0},
        {"an entry cut inside its length", good + Le16(0) + "\x01", 1},
        {"a sub-item running past its entry keeps what came before",
         Entry(SubItem(5, Le32(42)) + Le16(8) + Le16(50) + "x"), 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Walk(c.data).size(), c.entries) << c.what;
}

TEST(RoomLists, AnEmptyUserUpdateEntryGivesAZeroedRecordAndTheWalkGoesOn)
{
    std::vector<Update> got = Walk(Le16(0) + Le16(0) + Entry(SubItem(5, Le32(42)) + SubItem(7, Le32(9))));
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].userId, 0);
    EXPECT_EQ(got[0].roleWord, 0u);
    EXPECT_EQ(got[0].value1, 0);
    EXPECT_EQ(got[0].value2, 0);
    // The kind stays 0 when neither tag 8 nor tag 7 occurs.
    EXPECT_EQ(got[0].kind, 0);
    EXPECT_EQ(got[1].userId, 42);
    EXPECT_EQ(got[1].kind, 2);
}

TEST(RoomLists, ValueListReadsItsSubRecords)
{
    std::string body = Sub(12, 0, 100) + Sub(12, 1, 7) + Sub(12, 9, 55) + Le32(8) + Le32(4) + Le32(3) + Sub(16, 6, 66) +
                       Le32(0);
    std::string data = Le32(static_cast<int32_t>(4 + body.size() + 4)) + body + Le32(0);
    LONG value = -1;
    RoomValueList list;
    ASSERT_TRUE(ReadValueList(reinterpret_cast<const BYTE*>(data.data()), data.size(), value, list));
    EXPECT_EQ(value, 7);
    // The count comes from the data length, (72 - 40) / 12 = 2, and not from the four entries
    // stored.
    EXPECT_EQ(list.count, (static_cast<LONG>(data.size()) - 40) / 12);
    std::vector<LONG> entries(list.entries, list.entries + 4);
    EXPECT_EQ(entries, (std::vector<LONG>{100, 9, 55, 66})) << "other tags append the tag, then the value";
}

TEST(RoomLists, ValueListEdgeCases)
{
    // Neither variable is set here, so the zeros expected below must come from the reader.
    LONG value;
    RoomValueList list;
    std::string mismatch = Le32(99) + Sub(12, 0, 5);
    ASSERT_TRUE(ReadValueList(reinterpret_cast<const BYTE*>(mismatch.data()), mismatch.size(), value, list));
    EXPECT_EQ(value, 0);
    EXPECT_EQ(list.count, 0);
    EXPECT_EQ(list.entries[0], 0) << "a total that is not the length gives an empty list";

    EXPECT_FALSE(ReadValueList(reinterpret_cast<const BYTE*>("abc"), 3, value, list)) << "no total, no list";

    std::string overrun = Le32(16) + Le32(400) + Le32(0) + Le32(1);
    ASSERT_TRUE(ReadValueList(reinterpret_cast<const BYTE*>(overrun.data()), overrun.size(), value, list));
    EXPECT_EQ(list.entries[0], 0) << "a sub-record past the end is not read";

    std::string many;
    // Entry k holds k + 1, so 255 at index 254 shows that the first 255 values were kept in order.
    for (int i = 0; i < 300; ++i)
        many += Sub(12, 0, i + 1);
    many = Le32(static_cast<int32_t>(4 + many.size())) + many;
    ASSERT_TRUE(ReadValueList(reinterpret_cast<const BYTE*>(many.data()), many.size(), value, list));
    EXPECT_EQ(list.entries[254], 255) << "the list holds 255 entries and no more";
}
