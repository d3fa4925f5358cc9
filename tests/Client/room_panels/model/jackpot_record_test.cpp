#include "jackpot_record.h"

#include "carrow_records.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

struct RecordBytes {
    BYTE bytes[kJackpotRecordSize] = {};
    void Put32(size_t at, LONG value) { std::memcpy(bytes + at, &value, 4); }
    void PutWide(size_t at, const std::u16string& text)
    {
        std::memcpy(bytes + at, text.data(), std::min(text.size() * 2, kJackpotRecordSize - at));
    }
};

// A record whose name length field says `l1`, with the kind id, the room
// name length and the room name where that length puts them.
RecordBytes Winner(LONG l1, LONG l2)
{
    RecordBytes r;
    r.Put32(0, 30001);
    r.Put32(4, 5000);
    r.Put32(12, l1);
    const LONG at = l1 < 0 ? 0 : l1 > 124 ? 124 : l1;
    r.PutWide(16, std::u16string(static_cast<size_t>(at) / 2, u'星'));
    if (20 + at + 4 <= 140)
        r.Put32(static_cast<size_t>(20 + at), 7);
    if (24 + at + 4 <= 140)
        r.Put32(static_cast<size_t>(24 + at), l2);
    if (28 + at < 140)
        r.PutWide(static_cast<size_t>(28 + at), u"测试房间一测试房间一");
    return r;
}

TEST(JackpotRecord, LengthsAreCutToTheRecord)
{
    struct Case {
        LONG l1, l2;
        size_t nameChars;
        LONG kindId;
        std::u16string room;
    } cases[] = {
        {8, 10, 4, 7, u"测试房间一"},
        {-5, 10, 0, 7, u"测试房间一"},       // a negative name length reads as none
        {8, -3, 4, 7, u""},                  // and so does a negative room length
        {110, 20, 55, 7, u"\u6d4b"},         // the room name is cut at byte 140 (2 bytes left)
        {112, 4, 56, 7, u""},                // no room-name length inside the record
        {116, 4, 58, 7, u""},                // the kind id is the last field still inside
        {118, 4, 59, 0, u""},                // beyond it the kind id is missing too
        {124, 4, 62, 0, u""},
        {400, 4, 62, 0, u""},                // a name longer than the record is cut to 124 bytes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.l1);
        const RecordBytes r = Winner(c.l1, c.l2);
        const JackpotWinner w = ReadJackpotRecord(r.bytes);
        EXPECT_EQ(w.userId, 30001);
        EXPECT_EQ(w.prize, 5000);
        EXPECT_EQ(static_cast<size_t>(w.name.GetLength()), c.nameChars);
        EXPECT_EQ(w.kindId, c.kindId);
        EXPECT_EQ(w.roomName.str(), c.room);
    }
}

TEST(JackpotRecord, TickerLine)
{
    RecordBytes r = Winner(6, 10);
    r.PutWide(16, u"小明");
    r.Put32(16 + 4, 0); // the name ends after two characters
    JackpotWinner w = ReadJackpotRecord(r.bytes);
    PartnerSite sites[3] = {{7, u"旧名"}, {9, u"别的"}, {7, u"幸运大奖"}};
    const CString kind = JackpotKindText(w.kindId, sites, 3);
    EXPECT_EQ(kind, CString(u"幸运大奖")) << "the last entry with the id";
    EXPECT_EQ(JackpotTickerText(w, kind), CString(u"【幸运大奖】 小明(30001)在测试房间一房间开出终极大奖:5000点券"));
    EXPECT_EQ(JackpotKindText(8, sites, 3), CString());

    w.userId = 0;
    EXPECT_EQ(JackpotTickerText(w, kind), CString(u"欢迎你来到Ostrel社区"));
}

TEST(JackpotRecord, KindTextOfAFullNameField)
{
    PartnerSite site{3, {}};
    for (WCHAR& c : site.name)
        c = u'奖';
    EXPECT_EQ(JackpotKindText(3, &site, 1).GetLength(), 24);
}

} // namespace
