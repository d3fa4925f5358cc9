// Room items and room notifications into sink calls: record counts,
// minimum sizes, converted texts, and where a walk has to stop.
#include "session_fixture.h"

#include <vector>

namespace {

using fake::Le16;
using fake::Le32;
using fake::NotifyFrame;
using fake::RoomItemBytes;
using fake::WriteRoomFrame;

// This id makes no sink call of its own, so a test may take an empty call list to mean that the
// item was ignored.
std::string InFrame(const std::string& items) { return WriteRoomFrame(0x1FFF, items); }

// A record of `size` bytes with UTF-8 texts at the offsets given.
std::string Record(size_t size, std::initializer_list<std::pair<size_t, std::string>> texts)
{
    // The zero fill ends each text, unless the text fills its field to the last byte. A text must
    // end inside the record, or the string grows past `size`.
    std::string r(size, '\0');
    for (const auto& [offset, text] : texts)
        r.replace(offset, text.size(), text);
    return r;
}

} // namespace

// An item of these types is an array of records, and the number of calls is its length divided by
// the record size, rounded down. For type 3, 171 bytes give no call, 172 and 343 give one, and 344
// give two.
TEST_F(SessionTest, FixedSizeRecordItemsGiveOneCallPerWholeRecord)
{
    Entered();
    struct Row {
        int16_t type;
        size_t recordSize;
        const char* slot;
    } rows[] = {
        {3, 172, "OnUserEnter"},     {4, 140, "OnUserKicked"},   {5, 540, "OnChatMessage"},
        {6, 180, "OnRoomInfo"},      {8, 368, "OnRoomRecord368"}, {9, 140, "OnUserMuted"},
        {10, 80, "OnRoomItem10"},    {11, 16, "OnRoomItem11"},   {12, 336, "OnRoomItem12"},
        {13, 16, "OnRoomItem13"},    {15, 28, "OnUserUpdate"},   {16, 148, "OnUserUnmuted"},
        {25, 76, "OnCarInfo"},       {2, 4, "OnUserLeave"},
    };
    for (const Row& r : rows) {
        // The second count shows that a cut record at the end does not cost the whole one before
        // it.
        for (size_t count : {1u, 2u}) {
            sink.Clear();
            // One byte short of `count` records: only the whole ones count.
            Receive(InFrame(RoomItemBytes(r.type, std::string(count * r.recordSize - 1, '\x01'))));
            EXPECT_EQ(sink.CallsOf(r.slot).size(), count - 1) << r.slot << " with " << count << " records less a byte";
            sink.Clear();
            Receive(InFrame(RoomItemBytes(r.type, std::string(count * r.recordSize, '\x01'))));
            EXPECT_EQ(sink.CallsOf(r.slot).size(), count) << r.slot << " with " << count << " records";
        }
    }
}

// These items are handed over as one block. Below the minimum nothing is called; above it the
// whole length arrives, also when it is no multiple of the minimum.
TEST_F(SessionTest, DataItemsNeedTheirMinimumAndCarryTheirLength)
{
    Entered();
    struct Row {
        int16_t type;
        size_t minimum;
        const char* slot;
    } rows[] = {
        {14, 16, "OnRoomState"},    {17, 540, "OnRoomItem17"},     {18, 12, "OnRoomItem18"},
        {19, 12, "OnRoomItem19"},   {20, 12, "OnRoomItem20"},      {21, 20, "OnTempManagerList"},
        {23, 140, "OnRoomHeader"},  {28, 20, "OnRoomItem28"},      {30, 20, "OnRoomItem30"},
        {22, 4, "OnRoomItem22"},    {29, 4, "OnRoomItem29"},       {31, 4, "OnRoomItem31"},
    };
    for (const Row& r : rows) {
        sink.Clear();
        Receive(InFrame(RoomItemBytes(r.type, std::string(r.minimum - 1, '\x02'))));
        EXPECT_TRUE(sink.Calls().empty()) << r.slot << " below its minimum";
        sink.Clear();
        // The data is three bytes longer than the minimum, 15 bytes for a minimum of 12, so a
        // handler that passed on only the minimum would fail the comparison. The known int32 at
        // the front serves the types that report just that number.
        std::string data = Le32(0x01020304) + std::string(r.minimum + 3 - 4, '\x02');
        Receive(InFrame(RoomItemBytes(r.type, data)));
        ASSERT_EQ(sink.CallsOf(r.slot).size(), 1u) << r.slot;
        SinkCall c = sink.CallsOf(r.slot)[0];
        if (r.minimum == 4)
            EXPECT_EQ(c.values, (std::vector<LONG>{0x01020304})) << r.slot << ": the int32 at the data";
        else
            EXPECT_EQ(c.bytes, data) << r.slot << ": the data and its length";
    }
    // Here 600 bytes exceed the largest minimum in the table, 540, so the silence comes from the
    // type and not from the size.
    for (int16_t type : {24, 32, 33, 35, 38, -1}) {
        sink.Clear();
        Receive(InFrame(RoomItemBytes(type, std::string(600, '\x02'))));
        EXPECT_TRUE(sink.Calls().empty()) << "type " << type;
    }
}

