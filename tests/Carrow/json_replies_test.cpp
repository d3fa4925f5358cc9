// The JSON bodies: members missing, extra or of the wrong type leave their
// fields empty, and a body that is no JSON of the expected shape gives nothing.
#include "codec/json_replies.h"

#include <gtest/gtest.h>

namespace {

const BYTE* Bytes(const std::string& s) { return reinterpret_cast<const BYTE*>(s.data()); }

// The length passed on leaves out the string's terminating NUL, so a decoder has to find the end
// of the text by size.
template <class Decode>
auto Parse(Decode decode, const std::string& json)
{
    return decode(Bytes(json), json.size());
}

} // namespace

TEST(PackageJson, ElementsFillTheirRecords)
{
    // The second element carries a wrong type in nearly every member: text for a number, a number
    // and a null for texts, an object for a number. The third is no object at all. None of them
    // makes the whole reply fail.
    auto packages = Parse(DecodePackages, R"([
        {"packageid": 1, "packageinfo": 2, "packagetypeinfo": 3, "packageuseinfo": 4, "useuserflag": 5,
         "giftid": 6, "ordernum": 7, "packagename": "礼包", "packagecontext": "内容", "packagepic": "p.png",
         "modifytime": 1700000000123, "unknown": [1, 2]},
        {"packageid": "8", "packagename": 9, "packagecontext": null, "giftid": 2.9, "ordernum": {"a": 1},
         "modifytime": -1},
        "not an object"
    ])");
    ASSERT_TRUE(packages);
    ASSERT_EQ(packages->size(), 3u);
    const PackageRecord& p = (*packages)[0];
    EXPECT_EQ(p.packageId, 1);
    EXPECT_EQ(p.packageInfo, 2);
    EXPECT_EQ(p.packageTypeInfo, 3);
    EXPECT_EQ(p.packageUseInfo, 4);
    EXPECT_EQ(p.useUserFlag, 5);
    EXPECT_EQ(p.giftId, 6);
    EXPECT_EQ(p.orderNum, 7);
    EXPECT_EQ(std::u16string(p.name), u"礼包");
    EXPECT_EQ(std::u16string(p.context), u"内容");
    EXPECT_EQ(std::u16string(p.picture), u"p.png");
    EXPECT_EQ(LONGLONG{p.modifyTime}, 1700000000123LL); // copied: the packed field may sit unaligned

    const PackageRecord& odd = (*packages)[1];
    EXPECT_EQ(odd.packageId, 0) << "a number as text is no number";
    EXPECT_EQ(odd.name[0], 0);
    EXPECT_EQ(odd.picture[0], 0) << "a missing picture is an empty text";
    // The fraction is dropped, not rounded: 2.9 gives 2.
    EXPECT_EQ(odd.giftId, 2);
    EXPECT_EQ(odd.orderNum, 0);
    EXPECT_EQ(LONGLONG{odd.modifyTime}, -1);
    // An element that is no object still takes its place as an empty record, so a record's index
    // matches its element's position in the array.
    EXPECT_EQ((*packages)[2].packageId, 0);
}

TEST(PackageJson, LongTextsAreCutAndOtherShapesGiveNothing)
{
    // The picture of a cut text: 100 characters go in and 63 units come back. Building the
    // u16string reads up to the NUL, so the check also needs the cut text to be terminated.
    auto packages = Parse(DecodePackages, "[{\"packagename\": \"" + std::string(100, 'n') + "\"}]");
    ASSERT_TRUE(packages);
    EXPECT_EQ(std::u16string((*packages)[0].name), std::u16string(63, u'n'));
    // An empty array is a valid reply with no records, which callers can tell from the empty
    // result a bad body gives.
    EXPECT_TRUE(Parse(DecodePackages, "[]")->empty());
    // In order: an object where an array is expected, an array that is never closed, an empty
    // body, a text at the top level, and a valid array with something after it.
    for (const char* bad : {"{\"packageid\": 1}", "[{\"packageid\": 1}", "", "\"text\"", "[] trailing"})
        EXPECT_FALSE(Parse(DecodePackages, bad)) << bad;
    // A parser that recursed once per bracket without a limit could run out of stack here; the
    // decoder has to return an empty result instead.
    EXPECT_FALSE(Parse(DecodePackages, std::string(200000, '['))) << "deep nesting, unclosed";
}

TEST(AccountStreamJson, ItemsOnlyWithoutAnError)
{
    // The bare 7 counts as a third item with zero fields, just as a package element that is no
    // object does.
    auto items =
        Parse(DecodeAccountStream, R"({"errorno": 0, "userid": 5, "info": [{"ID": 1, "NUM": 2}, {"ID": 3}, 7]})");
    ASSERT_TRUE(items);
    ASSERT_EQ(items->size(), 3u);
    EXPECT_EQ((*items)[0].id, 1);
    EXPECT_EQ((*items)[0].num, 2);
    EXPECT_EQ((*items)[1].num, 0);
    EXPECT_EQ((*items)[2].id, 0);
    // A nonzero errorno drops the items even when they are present, but the reply still counts as
    // read: the result is there and its list is empty.
    EXPECT_TRUE(Parse(DecodeAccountStream, R"({"errorno": 3, "info": [{"ID": 1}]})")->empty());
    EXPECT_TRUE(Parse(DecodeAccountStream, R"({"info": {"ID": 1}})")->empty()) << "info that is no array";
    EXPECT_EQ(Parse(DecodeAccountStream, R"({"info": [{"ID": 1}]})")->size(), 1u) << "no errorno is no error";
    EXPECT_FALSE(Parse(DecodeAccountStream, "[1]"));
}

TEST(ActivityJson, FieldsFromTheirKeys)
{
    // The two flash names are compared as UTF-16 texts, while the stage lists stay narrow strings
    // that keep their commas unsplit.
    auto a = Parse(DecodeActivity, R"({"id": 4, "flash": "a.swf", "effectflash": "b.swf", "isactive": 1,
        "createtime": 1700000000000, "effectsec": 5, "swfwidth": 640, "swfheight": 480, "maxlevel": 9,
        "game_stage_id": "1,2,3", "game_level": 2, "need_stage_count": "3,3"})");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->id, 4);
    EXPECT_EQ(std::u16string(a->flash), u"a.swf");
    EXPECT_EQ(std::u16string(a->effectFlash), u"b.swf");
    EXPECT_EQ(a->isActive, 1);
    EXPECT_EQ(LONGLONG{a->createTime}, 1700000000000LL);
    EXPECT_EQ(a->effectSec, 5);
    EXPECT_EQ(a->swfWidth, 640);
    EXPECT_EQ(a->swfHeight, 480);
    EXPECT_EQ(a->maxLevel, 9);
    EXPECT_STREQ(a->gameStageId, "1,2,3");
    EXPECT_EQ(a->gameLevel, 2);
    EXPECT_STREQ(a->needStageCount, "3,3");

    // Wrong types in both directions: text for a number leaves 0, and a number for a text leaves
    // an empty text, in wide and narrow fields alike.
    auto sparse = Parse(DecodeActivity, R"({"id": "4", "flash": 1, "game_stage_id": 12})");
    ASSERT_TRUE(sparse);
    EXPECT_EQ(sparse->id, 0);
    EXPECT_EQ(sparse->flash[0], 0);
    EXPECT_EQ(sparse->gameStageId[0], 0);
    EXPECT_FALSE(Parse(DecodeActivity, "[]"));
    EXPECT_FALSE(Parse(DecodeActivity, "{\"id\": "));
}
