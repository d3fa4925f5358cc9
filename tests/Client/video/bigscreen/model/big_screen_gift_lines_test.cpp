/*
 * Builds gift records byte by byte, wraps them in a chat record and checks which steps
 * CBigScreenGiftLines derives from them: broadcasts, the recent-gift ticker and the gift show. A
 * lines object remembers the gifts it has broadcast, so the order of calls within a test matters
 * until Reset clears that memory. The flag given with the data tells the echo of a gift (0) from a
 * notice (1). The last test needs no bytes and checks the names and texts of a package gift.
 */
#include "big_screen_gift_lines.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// The defaults describe a plain gift, with server 0 and show kind 0, so a test sets just the
// fields it is about.
struct Gift {
    LONG sender = 30000001, receiver = 30000002, prop = 12, count = 9, room = 10001, time = 1700000000;
    BYTE server = 0, showKind = 0, hasFollowing = 0;
};

// Copies as many bytes as T has, so the argument's type fixes the field's width. The caller must
// make sure that the field ends inside the vector.
template <typename T>
void Put(std::vector<BYTE>& bytes, size_t at, T value)
{
    std::memcpy(bytes.data() + at, &value, sizeof value);
}

// A gift record head with a name area of nameBytes zero bytes.
std::vector<BYTE> Record(const Gift& g, SHORT nameBytes = 0)
{
    // The head takes 68 bytes. A negative length adds no name area but is still written into the
    // field as given.
    std::vector<BYTE> r(68 + std::max<SHORT>(nameBytes, 0), 0);
    Put(r, 2, nameBytes);
    Put(r, 4, g.sender);
    Put(r, 8, g.receiver);
    Put(r, 12, g.prop);
    Put(r, 24, g.count);
    Put(r, 40, g.room);
    r[44] = g.hasFollowing;
    r[45] = g.server;
    r[46] = g.showKind;
    Put(r, 48, g.time);
    return r;
}

// The chat record of kind 260 that carries the gift records.
std::vector<BYTE> Line(const std::vector<BYTE>& record, const std::vector<BYTE>& following = {})
{
    // Four bytes of chat head, with the kind in the first two. The gift records follow without a
    // gap, so the first one starts at offset 4.
    std::vector<BYTE> data(4, 0);
    Put(data, 0, WORD{260});
    data.insert(data.end(), record.begin(), record.end());
    data.insert(data.end(), following.begin(), following.end());
    return data;
}

// Calling this counts as receiving the gift, so a second call with the same data sees a repeat.
size_t Broadcasts(CBigScreenGiftLines& lines, const std::vector<BYTE>& data, int flag)
{
    return lines.OnGiftLine(data.data(), data.size(), flag, false).broadcasts.size();
}

TEST(BigScreenGiftLines, BroadcastGiftIsBroadcastOnce)
{
    CBigScreenGiftLines lines;
    Gift g;
    g.server = 3;
    const auto data = Line(Record(g));
    GiftLineSteps echo = lines.OnGiftLine(data.data(), data.size(), 0, false);
    ASSERT_EQ(echo.broadcasts.size(), 1u);
    EXPECT_EQ(echo.broadcasts[0].skipHorn, 0) << "a server's broadcast reaches the horn bar";
    // Offsets count from the start of the chat record, not of the gift record.
    EXPECT_EQ(echo.broadcasts[0].offset, 4u);
    EXPECT_EQ(Broadcasts(lines, data, 1), 0u) << "the notice after the echo";
    EXPECT_EQ(Broadcasts(lines, data, 0), 0u);

    Gift later = g;
    later.time += 1;
    EXPECT_EQ(Broadcasts(lines, Line(Record(later)), 0), 1u) << "another time is another gift";
    Gift elsewhere = later;
    elsewhere.server = 4;
    EXPECT_EQ(Broadcasts(lines, Line(Record(elsewhere)), 0), 1u) << "another server too";

    lines.Reset();
    EXPECT_EQ(Broadcasts(lines, Line(Record(elsewhere)), 0), 1u) << "nothing is a repeat after a reset";
}

TEST(BigScreenGiftLines, PlainGiftsReachOnlyThePanes)
{
    CBigScreenGiftLines lines;
    const auto data = Line(Record(Gift{}));
    GiftLineSteps first = lines.OnGiftLine(data.data(), data.size(), 0, false);
    ASSERT_EQ(first.broadcasts.size(), 1u);
    EXPECT_EQ(first.broadcasts[0].skipHorn, 1);
    EXPECT_EQ(Broadcasts(lines, data, 0), 0u);
    Gift other;
    // The changed count makes this a new gift, so the missing line is due to the notice flag and
    // not to a repeat.
    other.count = 10;
    EXPECT_EQ(Broadcasts(lines, Line(Record(other)), 1), 0u) << "a notice of a plain gift draws no line here";
}