// Names come in as UTF-8 and leave as UTF-16 at the same offset. ASCII doubles in size on the way,
// so 64 bytes of it cannot fit a 32-unit field and are cut to 31 units and a NUL. The 15 Chinese
// characters shrink from 45 bytes to 30 and arrive whole.
TEST_F(SessionTest, RecordTextsArriveAsUtf16CutToTheirFields)
{
    Entered();
    std::string longName(64, 'n'); // fills the field, no NUL
    struct Row {
        int16_t type;
        std::string record;
        const char* slot;
        size_t nameOffset;
        // The width of the field in the record handed over, in UTF-16 units and with the NUL
        // counted.
        size_t nameUnits;
        std::u16string name;
    } rows[] = {
        {3, Record(172, {{12, longName}, {76, "头像.png"}}), "OnUserEnter", 12, 32, std::u16string(31, u'n')},
        {3, Record(172, {{12, "一二三四五六七八九十百千万亿兆"}}), "OnUserEnter", 12, 32, u"一二三四五六七八九十百千万亿兆"},
        {6, Record(180, {{12, "房间名"}}), "OnRoomInfo", 12, 32, u"房间名"},
        {8, Record(368, {{24, "名字"}, {88, "文本"}}), "OnRoomRecord368", 24, 32, u"名字"},
        {10, Record(80, {{8, "十"}}), "OnRoomItem10", 8, 32, u"十"},
        {12, Record(336, {{16, "十二"}}), "OnRoomItem12", 16, 32, u"十二"},
        {25, Record(76, {{8, std::string(40, 'c')}}), "OnCarInfo", 8, 16, std::u16string(15, u'c')},
    };
    for (const Row& r : rows) {
        sink.Clear();
        Receive(InFrame(RoomItemBytes(r.type, r.record)));
        ASSERT_EQ(sink.CallsOf(r.slot).size(), 1u) << r.slot;
        std::string bytes = sink.CallsOf(r.slot)[0].bytes;
        std::u16string name(r.nameUnits, u'\0');
        // The name is taken from the raw bytes by offset, so one loop serves all the record types
        // and also pins where the field lies.
        std::memcpy(name.data(), bytes.data() + r.nameOffset, r.nameUnits * 2);
        EXPECT_EQ(name.substr(0, name.find(u'\0')), r.name) << r.slot;
        // The last unit has to be NUL even for a name that was cut, because a reader of the field
        // relies on finding an end inside it.
        EXPECT_EQ(name.back(), u'\0') << r.slot << ": the NUL fits the field";
    }
    // The second text starts at 76, right behind the 64-byte name field, and is converted
    // separately from the name.
    sink.Clear();
    Receive(InFrame(RoomItemBytes(3, Record(172, {{12, "a"}, {76, "头像.png"}}))));
    EXPECT_EQ(Text(sink.CallsOf("OnUserEnter")[0].As<RoomUserRecord>().secondText), u"头像.png");
}

