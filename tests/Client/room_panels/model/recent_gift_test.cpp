/*
 * Builds gift records byte by byte and checks what ReadRecentGift and MakeGiftTickerNames make of
 * them. A record goes through the reader first, which yields an optional gift with optional names
 * and note; that gift, the viewer's id and a room name lookup then give the ticker texts. An unset
 * text means that the ticker keeps what the previous gift showed, while a set but empty one clears
 * it. Much of the checking concerns lengths, since the stated length, the item lengths and the
 * received size can all disagree.
 */
#include "recent_gift.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace {

// A gift record: the fixed 68 bytes, then the items, with a stated
// variable-part length that may differ from what follows.
struct GiftBytes {
    std::string bytes = std::string(68, '\0');
    // Overwrites four bytes in place and never grows the string, so at + 4 must lie within the
    // bytes already there.
    void Put32(size_t at, int32_t v) { std::memcpy(bytes.data() + at, &v, 4); }
    void Item(const std::u16string& text)
    {
        // The length counts bytes, not characters: "甲" is written as 2 and takes 6 bytes with its
        // prefix.
        const int32_t length = static_cast<int32_t>(text.size() * 2);
        bytes.append(reinterpret_cast<const char*>(&length), 4);
        bytes.append(reinterpret_cast<const char*>(text.data()), text.size() * 2);
    }
    void State(int16_t length) { std::memcpy(bytes.data() + 2, &length, 2); }
    // Call this after the last Item, as it takes the length from the current size. The full Gift()
    // holds items of 6, 6 and 12 bytes, so it states 24.
    void StateAll() { State(static_cast<int16_t>(bytes.size() - 68)); }
    // The pointer is good only until the string grows or is resized.
    const BYTE* data() const { return reinterpret_cast<const BYTE*>(bytes.data()); }
};

GiftBytes Gift(const std::u16string& note = u"生日快乐")
{
    GiftBytes g;
    g.Put32(4, 1001);
    g.Put32(8, 1002);
    g.Put32(12, 55);
    g.Put32(24, 9);
    g.Put32(48, 1700000000);
    g.Item(u"甲");
    g.Item(u"乙");
    g.Item(note);
    g.StateAll();
    return g;
}

// The room's names differ from those in the record, so an expected text shows which source was
// used.
CString RoomName(LONG id) { return id == 1001 ? CString(u"房中甲") : CString(u"房中乙"); }

TEST(RecentGift, ReadsTheFixedFieldsAndTheNames)
{
    const GiftBytes g = Gift();
    const auto gift = ReadRecentGift(g.data(), g.bytes.size());
    ASSERT_TRUE(gift);
    EXPECT_EQ(gift->senderId, 1001);
    EXPECT_EQ(gift->receiverId, 1002);
    EXPECT_EQ(gift->propId, 55);
    EXPECT_EQ(gift->amount, 9);
    const GiftTickerNames names = MakeGiftTickerNames(*gift, 7, RoomName);
    EXPECT_EQ(*names.sender, CString(u"甲(1001)"));
    EXPECT_EQ(*names.receiver, CString(u"乙(1002)"));
    EXPECT_EQ(*names.note, CString(u"(生日快乐)"));
    EXPECT_EQ(*names.time, GiftTimeText(1700000000));
    // The form (mm.dd HH:MM) has 1 + 5 + 1 + 5 + 1 = 13 characters.
    EXPECT_EQ(names.time->GetLength(), 13) << "(mm.dd HH:MM)";
}

TEST(RecentGift, HiddenUsersAreMysteriousToEveryoneButThemselves)
{
    GiftBytes g = Gift();
    // Bytes 56 and 57 are the hidden flags of sender and receiver. Viewer 7 is neither of them and
    // sees no name; 1001 and 1002 each see only their own.
    g.bytes[56] = 1;
    g.bytes[57] = 1;
    const auto gift = ReadRecentGift(g.data(), g.bytes.size());
    ASSERT_TRUE(gift);
    struct Case {
        LONG viewer;
        std::u16string sender, receiver;
    } cases[] = {
        {7, u"神秘人", u"神秘人"},
        {1001, u"甲(1001)", u"神秘人"},
        {1002, u"神秘人", u"乙(1002)"},
    };
    for (const Case& c : cases) {
        const GiftTickerNames names = MakeGiftTickerNames(*gift, c.viewer, RoomName);
        EXPECT_EQ(names.sender->str(), c.sender) << c.viewer;
        EXPECT_EQ(names.receiver->str(), c.receiver) << c.viewer;
    }
}

TEST(RecentGift, AnEmptyNoteHasNoParentheses)
{
    const GiftBytes g = Gift(u"");
    const auto gift = ReadRecentGift(g.data(), g.bytes.size());
    ASSERT_TRUE(gift);
    // The note is present with length 0, so it is set and empty. Dereferencing it would be wrong
    // for a missing note, which is unset.
    EXPECT_EQ(*MakeGiftTickerNames(*gift, 7, RoomName).note, CString());
}

