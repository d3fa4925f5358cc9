/*
 * Checks how JSON replies become plain structs: package results, catalogue chunks, categories and
 * package counts, and which folder the item pictures come from. Text that cannot be read gives an
 * empty optional, whereas a member missing from a package result is just zero, so callers must
 * test the optional before using the fields.
 */
#include "prop_result_json.h"

#include "textconv.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(PackageResultJson, MembersInTheirOrderMissingOnesZero)
{
    const auto r = ReadPackageResult(R"({"errorno":0,"userid":20000001,"packageid":1066,"touserid":30000001,
        "realpackagenum":2,"packagenumleft":7,"valuerealpresent":50,"valueresult":3,"valueflag":3,"opflag":5,
        "allpoint":4294967301,"allscore":"12","sendhide":1,
        "wininfo":{"money10times":1,"money50times":2,"money500times":3,"money10win":10,"money50win":100,"money500win":1000}})");
    ASSERT_TRUE(r);
    // 4294967301 is 2^32 + 5, stored low half first as 5, 1. The quoted "12" is read as the number
    // 12.
    const LONG expected[23] = {0, 20000001, 1066, 30000001, 2, 7, 50, 3, 3, 5, 5, 1, 12, 0, 1, 1, 0, 1, 2, 3, 10, 100, 1000};
    // Comparing raw bytes fixes the order and size of the fields together; a field inserted or
    // moved in the struct fails here.
    EXPECT_EQ(std::memcmp(&*r, expected, sizeof expected), 0) << "the 92 bytes kept, allpoint split into halves";
    // Adds the three win amounts, 10 + 100 + 1000, not the counts of wins.
    EXPECT_EQ(r->TotalWin(), 1110);

    const auto bare = ReadPackageResult(R"({"errorno":5})");
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->errorno, 5);
    EXPECT_EQ(bare->hasWinInfo, 0);
    EXPECT_EQ(bare->userid, 0);

    // "[1,2]" is valid JSON but not an object, and is refused like the cut-off texts.
    for (const char* broken : {"", "{", "[1,2]", "{\"errorno\":}"})
        EXPECT_FALSE(ReadPackageResult(broken)) << broken;
}

TEST(PropCatalogueJson, ChunkRecordsWithTheirPicturePaths)
{
    const std::string name = WideToAnsi(u"玫瑰");
    const std::string json = R"({"STAGEINFO":[{"ID":12,"NAME":")" + name +
                             R"(","UNIT":"朵朵朵朵朵朵朵朵朵朵朵朵","CATEGORY":3,"PRICEDOT":100,"HASSWF":1,"SHOWSEC":5},
        {"ID":13,"NAME":"b"},7]})";
    const auto props = ReadPropChunk(json, u"Item\\");
    ASSERT_TRUE(props);
    ASSERT_EQ(props->size(), 2u) << "elements that are not objects are skipped";
    const PropInfo& rose = (*props)[0];
    EXPECT_EQ(rose.ID, 12);
    EXPECT_EQ(std::u16string(rose.Name), u"玫瑰");
    // Twelve characters go in and nine remain; the string is read up to its terminator, so the cut
    // must leave one.
    EXPECT_EQ(std::u16string(rose.UNIT).size(), 9u) << "cut to its field";
    EXPECT_EQ(rose.category, 3);
    EXPECT_EQ(rose.PRICEDOT, 100);
    EXPECT_EQ(rose.SHOWSEC, 5);
    EXPECT_EQ(std::u16string(rose.PICPATH), u"Item\\12_6.png");
    EXPECT_EQ(std::u16string(rose.GIFPATH), u"Item\\12_1.gif");
    EXPECT_EQ(std::u16string(rose.SWFPATH), u"Item\\12.swf");
    EXPECT_EQ(std::u16string((*props)[1].SWFPATH), u"") << "no Flash without HASSWF 1";
    EXPECT_FALSE(ReadPropChunk("{\"STAGEINFO\":[", u"Item\\"));
}

// The partner is compared before the room kind: partner 7 equal to own 7 gives the plain folder
// even for kind 11, which gives the KTV folder to partner 9.
TEST(PropCatalogueJson, FolderByPartnerAndRoomKind)
{
    struct Case {
        LONG partner, own, kind;
        const char16_t* folder;
    };
    for (const Case& c : {Case{0, 7, 1, u"Item\\"}, Case{7, 7, 11, u"Item\\"}, Case{9, 7, 11, u"Item_KTV\\"},
                          Case{9, 7, 1, u"Item9\\"}})
        EXPECT_EQ(PropItemFolder(c.partner, c.own, c.kind).str(), c.folder) << c.partner << " " << c.kind;
}

TEST(PropCatalogueJson, CategoriesAndPackageCounts)
{
    // ORDERID lands in Index and ID in ID; the different values 2 and 5 would expose a swap.
    const auto categories = ReadPropCategories(R"({"CATEGORY":[{"ORDERID":2,"ID":5,"NAME":"热门礼物"}]})");
    ASSERT_TRUE(categories);
    ASSERT_EQ(categories->size(), 1u);
    EXPECT_EQ((*categories)[0].Index, 2);
    EXPECT_EQ((*categories)[0].ID, 5);
    EXPECT_EQ(std::u16string((*categories)[0].Name), u"热门礼物");
    EXPECT_FALSE(ReadPropCategories("not json"));

    // A NUM of 0 is a successful read with count 0, not a failure.
    const auto count = ReadPackageCount(R"({"userid":1,"ID":1020,"NUM":0})");
    ASSERT_TRUE(count);
    EXPECT_EQ(count->propId, 1020);
    EXPECT_EQ(count->count, 0);
}