TEST_F(SessionTest, TextItemsAreCopiedIntoWholeRecordsByKind)
{
    Entered();
    // The padding behind a 48-byte name keeps the body at offset 80 for both name widths: 16 + 48
    // + 16 or 16 + 64.
    auto text = [](int32_t kind, size_t nameWidth, const std::string& name, const std::string& body) {
        return Le32(0) + Le32(kind) + std::string(8, '\0') + fake::TextField(name, nameWidth) +
               std::string(64 - nameWidth, '\0') + body;
    };
    // In item 7 the kind chooses the call. Item 26 goes to the horn call even with kind 0, and
    // item 27 accepts kind 13 but not 15. Four bytes of data end before the kind at offset 4, so
    // they are skipped.
    struct Row {
        const char* what;
        int16_t type;
        std::string data;
        const char* slot; // null: skipped
    } rows[] = {
        {"kind 4", 7, text(4, 64, "广播", "大家好"), "OnBroadcast"},
        {"kind 15", 7, text(15, 64, "房间", "公告"), "OnRoomText"},
        {"kind 3", 7, text(3, 48, "喇叭", "你好"), "OnHornMessage"},
        {"kind 5", 7, text(5, 48, "喇叭", "你好"), "OnHornMessage"},
        {"kind 6", 7, text(6, 64, "x", "y"), nullptr},
        {"shorter than its kind", 7, Le32(0), nullptr},
        {"item 26", 26, text(0, 48, "喇叭", "你好"), "OnHornMessage"},
        {"item 27 kind 13", 27, text(13, 64, "名", "raw"), "OnRoomText"},
        {"item 27 kind 15", 27, text(15, 64, "名", "raw"), nullptr},
    };
    for (const Row& r : rows) {
        sink.Clear();
        Receive(InFrame(RoomItemBytes(r.type, r.data)));
        if (!r.slot) {
            EXPECT_TRUE(sink.Calls().empty()) << r.what;
            continue;
        }
        ASSERT_EQ(sink.CallsOf(r.slot).size(), 1u) << r.what;
        // The single value is the live flag, which is 1 here because the session has not been
        // re-entered.
        EXPECT_EQ(sink.CallsOf(r.slot)[0].values, (std::vector<LONG>{1})) << r.what;
    }

    sink.Clear();
    // For a broadcast both texts are widened. The item is only 89 bytes long, 80 up to the body
    // and 9 of UTF-8, yet the sink gets a full record.
    Receive(InFrame(RoomItemBytes(7, text(4, 64, "广播", "大家好"))));
    const auto& b = sink.CallsOf("OnBroadcast")[0].As<RoomBroadcastRecord>();
    EXPECT_EQ(Text(b.name), u"广播");
    EXPECT_EQ(Text(b.text), u"大家好");
    EXPECT_EQ(sink.CallsOf("OnBroadcast")[0].bytes.size(), 1104u) << "a short item fills a whole record";

    // Room data a client sent, and the server's horns (item 26): the record
    // or narrow text is handed on as it came, only the sender's name is
    // widened.
    const std::string hornRecord = std::string("\x01\x00\x68\x00\xFF\x00\x00\x00", 8) + std::string(92, '\0') +
                                   std::string("\x7E\x55\xAD\x53", 4);
    // Like the horn record above, this holds bytes that are not valid UTF-8, so a conversion of
    // the body would change them and fail the comparison below.
    const std::string gameJson = "{\"GAMEURL\" : \"http://g/\xD3\xCE\xCF\xB7\"}";
    struct Data {
        int16_t type;
        int32_t kind;
        size_t nameWidth;
        const char* slot;
        std::string body;
    } data[] = {{7, 3, 48, "OnHornMessage", hornRecord},
                {7, 5, 48, "OnHornMessage", hornRecord},
                {7, 15, 64, "OnRoomText", gameJson},
                {26, 0, 48, "OnHornMessage", hornRecord}};
    for (const Data& d : data) {
        sink.Clear();
        Receive(InFrame(RoomItemBytes(d.type, text(d.kind, d.nameWidth, "送出者", d.body))));
        ASSERT_EQ(sink.CallsOf(d.slot).size(), 1u) << d.type << "/" << d.kind;
        const std::string bytes = sink.CallsOf(d.slot)[0].bytes;
        // A 48-byte name field holds 24 units and a 64-byte one holds 32. Reading more than the
        // field would take in the bytes behind it.
        std::u16string name(d.nameWidth / 2, u'\0');
        std::memcpy(name.data(), bytes.data() + 16, d.nameWidth);
        EXPECT_EQ(name.substr(0, name.find(u'\0')), u"送出者") << d.type << "/" << d.kind;
        // The body has to arrive byte for byte at offset 80, and whatever follows it in the record
        // has to be zero, so nothing left from an earlier item shows through.
        EXPECT_EQ(bytes.substr(80, d.body.size()), d.body) << d.type << "/" << d.kind;
        EXPECT_EQ(bytes.find_first_not_of('\0', 80 + d.body.size()), std::string::npos) << d.type << "/" << d.kind;
    }

    sink.Clear();
    Receive(InFrame(RoomItemBytes(27, text(13, 64, "名", "raw"))));
    const auto& t = sink.CallsOf("OnRoomText")[0].As<RoomTextRecord>();
    EXPECT_EQ(Text(t.name), u"名");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(t.text), 3), "raw") << "item 27 converts its name only";
}

