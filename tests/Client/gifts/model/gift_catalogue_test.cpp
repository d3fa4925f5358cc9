/*
 * Checks the gift catalogue on its way from XML to use. The first tests feed strings to the reader
 * and look at list sizes, field values and cut texts; the file test adds what loading does to the
 * disk. The later tests build PropInfo lists in memory and check lookup, the image jobs worked out
 * from an incoming and a current list, and the swap that replaces the current catalogue. No state
 * passes from one test to the next.
 */
#include "gift_catalogue.h"

#include "cstring_print.h"
#include "format_text.h"
#include "paths.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Comparing the fields directly would compare pointers; the string made here compares characters,
// and it relies on the terminator inside the field.
std::u16string Text(const WCHAR* field) { return field; }

TEST(GiftCatalogueReader, TakesTheFirstChildAndItsSiblingWhateverTheirNames)
{
    // Position decides the meaning: the first child of the root holds the categories and its
    // sibling holds the props, so A and B serve as well as other tags.
    const GiftCatalogue c = ReadGiftCatalogue(
        "<?xml version=\"1.0\"?><body><A><Category ID=\"7\" Name=\"热门\" Index=\"2\"/></A>"
        "<B><Prop ID=\"1002\" Name=\"玫瑰\" UNIT=\"朵\" PRICEDOT=\"10\" PRICEOLD=\"12\" RECVCOIN=\"3\" "
        "category=\"7\" ModifyTime=\"99\" Lucky=\"1\" SWFPATH=\"Item\\1002.swf\"/><Prop ID=\"12abc\"/></B></body>");
    ASSERT_EQ(c.categories.size(), 1u);
    EXPECT_EQ(c.categories[0].ID, 7);
    EXPECT_EQ(c.categories[0].Index, 2);
    EXPECT_EQ(Text(c.categories[0].Name), u"热门");
    ASSERT_EQ(c.props.size(), 2u);
    const PropInfo& rose = c.props.front();
    // runningNumber is the 1-based position in the document, so it is 1 here and 2 for the next
    // entry, whatever their IDs.
    EXPECT_EQ(rose.runningNumber, 1);
    EXPECT_EQ(rose.ID, 1002);
    EXPECT_EQ(Text(rose.UNIT), u"朵");
    EXPECT_EQ(rose.PRICEDOT, 10);
    EXPECT_EQ(rose.PRICEOLD, 12);
    EXPECT_EQ(rose.RECVCOIN, 3);
    EXPECT_EQ(rose.ModifyTime, 99);
    EXPECT_EQ(rose.Lucky, 1);
    EXPECT_EQ(Text(rose.SWFPATH), u"Item\\1002.swf");
    // Missing attributes read as zero or empty; numbers keep their leading digits.
    const PropInfo& bare = c.props.back();
    EXPECT_EQ(bare.runningNumber, 2);
    EXPECT_EQ(bare.ID, 12);
    EXPECT_EQ(bare.PRICEDOT, 0);
    EXPECT_EQ(Text(bare.Name), u"");
}

TEST(GiftCatalogueReader, ShapesOfTheDocument)
{
    struct Case {
        const char* xml;
        size_t categories, props;
    };
    // In the third row C is empty and still counts as the category list, so the two props come
    // from P. The cut-off row loses even its complete Category: a parse failure yields two empty
    // lists, not a partial catalogue.
    const Case cases[] = {
        {"<body><C><Category ID=\"1\"/></C></body>", 1, 0},  // one child: no props
        {"<body/>", 0, 0},                                   // no children
        {"<body><C/><P><Prop/><Prop/></P><X><Prop/></X></body>", 0, 2}, // a third child is not read
        {"<body><C><Category ID=\"1\"/>", 0, 0},             // does not parse
        {"", 0, 0},
    };
    for (const Case& c : cases) {
        const GiftCatalogue catalogue = ReadGiftCatalogue(c.xml);
        EXPECT_EQ(catalogue.categories.size(), c.categories) << c.xml;
        EXPECT_EQ(catalogue.props.size(), c.props) << c.xml;
    }
}

TEST(GiftCatalogueReader, CutsTextsToTheirFields)
{
    // 40 characters come back as 31 and 20 as 9, with a terminator still in place, or Text would
    // read on past the field.
    const std::string forty(40, 'n');
    const std::string longUnit(20, 'u');
    const GiftCatalogue c = ReadGiftCatalogue("<body><C><Category Name=\"" + forty + "\"/></C><P><Prop Name=\"" + forty +
                                              "\" UNIT=\"" + longUnit + "\"/></P></body>");
    ASSERT_EQ(c.props.size(), 1u);
    EXPECT_EQ(Text(c.categories[0].Name), std::u16string(31, u'n'));
    EXPECT_EQ(Text(c.props.front().Name), std::u16string(31, u'n'));
    EXPECT_EQ(Text(c.props.front().UNIT), std::u16string(9, u'u'));
}

