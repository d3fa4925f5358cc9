/*
 * Feeds hand-built byte buffers to the readers of binary room notices and checks that counts and
 * lengths inside a payload are believed only as far as its bytes reach. A payload too short for
 * its head, or of the wrong kind, gives an empty optional, while an exaggerated count gives the
 * entries really present. The chunk tests add parts of a catalogue until Add returns true; Take
 * then hands over the joined list and leaves the map empty.
 */
#include "catalogue_chunks.h"
#include "notice_payloads.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Three 4-byte fields without padding, so an item is copied as one 12-byte block. Its length
// includes these fields, hence 12 for an ordinary item.
struct Item {
    LONG length, type, value;
};

// A room chat record (540 bytes) of the given kind carrying the items.
std::vector<BYTE> RewardRecord(std::vector<Item> items, WORD kind = 278, int totalSkew = 0)
{
    std::vector<BYTE> record(540, 0);
    // The length covers the 4-byte total and the items: one item gives length 16 and total 12. A
    // totalSkew of 12 makes the total 24, which contradicts the length. Items start at 36, so the
    // 540 bytes hold at most 42.
    const WORD length = static_cast<WORD>(4 + 12 * items.size());
    const LONG total = length - 4 + totalSkew;
    std::memcpy(&record[28], &kind, 2);
    std::memcpy(&record[30], &length, 2);
    std::memcpy(&record[32], &total, 4);
    for (size_t i = 0; i < items.size(); ++i)
        std::memcpy(&record[36 + 12 * i], &items[i], 12);
    return record;
}

// The copy works at any offset, aligned or not; the caller must leave four bytes from there on.
void Put(std::vector<BYTE>& bytes, size_t at, LONG value)
{
    std::memcpy(&bytes[at], &value, 4);
}

} // namespace