TEST_F(SessionTest, TheWalkStepsOverAnEmptyItemAndStopsAtOneRunningPastTheFrame)
{
    Entered();
    std::string leave5 = RoomItemBytes(2, Le32(5)), leave6 = RoomItemBytes(2, Le32(6));
    // An item head is a 16-bit type and a 16-bit length. Length 0 makes no call but still moves
    // the walk on by the head. A length of 100 with only 4 bytes left ends the walk without
    // reporting the 6, and so does a head of which one byte is left; the items before it stay
    // delivered.
    struct Case {
        const char* what;
        std::string items;
        size_t leaves;
    } cases[] = {
        {"two items", leave5 + leave6, 2},
        {"an empty item is stepped over", leave5 + RoomItemBytes(2, "") + leave6, 2},
        {"an empty item of an unknown type", RoomItemBytes(99, "") + leave6, 1},
        {"an item longer than the rest of the frame", leave5 + Le16(2) + Le16(100) + Le32(6), 1},
        {"a cut item head", leave5 + "\x02", 1},
    };
    for (const Case& c : cases) {
        sink.Clear();
        Receive(InFrame(c.items));
        EXPECT_EQ(sink.CallsOf("OnUserLeave").size(), c.leaves) << c.what;
    }
}

// A login reply whose empty leave list comes first: the user list behind it
// still arrives, between the list's start and end.
TEST_F(SessionTest, AnEmptyItemBeforeTheUserListKeepsTheUserList)
{
    Enter();
    Connected();
    // The body is the sink's own record type with only the id set. It counts as one user because
    // it holds one whole record of the wire size.
    RoomUserRecord user{};
    user.userId = 2002;
    std::string record(reinterpret_cast<const char*>(&user), sizeof user);
    Receive(fake::WriteRoomFrame(0x200B, RoomItemBytes(2, "") + RoomItemBytes(3, record)));
    std::vector<std::string> enters;
    // A null record is a list mark, and its second value says which: 1 opens the list and 2 closes
    // it. Joining marks and users in one sequence lets a single comparison check their order.
    for (const SinkCall& c : sink.CallsOf("OnUserEnter"))
        enters.push_back(c.null ? "list " + std::to_string(c.values.at(1)) : "user");
    EXPECT_EQ(enters, (std::vector<std::string>{"list 1", "user", "list 2"}));
    EXPECT_TRUE(sink.CallsOf("OnUserLeave").empty());
}

TEST_F(SessionTest, ListItemsAndTheTextItem)
{
    Entered();
    // One update entry: a zero word, the length 8, then a sub-item with tag 5, length 4 and the
    // value 42, which becomes the user id.
    std::string update = Le16(0) + Le16(8) + Le16(5) + Le16(4) + Le32(42);
    // The first number is the length of the whole list, its own 4 bytes included: 4 + 12 = 16. The
    // sub-record has length 12, tag 0 and the value 9, which becomes the first entry.
    std::string values = Le32(16) + Le32(12) + Le32(0) + Le32(9);
    Receive(InFrame(RoomItemBytes(34, update) + RoomItemBytes(36, values) + RoomItemBytes(37, "hello")));
    ASSERT_EQ(sink.CallsOf("OnUserRecordEx").size(), 1u);
    EXPECT_EQ(sink.CallsOf("OnUserRecordEx")[0].As<RoomUserRecord>().userId, 42);
    ASSERT_EQ(sink.CallsOf("OnRoomList47").size(), 1u);
    EXPECT_EQ(sink.CallsOf("OnRoomList47")[0].As<RoomValueList>().entries[0], 9);
    ASSERT_EQ(sink.CallsOf("OnRoomItem37").size(), 1u);
    EXPECT_EQ(sink.CallsOf("OnRoomItem37")[0].bytes, "hello");
    EXPECT_EQ(sink.CallsOf("OnRoomItem37")[0].values, (std::vector<LONG>{5}));

    sink.Clear();
    // The list claims 99 bytes but has 16. The sink is still called, with the value 0 and an empty
    // list, so a bad total does not look like a missing item.
    Receive(InFrame(RoomItemBytes(36, Le32(99) + Le32(12) + Le32(0) + Le32(9))));
    ASSERT_EQ(sink.CallsOf("OnRoomList47").size(), 1u);
    EXPECT_EQ(sink.CallsOf("OnRoomList47")[0].values, (std::vector<LONG>{0}));
    EXPECT_EQ(sink.CallsOf("OnRoomList47")[0].As<RoomValueList>().entries[0], 0) << "a total that is not the length";
}