TEST(BigScreenGiftLines, ShowKindsTickerAndOtherKinds)
{
    CBigScreenGiftLines lines;
    Gift excluded;
    excluded.server = 3;
    excluded.showKind = 3;
    auto data = Line(Record(excluded));
    GiftLineSteps steps = lines.OnGiftLine(data.data(), data.size(), 0, false);
    EXPECT_TRUE(steps.addRecentGift);
    EXPECT_TRUE(steps.broadcasts.empty()) << "show kind 3 is never broadcast";
    EXPECT_FALSE(lines.OnGiftLine(data.data(), data.size(), 0, true).addRecentGift) << "no ticker in kind 11";

    Gift show;
    show.showKind = 2;
    data = Line(Record(show));
    EXPECT_TRUE(lines.OnGiftLine(data.data(), data.size(), 0, false).showGift);
    EXPECT_FALSE(lines.OnGiftLine(data.data(), data.size(), 1, false).showGift);

    // Overwrites the low byte of 260, that is 0x0104, which becomes 0x0107 or 263, a different
    // kind.
    data[0] = 7;
    steps = lines.OnGiftLine(data.data(), data.size(), 0, false);
    EXPECT_FALSE(steps.addRecentGift || steps.showGift) << "another chat kind";
    EXPECT_FALSE(lines.OnGiftLine(data.data(), 40, 0, false).addRecentGift) << "a cut-off head";
}

TEST(BigScreenGiftLines, FollowingBroadcastGiftOfANotice)
{
    CBigScreenGiftLines lines;
    Gift first;
    first.hasFollowing = 1;
    Gift second;
    second.server = 2;
    second.prop = 99;
    const auto data = Line(Record(first, 12), Record(second));
    GiftLineSteps steps = lines.OnGiftLine(data.data(), data.size(), 1, false);
    ASSERT_EQ(steps.broadcasts.size(), 1u);
    // The second record starts behind the chat head, the first head and its 12 name bytes: 4 + 68
    // + 12 = 84. The first gift has server 0 and gets no line from a notice.
    EXPECT_EQ(steps.broadcasts[0].offset, 4u + 68 + 12);
    EXPECT_EQ(steps.broadcasts[0].skipHorn, 1);
    EXPECT_TRUE(lines.OnGiftLine(data.data(), data.size(), 1, false).broadcasts.empty());
}

TEST(BigScreenGiftLines, HostileNameAreaLengthsReadNothingOutside)
{
    Gift first;
    // The flag makes the reader look for a second record behind the name area, so the length is
    // really used to find a position.
    first.hasFollowing = 1;
    first.server = 0;
    // The record ends right after its head, so even 13 points past the end. A length of -68 would
    // lead from the head's end back to its own start.
    const SHORT lengths[] = {-1, -68, -32768, 32767, 200, 13};
    for (SHORT length : lengths) {
        CBigScreenGiftLines lines;
        std::vector<BYTE> record = Record(first);
        Put(record, 2, length);
        // Exactly as long as received, so a read past it is caught.
        const std::vector<BYTE> data = Line(record);
        const auto* heap = new BYTE[data.size()];
        std::memcpy(const_cast<BYTE*>(heap), data.data(), data.size());
        GiftLineSteps steps = lines.OnGiftLine(heap, data.size(), 1, false);
        EXPECT_TRUE(steps.broadcasts.empty()) << length;
        // The texts are read from the gift record alone, so the chat head's 4 bytes are skipped
        // and taken off the size.
        GiftBroadcastTexts texts = ReadGiftBroadcastTexts(heap + 4, data.size() - 4);
        EXPECT_TRUE(texts.sender.IsEmpty()) << length;
        delete[] heap;
    }
}

TEST(BigScreenPackageGift, BannerAndTexts)
{
    PackageGiftParties p;
    p.senderHidden = true;
    p.senderId = 30000001;
    p.senderName = u"anna";
    p.receiverId = 20000001;
    p.receiverName = u"me";
    p.receiverIsViewer = true;
    p.count = 2;
    p.unit = u"朵";
    p.propName = u"玫瑰";

    // The second argument is the prop id. A hidden sender loses both his name and his id in the
    // banner.
    PackageGiftShow hidden = BuildPackageGiftShow(p, 12);
    EXPECT_EQ(hidden.bannerSender, CString(u"神秘人"));
    EXPECT_EQ(hidden.bannerSenderId, 0);
    ASSERT_TRUE(hidden.notice);
    // The same gift is worded twice: the room text addresses the receiver as 您, the other speaks
    // as the receiver himself with 我.
    EXPECT_EQ(hidden.notice->roomText, CString(u"神秘人赠送给您2朵玫瑰"));
    EXPECT_EQ(hidden.notice->firstPersonText, CString(u"神秘人赠送给我2朵玫瑰"));

    p.ownRequest = true;
    PackageGiftShow own = BuildPackageGiftShow(p, 12);
    EXPECT_EQ(own.bannerSender, CString(u"anna")) << "the reply to one's own gift names the sender";
    EXPECT_EQ(own.bannerSenderId, 30000001);

    // Set back so that the prop id alone is what removes the notice.
    p.ownRequest = false;
    EXPECT_FALSE(BuildPackageGiftShow(p, kPackageFreeGiftPropId).notice) << "the free gift has no texts";
}

} // namespace