TEST(RecentGift, AShortVariablePartTakesTheNamesFromTheRoom)
{
    GiftBytes g = Gift();
    // The items are still in the buffer; only the stated length changes. At 3 or less not even one
    // length prefix fits, so the names come from the lookup, and note and time stay unset.
    for (int16_t stated : {int16_t{3}, int16_t{-1}, int16_t{0}}) {
        g.State(stated);
        const auto gift = ReadRecentGift(g.data(), g.bytes.size());
        ASSERT_TRUE(gift);
        const GiftTickerNames names = MakeGiftTickerNames(*gift, 7, RoomName);
        EXPECT_EQ(*names.sender, CString(u"房中甲(1001)")) << stated;
        EXPECT_EQ(*names.receiver, CString(u"房中乙(1002)")) << stated;
        EXPECT_FALSE(names.note) << "the previous line's note stays";
        EXPECT_FALSE(names.time);
    }
}

TEST(RecentGift, ItemsAreBoundedByTheStatedAndTheReceivedLength)
{
    const GiftBytes whole = Gift();
    // The variable part is 24 bytes: sender in 0 to 5, receiver in 6 to 11, note in 12 to 23. The
    // smaller of the stated and the received length decides which items are whole.
    const size_t all = whole.bytes.size() - 68;
    struct Case {
        size_t stated, received; // bytes of the variable part
        bool sender, receiver, note;
    } cases[] = {
        {all, all, true, true, true},
        {all - 1, all, true, true, false},     // the note's last byte lies beyond the stated part
        {4 + 2, all, true, false, false},      // only the first name
        {4 + 1, all, false, false, false},     // not even that
        {all, all - 1, true, true, false},     // the record stops before its stated end
        {all, 6, true, false, false},
        {30000, all, true, true, true},        // a stated length beyond what came is cut to it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stated << "/" << c.received);
        GiftBytes g = whole;
        g.State(static_cast<int16_t>(c.stated));
        g.bytes.resize(68 + c.received);
        const auto gift = ReadRecentGift(g.data(), g.bytes.size());
        ASSERT_TRUE(gift);
        // Even at a stated 5 bytes, where no name is whole, the record counts as carrying names,
        // so the lookup does not fill the gap.
        EXPECT_TRUE(gift->namesInRecord);
        EXPECT_EQ(gift->senderName.has_value(), c.sender);
        EXPECT_EQ(gift->receiverName.has_value(), c.receiver);
        EXPECT_EQ(gift->note.has_value(), c.note);
        const GiftTickerNames names = MakeGiftTickerNames(*gift, 7, RoomName);
        EXPECT_EQ(names.sender.has_value(), c.sender) << "a missing name keeps the previous line's";
    }
}

TEST(RecentGift, OddAndNegativeItemLengths)
{
    GiftBytes g;
    g.Put32(4, 1001);
    // The eight bytes that follow would suit a length of 8, so the name must be refused because of
    // the sign and not for want of data.
    const int32_t negative = -8;
    g.bytes.append(reinterpret_cast<const char*>(&negative), 4);
    g.bytes.append(8, 'x');
    g.StateAll();
    auto gift = ReadRecentGift(g.data(), g.bytes.size());
    ASSERT_TRUE(gift);
    EXPECT_FALSE(gift->senderName);

    GiftBytes odd;
    const int32_t three = 3;
    odd.bytes.append(reinterpret_cast<const char*>(&three), 4);
    // The count of 3 is needed because the literal holds a zero byte. Three bytes make one whole
    // UTF-16 character, 0x7532 in little-endian order, and the odd byte is dropped.
    odd.bytes.append("\x32\x75\x00", 3); // "甲" and a stray byte
    odd.StateAll();
    gift = ReadRecentGift(odd.data(), odd.bytes.size());
    ASSERT_TRUE(gift && gift->senderName);
    EXPECT_EQ(*gift->senderName, CString(u"甲"));
}

TEST(RecentGift, NamesAreCutAt255Characters)
{
    GiftBytes g;
    // The item is complete, 600 bytes of text after its prefix, so only the limit on characters
    // shortens it.
    g.Item(std::u16string(300, u'长'));
    g.StateAll();
    const auto gift = ReadRecentGift(g.data(), g.bytes.size());
    ASSERT_TRUE(gift && gift->senderName);
    EXPECT_EQ(gift->senderName->GetLength(), 255);
}

TEST(RecentGift, ARecordShorterThanItsFixedPartIsNone)
{
    const GiftBytes g = Gift();
    // The buffer is really longer; the size passed in decides, and 67 is one byte short of the
    // fixed part.
    EXPECT_FALSE(ReadRecentGift(g.data(), 67));
    EXPECT_FALSE(ReadRecentGift(nullptr, 0));
}

} // namespace

namespace {

// With the second argument true the folder is Item even for kind 11. With it false the kind
// chooses: 11 gives Item_KTV and 4 gives ItemRv.
TEST(RecentGift, PictureFolderByPartnerAndRoomKind)
{
    EXPECT_EQ(RecentGiftPicture(55, true, 11), CString(u"Item\\55_4.png"));
    EXPECT_EQ(RecentGiftPicture(55, false, 11), CString(u"Item_KTV\\55_4.png"));
    EXPECT_EQ(RecentGiftPicture(55, false, 4), CString(u"ItemRv\\55_4.png"));
}

} // namespace