TEST_F(SessionTest, NotificationsBySubCommand)
{
    Entered();
    struct Row {
        int32_t sub;
        const char* slot;
        // Most sub-commands are dropped when no data follows; 24 and 25 are reported all the same.
        bool emptyCalls; // called also without data
    } rows[] = {
        {1, "OnGiftNotify", false},       {5, "OnRoomNotify5", false},      {6, "OnManagerResult", false},
        {7, "OnPointsResult", false},     {8, "OnRoomNotify8", false},      {9, "OnHornNotify", false},
        {11, "OnTreasureBox", false},     {12, "OnBlacklistResult", false}, {13, "OnPropVersion", false},
        {17, "OnPropCatalogue", false},   {19, "OnRoomText19", false},      {23, "OnPaperCraneResult", false},
        {29, "OnRoomJson29", false},      {30, "OnSetStageResult", false},  {31, "OnGrabStar31", false},
        {24, "OnGrabStar24", true},       {25, "OnGrabStar25", true},
    };
    for (const Row& r : rows) {
        sink.Clear();
        Receive(NotifyFrame(r.sub, "data"));
        ASSERT_EQ(sink.CallsOf(r.slot).size(), 1u) << r.slot;
        EXPECT_EQ(sink.CallsOf(r.slot)[0].bytes, "data") << r.slot;
        EXPECT_EQ(sink.CallsOf(r.slot)[0].values, (std::vector<LONG>{4})) << r.slot;
        sink.Clear();
        Receive(NotifyFrame(r.sub, ""));
        EXPECT_EQ(sink.CallsOf(r.slot).size(), r.emptyCalls ? 1u : 0u) << r.slot << " without data";
    }
    // These make no call even with 200 bytes of data, so the number alone rules them out.
    for (int32_t sub : {10, 14, 15, 16, 18, 22, 26, 27, 28, 0, 32}) {
        sink.Clear();
        Receive(NotifyFrame(sub, std::string(200, 'x')));
        EXPECT_TRUE(sink.Calls().empty()) << "sub-command " << sub;
    }
}

TEST_F(SessionTest, NotificationDataIsBoundedByTheFrame)
{
    Entered();
    std::string frame = NotifyFrame(1, "abcdef");
    // Offset 46 holds the announced data length. The handler must take the smaller of that and
    // what is left, so 1000 announced over 6 present gives 6 bytes.
    fake::Put16(frame, 46, 1000); // announces more than the frame holds
    Receive(frame);
    ASSERT_EQ(sink.CallsOf("OnGiftNotify").size(), 1u);
    EXPECT_EQ(sink.CallsOf("OnGiftNotify")[0].bytes, "abcdef");
}

TEST_F(SessionTest, TheBalanceNotification)
{
    Entered();
    // The count is at offset 2 and the numbers at 8, 14, 16, 20 and 24. The sink gets them in
    // another order, with 83 last, and 0xFFFE is read as a signed 16-bit number, -2.
    std::string data = Le16(0) + Le16(1) + Le32(0) + Le32(81) + Le16(0) + Le16(0xFFFE) + Le32(82) + Le32(83) + Le32(84);
    Receive(NotifyFrame(2, data));
    ASSERT_EQ(sink.CallsOf("OnBalance").size(), 1u);
    EXPECT_EQ(sink.CallsOf("OnBalance")[0].values, (std::vector<LONG>{81, 82, 84, -2, 83}));
    sink.Clear();
    // A count of 0 silences the notification although all its numbers are still there.
    fake::Put16(data, 2, 0);
    Receive(NotifyFrame(2, data));
    Receive(NotifyFrame(2, data.substr(0, 27)));
    EXPECT_TRUE(sink.Calls().empty()) << "no count, or too short for its values";
}

