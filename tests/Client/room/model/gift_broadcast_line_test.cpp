/*
 * Checks the reading of a gift notice and the composing of the chat line for it. Notice builds a
 * record from a 68-byte head and texts that each follow a four-byte count of their bytes; the
 * reading tests then falsify the data length, a count or the record's size and check which texts
 * still come out. The composing test edits the line returned by Line and compares the whole text.
 * The two halves are tested apart: no text read from a record goes into the composer.
 */
#include "gift_broadcast_line.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// A gift notice whose data area holds the given byte-counted texts.
std::vector<BYTE> Notice(const std::vector<std::u16string>& texts, int dataLengthSkew = 0,
                         std::vector<LONG> counts = {})
{
    std::vector<BYTE> record(68, 0);
    for (size_t i = 0; i < texts.size(); ++i) {
        // An entry in counts replaces the true byte count without touching the bytes of the text,
        // which is how a lying count is made. Without an entry the count is right: 小明 gives 4.
        LONG count = i < counts.size() ? counts[i] : static_cast<LONG>(texts[i].size() * 2);
        BYTE raw[4];
        std::memcpy(raw, &count, 4);
        record.insert(record.end(), raw, raw + 4);
        const BYTE* bytes = reinterpret_cast<const BYTE*>(texts[i].data());
        record.insert(record.end(), bytes, bytes + texts[i].size() * 2);
    }
    // The length covers counts and texts but not the head. The three texts of the first test give
    // 8 + 8 + 12 = 28, and a skew of -2 writes 26 while all bytes stay in place.
    WORD length = static_cast<WORD>(record.size() - 68 + dataLengthSkew);
    std::memcpy(&record[2], &length, 2);
    return record;
}

TEST(GiftBroadcastTexts, ReadInOrderWhileTheyFitTheDataLength)
{
    auto all = Notice({u"小明", u"小红", u"生日快乐"});
    GiftBroadcastTexts t = ReadGiftBroadcastTexts(all.data(), all.size());
    EXPECT_EQ(t.sender, CString(u"小明"));
    EXPECT_EQ(t.receiver, CString(u"小红"));
    EXPECT_EQ(t.message, CString(u"生日快乐"));

    // The message ends past the data length: it and only it stays empty.
    auto shortData = Notice({u"小明", u"小红", u"生日快乐"}, -2);
    // The length now says 26. The first two texts end at 16, but the message's text runs from 20
    // to 28.
    t = ReadGiftBroadcastTexts(shortData.data(), shortData.size());
    EXPECT_EQ(t.receiver, CString(u"小红"));
    EXPECT_EQ(t.message, CString(u""));

    // A first count running past the data empties everything.
    auto runaway = Notice({u"小明", u"小红"}, 0, {400});
    // The first count claims 400 bytes of a 16-byte data area. The second text can't be located
    // without it, so the receiver is lost too although its bytes are intact.
    t = ReadGiftBroadcastTexts(runaway.data(), runaway.size());
    EXPECT_EQ(t.sender, CString(u""));
    EXPECT_EQ(t.receiver, CString(u""));
    EXPECT_EQ(t.message, CString(u""));

    // A negative count reads as an empty text and the walk goes on.
    auto negative = Notice({u"", u"小红"}, 0, {-8});
    // The first text has no bytes, so the next count follows at once. The walk has to advance by 0
    // here, not by -8, to find 小红.
    t = ReadGiftBroadcastTexts(negative.data(), negative.size());
    EXPECT_EQ(t.sender, CString(u""));
    EXPECT_EQ(t.receiver, CString(u"小红"));

    // A data length claiming more than the record holds is kept to the record.
    auto truncated = Notice({u"小明", u"小红"}, 200);
    truncated.resize(truncated.size() - 2);
    // The length claims 216 bytes, the record has 14 behind its head, and the receiver's text
    // would end at 16.
    t = ReadGiftBroadcastTexts(truncated.data(), truncated.size());
    EXPECT_EQ(t.sender, CString(u"小明"));
    EXPECT_EQ(t.receiver, CString(u""));

    // 60 bytes are less than the 68-byte head, so nothing is read although the buffer is complete.
    EXPECT_EQ(ReadGiftBroadcastTexts(all.data(), 60).sender, CString(u""));
}

TEST(GiftBroadcastTexts, NegativeDataLengthHoldsNoNames)
{
    auto negative = Notice({u"小明", u"小红"});
    // Read as unsigned, these two bytes would mean 65534 bytes of data, so the head has to keep
    // the sign.
    const SHORT length = -2;
    std::memcpy(&negative[2], &length, 2);
    EXPECT_EQ(ReadGiftBroadcastHead(negative.data(), negative.size()).dataLength, -2);
    EXPECT_EQ(ReadGiftBroadcastTexts(negative.data(), negative.size()).sender, CString(u""));
}

