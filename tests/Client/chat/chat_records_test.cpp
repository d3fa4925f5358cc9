/*
 * Pins the byte layout of the two chat records: the one handed over for sending and the
 * longer-headed one received from the queue. Both share a block of kind, length, text format and
 * payload, and the length counts that block's 100 header bytes plus the payload. Records are
 * filled by the Set functions or from raw bytes and read back by the Get functions, with limits
 * tried from both sides. The last test joins the two by making a queued record from a sent one.
 */
#include "chat_records.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

std::vector<BYTE> Bytes(const void* data, size_t size)
{
    const BYTE* p = static_cast<const BYTE*>(data);
    return std::vector<BYTE>(p, p + size);
}

// The length is given apart from the text so that a case can make them disagree. The copy is
// bounded by the payload, which does not depend on that length.
void PutText(QueuedChatRecord& record, WORD length, std::u16string units)
{
    record.length = length;
    std::memcpy(record.payload, units.data(), std::min(units.size() * 2, sizeof(record.payload)));
}

} // namespace

TEST(ChatSendRecord, TextRecordBytes)
{
    TextFormat format = {};
    format.color = 0x00332211;
    format.font.lfHeight = 14;
    ChatSendRecord record;
    SetChatText(record, 257, &format, u"a说");
    std::vector<BYTE> head = Bytes(&record, 8);
    // Little-endian fields: kind 257 is 01 01, length 104 (0x68) is 100 plus two units of two
    // bytes, and the colour follows from its lowest byte.
    EXPECT_EQ(head, (std::vector<BYTE>{0x01, 0x01, 0x68, 0x00, 0x11, 0x22, 0x33, 0x00}));
    EXPECT_EQ(Bytes(reinterpret_cast<BYTE*>(&record) + 8, 4), (std::vector<BYTE>{14, 0, 0, 0}));
    // 说 is U+8BF4, stored as F4 8B. The zero unit after it is written but not counted in the
    // length.
    EXPECT_EQ(Bytes(record.payload, 6), (std::vector<BYTE>{'a', 0, 0xF4, 0x8B, 0, 0}));
}

TEST(ChatSendRecord, TextCutAtBuffer)
{
    struct Case {
        const char* name;
        std::u16string text;
        WORD length;
    };
    // 461 letters and a pair make 463 units, one more than fits, so the limit falls inside the
    // pair.
    std::u16string surrogateAtEnd(461, u'x');
    surrogateAtEnd += u"\U0001F600";
    // The payload holds 462 units: 100 + 2 * 462 = 1024. For the split pair only 461 units are
    // kept, which gives 1022.
    const Case cases[] = {
        {"fits", std::u16string(462, u'x'), 1024},
        {"too long", std::u16string(600, u'x'), 1024},
        {"pair split by the cut", surrogateAtEnd + u"y", 1022},
        {"empty", u"", 100},
    };
    for (const Case& c : cases) {
        ChatSendRecord record;
        SetChatText(record, 256, nullptr, CString(c.text));
        EXPECT_EQ(record.length, c.length) << c.name;
        // A null format leaves the format zeroed, not filled with leftovers of the uninitialised
        // record.
        EXPECT_EQ(record.format.color, 0u) << c.name;
    }
}

TEST(ChatSendRecord, BinaryPayload)
{
    UserCommandBody body = {7, 2, -1};
    ChatSendRecord record;
    SetChatPayload(record, 268, nullptr, &body, sizeof(body));
    EXPECT_EQ(record.length, 112);
    EXPECT_EQ(Bytes(record.payload, 12), (std::vector<BYTE>{7, 0, 0, 0, 2, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}));
}

TEST(QueuedChatRecord, LayoutOfAReceivedLine)
{
    // The shared block starts at offset 28, so the payload is at 28 + 100 = 128 and its 412 bytes
    // end at 540.
    std::vector<BYTE> bytes(540, 0);
    bytes[4] = 0x39; bytes[5] = 0x30;        // addressee 12345
    bytes[12] = 0xE8; bytes[13] = 0x03;      // sender 1000
    bytes[28] = 0x00; bytes[29] = 0x01;      // kind 256
    bytes[30] = 104;                         // two units
    bytes[32] = 0xFF;                        // red
    bytes[36] = 16;                          // height
    bytes[128] = 'h'; bytes[130] = 'i';
    QueuedChatRecord record;
    std::memcpy(&record, bytes.data(), sizeof(record));
    EXPECT_EQ(record.targetId, 12345);
    EXPECT_EQ(record.senderId, 1000);
    EXPECT_EQ(record.kind, 256);
    EXPECT_EQ(record.format.color, 0xFFu);
    EXPECT_EQ(record.format.font.lfHeight, 16);
    EXPECT_EQ(GetChatText(record), u"hi");
}

TEST(QueuedChatRecord, TextEndsAtZeroOrLength)
{
    struct Case {
        const char* name;
        WORD length;
        std::u16string units;
        std::u16string expected;
    };
    // Units are (length - 100) / 2, so 106 gives 3. A length below 100 must count as no text,
    // since the subtraction would go below zero, and 0xFFFF is held to the 206 units the payload
    // has.
    const Case cases[] = {
        {"length ends it", 106, u"abcdef", u"abc"},
        {"zero ends it", 112, std::u16string(u"ab\0cd", 5), u"ab"},
        {"no payload", 100, u"abc", u""},
        {"length below the header", 20, u"abc", u""},
        {"length past the record", 0xFFFF, std::u16string(206, u'z'), std::u16string(206, u'z')},
    };
    for (const Case& c : cases) {
        QueuedChatRecord record = {};
        PutText(record, c.length, c.units);
        EXPECT_EQ(GetChatText(record).str(), c.expected) << c.name;
    }
}

TEST(QueuedChatRecord, UserCommandBodyNeedsTwelveBytes)
{
    QueuedChatRecord record = {};
    UserCommandBody body = {};
    // One byte short: 100 + 12 = 112 is the smallest length accepted.
    record.length = 111;
    EXPECT_FALSE(GetUserCommandBody(record, body));
    record.length = 112;
    record.payload[0] = 5;
    record.payload[4] = 1;
    record.payload[8] = 9;
    ASSERT_TRUE(GetUserCommandBody(record, body));
    EXPECT_EQ(body.userId, 5);
    EXPECT_EQ(body.operation, 1);
    EXPECT_EQ(body.value, 9);
}

TEST(QueuedChatRecord, EchoKeepsAddresseeAndSender)
{
    ChatSendRecord sent;
    SetChatText(sent, 256, nullptr, u"hello");
    // The order is addressee, then sender; both are plain numbers, so swapping them would compile.
    QueuedChatRecord echo = MakeQueuedChatRecord(sent, 42, 7);
    EXPECT_EQ(echo.targetId, 42);
    EXPECT_EQ(echo.senderId, 7);
    EXPECT_EQ(echo.kind, 256);
    EXPECT_EQ(GetChatText(echo), u"hello");
}