TEST_F(SessionTest, TheRecordListNotification)
{
    Entered();
    auto record = [](const std::string& name, size_t size) {
        // The two leading words add up to the record's length, 70 + 10 for 80 bytes. The name sits
        // at offset 12, so a record needs 76 bytes to hold it.
        std::string r = Le16(static_cast<uint16_t>(size - 10)) + Le16(10) + std::string(8, '\0') + fake::TextField(name, 64);
        r.resize(size, '\0');
        return r;
    };
    std::string two = record("甲", 80) + record("乙", 90);
    // The data starts with the length of its own header, 4, and the total length of the records,
    // 80 + 90 = 170. A record of 10 + 10 = 20 bytes is too small for a name and is stepped over.
    // One of length 0 has to end the list, since the walk could not advance past it.
    struct Case {
        const char* what;
        std::string data;
        std::vector<std::u16string> names;
    } cases[] = {
        {"two records", Le16(4) + Le16(170) + two, {u"甲", u"乙"}},
        {"the total stops the list", Le16(4) + Le16(80) + two, {u"甲"}},
        {"a list header longer than the data", Le16(400) + Le16(170) + two, {}},
        {"a record past the end", Le16(4) + Le16(170) + record("甲", 80) + Le16(300) + Le16(0), {u"甲"}},
        {"a record too small for its name is skipped", Le16(4) + Le16(100) + Le16(10) + Le16(10) + std::string(16, 'x') + record("乙", 80), {u"乙"}},
        {"an empty record ends the list", Le16(4) + Le16(170) + Le32(0) + two, {}},
    };
    for (const Case& c : cases) {
        sink.Clear();
        Receive(NotifyFrame(3, c.data));
        std::vector<std::u16string> names;
        for (const SinkCall& call : sink.CallsOf("OnRoomNotify3")) {
            std::u16string name(32, u'\0');
            std::memcpy(name.data(), call.bytes.data() + 12, 64);
            names.push_back(name.substr(0, name.find(u'\0')));
            // The last value passed is the record's own length, so records of different sizes in
            // one list are each handed over whole.
            EXPECT_EQ(call.values.back(), static_cast<LONG>(call.bytes.size())) << c.what;
        }
        EXPECT_EQ(names, c.names) << c.what;
    }
}

TEST_F(SessionTest, TheNotificationWithANameAt20AndTheLists)
{
    Entered();
    // The name takes bytes 20 to 83 and is converted in place. The length stays 88 and the tail
    // stays at 84. Cutting the data to 83 bytes takes the last byte of the name field, and the
    // call is dropped.
    std::string four = std::string(20, '\0') + fake::TextField("名字", 64) + "tail";
    Receive(NotifyFrame(4, four));
    ASSERT_EQ(sink.CallsOf("OnRoomNotify4").size(), 1u);
    std::string got = sink.CallsOf("OnRoomNotify4")[0].bytes;
    ASSERT_EQ(got.size(), four.size());
    EXPECT_EQ(got.substr(20, 6), std::string("\x0d\x54\x57\x5b\0\0", 6)) << "名字 as UTF-16";
    EXPECT_EQ(got.substr(84), "tail");
    sink.Clear();
    Receive(NotifyFrame(4, four.substr(0, 83)));
    EXPECT_TRUE(sink.Calls().empty()) << "too short to hold its name";

    // Sub-commands 20 and 21 carry the same layouts as items 36 and 34. Here the sub-record has
    // tag 1, so its 3 becomes the value passed along with the list and not an entry.
    Receive(NotifyFrame(20, Le32(16) + Le32(12) + Le32(1) + Le32(3)));
    Receive(NotifyFrame(21, Le16(0) + Le16(8) + Le16(5) + Le16(4) + Le32(42)));
    ASSERT_EQ(sink.CallsOf("OnRoomList47").size(), 1u);
    EXPECT_EQ(sink.CallsOf("OnRoomList47")[0].values, (std::vector<LONG>{3}));
    ASSERT_EQ(sink.CallsOf("OnUserRecordEx").size(), 1u);
    EXPECT_EQ(sink.CallsOf("OnUserRecordEx")[0].As<RoomUserRecord>().userId, 42);
}