TEST(GiftBroadcastTexts, FollowingRecordOnlyWhenItFits)
{
    auto first = Notice({u"小明"});
    const size_t at = first.size();
    // The data length still says 8, so the second head starts at 68 + 8 = 76 and ends at 144, the
    // last byte of the buffer.
    first.resize(at + 68, 0);
    first[44] = 1;
    EXPECT_EQ(FollowingGiftRecordOffset(first.data(), first.size()), std::optional<size_t>(at));
    EXPECT_FALSE(FollowingGiftRecordOffset(first.data(), first.size() - 1)) << "a cut-off second head";
    first[44] = 0;
    EXPECT_FALSE(FollowingGiftRecordOffset(first.data(), first.size())) << "none announced";
    first[44] = 1;
    // Added to 68, these give 67, -32700 and 32835: inside the first head, before the record and
    // past its end.
    const SHORT hostile[] = {-1, -32768, 32767};
    for (SHORT length : hostile) {
        std::memcpy(&first[2], &length, 2);
        EXPECT_FALSE(FollowingGiftRecordOffset(first.data(), first.size())) << length;
    }
}

TEST(GiftBroadcastTexts, EachIsCutTo255Characters)
{
    auto longName = Notice({std::u16string(256, u'名')});
    EXPECT_EQ(ReadGiftBroadcastTexts(longName.data(), longName.size()).sender.GetLength(), 255);
}

GiftBroadcastLine Line()
{
    GiftBroadcastLine line;
    line.head.senderId = 30000001;
    line.head.receiverId = 30000002;
    line.head.roomId = 10001;
    line.head.count = 9;
    line.senderName = u"小明";
    line.receiverName = u"小红";
    line.propName = u"玫瑰";
    line.unit = u"朵";
    return line;
}

TEST(GiftBroadcastLine, NamesHiddenSendersAndRoomsAsTheFlagsSay)
{
    struct Case {
        const char* what;
        void (*edit)(GiftBroadcastLine&);
        const char16_t* text;
    };
    // Hiding replaces name and id together, except for the viewer's own. The %s%d name has to come
    // out literally, so a name must not be used as a format string.
    const Case cases[] = {
        {"plain", [](GiftBroadcastLine&) {}, u"小明(30000001) 在10001房间送给 小红(30000002) 9朵玫瑰!"},
        {"message", [](GiftBroadcastLine& l) { l.message = u"快乐"; },
         u"小明(30000001) 在10001房间送给 小红(30000002) 9朵玫瑰(快乐)!"},
        {"area", [](GiftBroadcastLine& l) { l.area = u"电信"; },
         u"电信的 小明(30000001) 在10001房间送给 小红(30000002) 9朵玫瑰!"},
        {"area and message", [](GiftBroadcastLine& l) { l.area = u"电信", l.message = u"快乐"; },
         u"电信的 小明(30000001) 在10001房间送给 小红(30000002) 9朵玫瑰(快乐)!"},
        {"hidden sender", [](GiftBroadcastLine& l) { l.head.senderHidden = 1; },
         u"神秘人 在10001房间送给 小红(30000002) 9朵玫瑰!"},
        {"hidden sender is the viewer", [](GiftBroadcastLine& l) { l.head.senderHidden = 1, l.senderIsViewer = true; },
         u"小明(30000001) 在10001房间送给 小红(30000002) 9朵玫瑰!"},
        {"other room", [](GiftBroadcastLine& l) { l.head.fromOtherRoom = 1; },
         u"小明(30000001房间) 在10001房间送给 小红(30000002) 9朵玫瑰!"},
        {"hidden receiver", [](GiftBroadcastLine& l) { l.head.receiverHidden = 1; },
         u"小明(30000001) 在10001房间送给 神秘人 9朵玫瑰!"},
        {"hidden receiver is the viewer", [](GiftBroadcastLine& l) { l.head.receiverHidden = 1, l.receiverIsViewer = true; },
         u"小明(30000001) 在10001房间送给 小红(30000002) 9朵玫瑰!"},
        {"percent in a name", [](GiftBroadcastLine& l) { l.senderName = u"%s%d"; },
         u"%s%d(30000001) 在10001房间送给 小红(30000002) 9朵玫瑰!"},
        {"markup in the names and message",
         [](GiftBroadcastLine& l) { l.senderName = u"<b>", l.message = u"\"x\""; },
         u"&lt;b&gt;(30000001) 在10001房间送给 小红(30000002) 9朵玫瑰(&quot;x&quot;)!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Built anew for each case, as the edits would otherwise add up.
        GiftBroadcastLine line = Line();
        c.edit(line);
        EXPECT_EQ(ComposeGiftBroadcastLine(line), CString(c.text));
    }
}

} // namespace