TEST(GiftCatalogueFile, MissingFileIsCreatedEmptyAndADamagedOneIsLeftAlone)
{
    TempFolder dir;
    const CString missing = dir.wideFile("stage1.xml");
    EXPECT_TRUE(LoadGiftCatalogueFile(missing).props.empty());
    // Starting from x shows that the read replaced the contents, so the empty result comes from
    // the created file and not from an untouched variable.
    std::string bytes = "x";
    ASSERT_TRUE(ReadFileBytes(NativePath(missing), bytes));
    EXPECT_EQ(bytes, "");

    const CString damaged = dir.wideFile("stage2.xml");
    // The text breaks off inside the Prop tag, after a complete Category. Nothing is taken from
    // it, and the bytes on disk must stay as they were instead of giving way to an empty file.
    const std::string junk = "<body><C><Category ID=\"1\"/></C><P><Prop ID=";
    ASSERT_TRUE(WriteFileAtomic(NativePath(damaged), junk));
    const GiftCatalogue c = LoadGiftCatalogueFile(damaged);
    EXPECT_TRUE(c.categories.empty());
    EXPECT_TRUE(c.props.empty());
    ASSERT_TRUE(ReadFileBytes(NativePath(damaged), bytes));
    EXPECT_EQ(bytes, junk);
}

PropInfo Prop(LONG id, LONG modified = 0, LONG category = 1, const char16_t* swf = u"")
{
    // Value initialisation zeroes what is not set below, so the other texts start out empty and
    // terminated.
    PropInfo p{};
    p.ID = id;
    p.ModifyTime = modified;
    p.category = category;
    CopyPropText(p.SWFPATH, std::size(p.SWFPATH), swf);
    return p;
}

TEST(GiftCatalogueLookup, FirstEntryWinsAndAMissOnlyReports)
{
    std::list<PropInfo> props{Prop(5, 1), Prop(5, 2)};
    // The 77 is overwritten by the hit on 5; the miss on 6 then leaves that earlier result in
    // place, so a caller must test the return value and not look at out.
    PropInfo out = Prop(77);
    EXPECT_TRUE(FindProp(props, 5, out));
    EXPECT_EQ(out.ModifyTime, 1);
    EXPECT_FALSE(FindProp(props, 6, out));
    EXPECT_EQ(out.ModifyTime, 1);
}

TEST(GiftCatalogueImages, JobsForNewOrChangedEntries)
{
    struct Case {
        PropInfo prop;
        bool secondSite;
        const char16_t *flash, *small; // the picture and animation always come
    };
    // An entry gets a job when its ID is absent here or its ModifyTime differs, so 1001 with time
    // 6 gets one and 1001 with time 5 gets none.
    const std::list<PropInfo> current{Prop(1001, 5)};
    // The flash name is built from the ID, not from SWFPATH: x.swf on 2110 gives 2110.swf. A set
    // SWFPATH also brings the small image for 2110, which goes without one when the path is empty.
    const Case cases[] = {
        {Prop(1001, 6), false, u"", u"1001_4.png"},                     // changed time
        {Prop(1002, 0, 1, u"Item\\1002.swf"), false, u"1002.swf", u"1002_4.png"},
        {Prop(1003, 0, 4), false, u"", u""},                            // category 4
        {Prop(1003, 0, 4), true, u"", u"1003_4.png"},                   // ... on the second site
        {Prop(2058), false, u"", u""},
        {Prop(2110), false, u"", u""},
        {Prop(2110, 0, 1, u"x.swf"), false, u"2110.swf", u"2110_4.png"},
    };
    for (const Case& c : cases) {
        const auto jobs = CollectMissingImages({c.prop}, current, c.secondSite);
        ASSERT_EQ(jobs.size(), 1u) << c.prop.ID;
        EXPECT_EQ(Text(jobs[0].picture), std::u16string(FormatText(u"%d_6.png", static_cast<int>(c.prop.ID))));
        EXPECT_EQ(Text(jobs[0].animation), FormatText(u"%d_1.gif", static_cast<int>(c.prop.ID)));
        EXPECT_EQ(Text(jobs[0].flash), c.flash) << c.prop.ID;
        EXPECT_EQ(Text(jobs[0].small), c.small) << c.prop.ID;
    }
    EXPECT_TRUE(CollectMissingImages({Prop(1001, 5)}, current, false).empty());
}

TEST(GiftCatalogueSwap, TakesOnlyACompleteCatalogue)
{
    GiftCatalogue current, incoming;
    current.props = {Prop(1)};
    current.categories = {PropCategory{0, 1, {}}};
    incoming.props = {Prop(2), Prop(3)};
    EXPECT_FALSE(SwapInCatalogue(current, incoming)); // no categories
    EXPECT_EQ(current.props.size(), 1u);
    incoming.categories = {PropCategory{0, 9, {}}};
    EXPECT_TRUE(SwapInCatalogue(current, incoming));
    EXPECT_EQ(current.props.size(), 2u);
    EXPECT_EQ(current.categories[0].ID, 9);
    // The incoming lists end up empty and do not hold the old catalogue, so the caller has nothing
    // left to read from them.
    EXPECT_TRUE(incoming.props.empty());
    EXPECT_TRUE(incoming.categories.empty());
}

} // namespace