TEST(NoticePayloads, ActivityRewardReadsItsItemsInsideTheRecord)
{
    struct Case {
        const char* name;
        std::vector<BYTE> record;
        std::optional<ActivityReward> expected;
    };
    // Types 1, 2, 4 and 5 fill the four fields in that order and type 9 is ignored. What was read
    // before a bad item is kept: after {12, 4, 500} and {0, 5, 1} the 500 stays and the later type
    // 1 is not reached. A zero length has to stop the walk, which could not advance past it.
    const Case cases[] = {
        {"all four items", RewardRecord({{12, 1, 10001}, {12, 2, 3}, {12, 4, 500}, {12, 5, 20000001}, {12, 9, 7}}),
         ActivityReward{10001, 3, 500, 20000001}},
        {"another kind", RewardRecord({{12, 4, 500}}, 277), std::nullopt},
        {"total disagrees with the length", RewardRecord({{12, 4, 500}}, 278, 12), std::nullopt},
        {"effects capped", RewardRecord({{12, 2, 100000}}), ActivityReward{0, kMaxActivityEffects, 0, 0}},
        {"negative effects", RewardRecord({{12, 2, -5}}), ActivityReward{}},
        {"zero item length ends the walk", RewardRecord({{12, 4, 500}, {0, 5, 1}, {12, 1, 2}}),
         ActivityReward{0, 0, 500, 0}},
        {"an item past the data ends the walk", RewardRecord({{12, 4, 500}, {13, 5, 1}}),
         ActivityReward{0, 0, 500, 0}},
        {"a huge item length", RewardRecord({{-12, 4, 500}}), ActivityReward{}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadActivityReward(c.record.data(), c.record.size()), c.expected) << c.name;

    // A length that claims more than the record holds stops at its end.
    std::vector<BYTE> long_claim = RewardRecord({{12, 4, 500}});
    // 65520 is far more than the 540 bytes, and the total is made to agree with it, so only the
    // record's real size can end the walk.
    const WORD length = 0xFFF0;
    const LONG total = length - 4;
    std::memcpy(&long_claim[30], &length, 2);
    std::memcpy(&long_claim[32], &total, 4);
    // Gives every remaining slot a valid length of 12; otherwise the first zero length would end
    // the walk before it reached the record's end.
    for (size_t at = 48; at + 12 <= long_claim.size(); at += 12)
        Put(long_claim, at, 12);
    EXPECT_EQ(ReadActivityReward(long_claim.data(), long_claim.size()), (ActivityReward{0, 0, 500, 0}));
    EXPECT_EQ(ReadActivityReward(long_claim.data(), 20), std::nullopt);
}

TEST(NoticePayloads, CountsAreCutToWhatThePayloadHolds)
{
    // A 24-byte head and two 8-byte pairs. The last argument of the reader is the offset of the
    // count, which differs by notice type.
    std::vector<BYTE> list(24 + 2 * 8, 0);
    Put(list, 12, 7);
    Put(list, 16, 8);
    Put(list, 20, 1000); // counted 1000 pairs, two present
    Put(list, 24, 1);
    Put(list, 28, 2);
    Put(list, 32, 3);
    Put(list, 36, 4);
    const auto grab = ReadGrabStarList(list.data(), list.size(), 20);
    ASSERT_TRUE(grab);
    EXPECT_EQ(grab->value12, 7);
    EXPECT_EQ(grab->pairs, (std::vector<std::pair<LONG, LONG>>{{1, 2}, {3, 4}}));
    Put(list, 12, -1); // the count of type 47 sits at 12
    EXPECT_TRUE(ReadGrabStarList(list.data(), list.size(), 12)->pairs.empty());
    EXPECT_FALSE(ReadGrabStarList(list.data(), 23, 20));

    std::vector<BYTE> ids(12 + 4, 0);
    // Multiplied by 4 this count overflows 32 bits, so it has to be cut against the bytes left:
    // (16 - 12) / 4 gives one id.
    Put(ids, 8, 0x7FFFFFFF);
    Put(ids, 12, 1066);
    EXPECT_EQ(*ReadStarPropIds(ids.data(), ids.size(), 8), std::vector<LONG>{1066});
    EXPECT_EQ(*ReadStarPropIds(ids.data(), 8, 4), std::vector<LONG>{});
    EXPECT_FALSE(ReadStarPropIds(ids.data(), 11, 8));
}

namespace {

// Zeroing the record means that any running number seen later was set by CatalogueChunks.
PropInfo Prop(LONG id)
{
    PropInfo p;
    std::memset(&p, 0, sizeof p);
    p.ID = id;
    return p;
}

// Packs two values into one so a single comparison checks order and numbering: 303 is id 3 with
// running number 3. This stays readable for running numbers below 100.
std::vector<LONG> Ids(const std::list<PropInfo>& props)
{
    std::vector<LONG> ids;
    for (const PropInfo& p : props)
        ids.push_back(p.ID * 100 + p.runningNumber);
    return ids;
}

} // namespace

// Each header gives total, count and index. Five props come as chunks 0, 2, 1, and the count
// reaches 2 + 1 + 2 = 5 only with the third Add.
TEST(CatalogueChunks, CompletesOnceOnTheLastChunkInIndexOrder)
{
    CatalogueChunks chunks;
    EXPECT_FALSE(chunks.Add({5, 2, 0}, {Prop(1), Prop(2)}));
    EXPECT_FALSE(chunks.Add({5, 1, 2}, {Prop(5)}));
    EXPECT_TRUE(chunks.Add({5, 2, 1}, {Prop(3), Prop(4)}));
    // Id and running number together: chunk order, then arrival order.
    EXPECT_EQ(Ids(chunks.Take()), (std::vector<LONG>{101, 202, 303, 404, 505}));
    EXPECT_TRUE(chunks.Empty());
}

// The first catalogue stops at two of three props. The new chunk 0 must discard them, or ids 9 and
// 8 would mix into the second one.
TEST(CatalogueChunks, ChunkZeroDropsALostCatalogue)
{
    CatalogueChunks chunks;
    EXPECT_FALSE(chunks.Add({3, 1, 0}, {Prop(9)}));
    EXPECT_FALSE(chunks.Add({3, 1, 1}, {Prop(8)})); // the last chunk never comes
    EXPECT_FALSE(chunks.Add({2, 1, 0}, {Prop(1)}));
    EXPECT_TRUE(chunks.Add({2, 1, 1}, {Prop(2)}));
    EXPECT_EQ(Ids(chunks.Take()), (std::vector<LONG>{101, 202}));
}

TEST(NoticePayloads, CatalogueChunkHeaderNeedsItsFourteenBytes)
{
    std::vector<BYTE> header(14, 0);
    // Three shorts at offsets 8, 10 and 12 end exactly at byte 14. The -1 comes back as it is: the
    // reader does not judge the values.
    const short values[3] = {-1, 40, 2};
    std::memcpy(&header[8], values, 6);
    const auto read = ReadCatalogueChunkHeader(header.data(), header.size());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->expectedTotal, -1);
    EXPECT_EQ(read->count, 40);
    EXPECT_EQ(read->index, 2);
    EXPECT_FALSE(ReadCatalogueChunkHeader(header.data(), 13));
}
