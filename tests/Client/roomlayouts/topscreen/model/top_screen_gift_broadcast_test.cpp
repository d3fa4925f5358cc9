/*
 * Builds gift records byte by byte and follows them to the sentence shown on the top screen.
 * TopScreenBroadcastLine reads the record's texts and fills gaps from the lookup,
 * ComposeGiftBroadcastLine turns the result into the sentence, and TopScreenBroadcastRecord packs
 * it into a chat record. The records have a fixed part followed by texts that each carry their own
 * byte count, so the tests can shorten the data or falsify a count.
 */
#include "top_screen_gift_broadcast.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Copied with memcpy because a text of odd length leaves the next count off a four-byte boundary.
// The vector must already reach at + 4.
void PutLong(std::vector<BYTE>& r, size_t at, LONG v) { std::memcpy(r.data() + at, &v, 4); }

// Appends a four-byte count and the UTF-16 units without a terminator; 甲 is written with the count
// 2. A declared value of zero or more replaces the real count, while a negative one selects it, so
// a negative count has to be patched in afterwards.
void AddText(std::vector<BYTE>& r, const std::u16string& text, LONG declared = -1)
{
    const size_t at = r.size();
    r.resize(at + 4 + text.size() * 2);
    PutLong(r, at, declared >= 0 ? declared : static_cast<LONG>(text.size() * 2));
    std::memcpy(r.data() + at + 4, text.data(), text.size() * 2);
}

// A gift record of `count` props 7 from 11 to 22 in room 333, with the given texts.
std::vector<BYTE> Record(const std::vector<std::u16string>& texts, BYTE senderHidden = 0, WORD fromOtherRoom = 0)
{
    // The vector starts zeroed, so fields not set below read as 0.
    std::vector<BYTE> r(kGiftNoticeFixedPart);
    PutLong(r, 4, 11);
    PutLong(r, 8, 22);
    PutLong(r, 12, 7);
    PutLong(r, 24, 5);
    PutLong(r, 40, 333);
    r[56] = senderHidden;
    std::memcpy(r.data() + 58, &fromOtherRoom, 2);
    for (const auto& t : texts)
        AddText(r, t);
    // The WORD at offset 2 counts only the bytes behind the fixed part: 甲 and 乙 give 2 * (4 + 2) =
    // 12.
    const WORD length = static_cast<WORD>(r.size() - kGiftNoticeFixedPart);
    std::memcpy(r.data() + 2, &length, 2);
    return r;
}

// Only user 11 has a name here, so a receiver 22 without a text in the record stays nameless.
TopScreenBroadcastLookup Lookup()
{
    TopScreenBroadcastLookup l;
    l.userName = [](LONG id) { return id == 11 ? CString(u"甲") : CString(); };
    l.isViewer = [](LONG) { return false; };
    l.propName = u"玫瑰";
    l.unit = u"朵";
    return l;
}

CString Line(const std::vector<BYTE>& r, const TopScreenBroadcastLookup& l = Lookup())
{
    return ComposeGiftBroadcastLine(TopScreenBroadcastLine(r.data(), r.size(), l));
}

TEST(TopScreenGiftBroadcast, LinesWithoutTheOtherRoomForm)
{
    EXPECT_EQ(Line(Record({u"甲", u"乙", u"生日快乐"}, 0, 1)),
              CString(u"甲(11) 在333房间送给 乙(22) 5朵玫瑰(生日快乐)!"));
    // A hidden sender loses the id as well as the name, and an empty message leaves out the
    // brackets.
    EXPECT_EQ(Line(Record({u"甲", u"乙", u""}, 1)), CString(u"神秘人 在333房间送给 乙(22) 5朵玫瑰!"));
    TopScreenBroadcastLookup area = Lookup();
    area.area = u"电信一区";
    EXPECT_EQ(Line(Record({u"甲", u"乙"}), area), CString(u"电信一区的 甲(11) 在333房间送给 乙(22) 5朵玫瑰!"));
}

