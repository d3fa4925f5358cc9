// The notice, bulletin and id-list bodies, built by the fake's own encoders.
#include "byte_order.h"
#include "codec/hall_replies.h"
#include "hall_stream_wire.h"
#include "hall_wire.h"

#include <gtest/gtest.h>

namespace {

// The pointer is valid only while the string lives and is not changed, so callers pass named
// strings, not temporaries.
const BYTE* Bytes(const std::string& s) { return reinterpret_cast<const BYTE*>(s.data()); }

} // namespace

TEST(NoticeReply, TextAndTitleBecomeUtf16AndTheRestPassesThrough)
{
    std::string body = fake::NoticeBody(7, "欢迎来到大厅", "公告", 1);
    body[600] = 'x';
    auto notice = DecodeNotice(Bytes(body), body.size());
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->sequence, 7);
    EXPECT_EQ(std::u16string(notice->text), u"欢迎来到大厅");
    EXPECT_EQ(std::u16string(notice->title), u"公告");
    EXPECT_EQ(notice->kind, 1);
    EXPECT_EQ(notice->extra[600 - 584], 'x');
    EXPECT_FALSE(DecodeNotice(Bytes(body), 619)) << "shorter than a notice";

    // A text that fills its field has no NUL on the wire; the record's is kept.
    std::string full = fake::NoticeBody(1, "", "", 0);
    // Bytes 4 to 515 are the whole 512-byte text field. The record keeps 255 characters and a NUL.
    std::fill(full.begin() + 4, full.begin() + 516, 'a');
    auto cut = DecodeNotice(Bytes(full), full.size());
    ASSERT_TRUE(cut);
    EXPECT_EQ(std::u16string(cut->text), std::u16string(255, u'a'));
}

TEST(BulletinReply, TextCompletesAnItemOfAtMostTwelve)
{
    std::vector<fake::FakeBulletin> items;
    for (int i = 1; i <= 14; ++i)
        items.push_back({i, "bulletin " + std::to_string(i), 100 + i});
    // The ignored text leaves the item with id 99 open, so id 1 takes its place and no slot is
    // used up. Of the fourteen bulletins that follow, 13 and 14 find the table full.
    std::string body = fake::IntItem(50, 99) + fake::TextItem(54, std::string(513, 'x')) // over 512: ignored
                       + fake::BulletinBody(items);
    BulletinItem table[kMaxBulletins];
    ASSERT_EQ(DecodeBulletins(Bytes(body), body.size(), table), 12);
    EXPECT_EQ(table[0].id, 1) << "the next item's id replaced the one whose text was ignored";
    EXPECT_STREQ(table[0].text, "bulletin 1");
    EXPECT_EQ(table[0].value, 101);
    EXPECT_EQ(table[11].id, 12);

    // A text with no id before it still counts as an item; its 400 characters are cut to 259 and a
    // NUL.
    std::string longText = fake::TextItem(54, std::string(400, 'y'));
    ASSERT_EQ(DecodeBulletins(Bytes(longText), longText.size(), table), 1);
    EXPECT_EQ(std::string(table[0].text), std::string(259, 'y'));
}

TEST(IdListReply, NonZeroIdsOnceEachAndLongBodiesIgnored)
{
    std::string body;
    // The zero and the second 5 drop out, and the rest keep the order of first appearance: 5, 6,
    // 7.
    for (LONG id : {5, 0, 6, 5, 7}) {
        BYTE b[4];
        PutLE32(b, id);
        body.append(reinterpret_cast<char*>(b), 4);
    }
    body += "xy"; // a piece of an id
    auto ids = DecodeIdList(Bytes(body), body.size());
    ASSERT_TRUE(ids);
    EXPECT_EQ(*ids, (std::vector<LONG>{5, 6, 7}));
    // A body of 1280 bytes, or 320 ids, is still taken; one byte more and all of it is refused.
    std::string longBody(1281, '\1');
    EXPECT_FALSE(DecodeIdList(Bytes(longBody), longBody.size()));
    EXPECT_TRUE(DecodeIdList(Bytes(longBody), 1280));
}