TEST(TopScreenGiftBroadcast, ShortRecordsTakeTheNamesFromTheRoom)
{
    std::vector<BYTE> r = Record({});
    EXPECT_EQ(Line(r), CString(u"甲(11) 在333房间送给 (22) 5朵玫瑰!"));
    // Prop 1020 supplies the receiver name by itself: the record has no text and the lookup does
    // not know 22.
    PutLong(r, 12, 1020);
    const GiftBroadcastLine line = TopScreenBroadcastLine(r.data(), r.size(), Lookup());
    EXPECT_EQ(line.receiverName, CString(u"导播"));
}

TEST(TopScreenGiftBroadcast, TextsStayWithinTheRecordAndTheBytesReceived)
{
    // Declared length says more than arrived: the texts past the end stay empty.
    std::vector<BYTE> r = Record({u"甲", u"乙", u"祝福"});
    // The four bytes removed are exactly 祝福, so its count still stands and promises 4 bytes that
    // are not there.
    r.resize(r.size() - 4);
    GiftBroadcastTexts texts = ReadTopScreenBroadcastTexts(r.data(), r.size());
    EXPECT_EQ(texts.sender, CString(u"甲"));
    EXPECT_EQ(texts.receiver, CString(u"乙"));
    EXPECT_TRUE(texts.message.IsEmpty());

    // A byte count beyond the record, or negative, stops the reading.
    std::vector<BYTE> lying = Record({u"甲"});
    PutLong(lying, kGiftNoticeFixedPart, 1 << 20);
    EXPECT_TRUE(ReadTopScreenBroadcastTexts(lying.data(), lying.size()).sender.IsEmpty());
    PutLong(lying, kGiftNoticeFixedPart, -2);
    EXPECT_TRUE(ReadTopScreenBroadcastTexts(lying.data(), lying.size()).sender.IsEmpty());
    // Ten bytes end inside the fixed part, before any text count.
    EXPECT_TRUE(ReadTopScreenBroadcastTexts(lying.data(), 10).sender.IsEmpty());

    // A 600-byte name is cut at 512 bytes; the next text still follows it.
    const std::u16string longName(300, u'名');
    std::vector<BYTE> cut = Record({longName, u"乙"});
    texts = ReadTopScreenBroadcastTexts(cut.data(), cut.size());
    // 512 bytes are 256 units. The reader must still step over all 600 declared bytes, or it would
    // look for 乙 in the middle of the name.
    EXPECT_EQ(texts.sender.GetLength(), 256);
    EXPECT_EQ(texts.receiver, CString(u"乙"));
}

TEST(TopScreenGiftBroadcast, TheHornRecordHoldsTheLineWithinItsTextArea)
{
    const GiftBroadcastLine line = TopScreenBroadcastLine(Record({u"甲", u"乙"}).data(),
                                                          Record({u"甲", u"乙"}).size(), Lookup());
    ChatMsgRecord record = TopScreenBroadcastRecord(line);
    EXPECT_EQ(record.kind, 3);
    // The text area carries a record of its own: kind at 0, length at 2, colour at 4 and the text
    // from byte 100.
    const BYTE* inner = reinterpret_cast<const BYTE*>(record.text);
    WORD kind, length;
    LONG colour;
    std::memcpy(&kind, inner, 2);
    std::memcpy(&length, inner + 2, 2);
    std::memcpy(&colour, inner + 4, 4);
    const std::u16string expected = u":\r\n甲(11) 在333房间送给 乙(22) 5朵玫瑰!";
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(colour, 255);
    EXPECT_EQ(length, 100 + expected.size() * 2);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(inner + 100), expected.size()), expected);

    // A long line is cut to the 512-byte text area, its length saying so.
    const std::u16string longName(250, u'名');
    const std::vector<BYTE> r = Record({longName, longName});
    record = TopScreenBroadcastRecord(TopScreenBroadcastLine(r.data(), r.size(), Lookup()));
    std::memcpy(&length, reinterpret_cast<const BYTE*>(record.text) + 2, 2);
    // The length includes the 100 bytes before the text, so 412 bytes or 206 units remain for the
    // sentence.
    EXPECT_EQ(length, 512);
}

} // namespace
