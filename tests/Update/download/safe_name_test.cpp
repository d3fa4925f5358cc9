/*
 * Checks which file names IsSafeRelativeName accepts as staying inside a folder, with one list of
 * names to take and one to refuse.
 */
#include "safe_name.h"

#include <gtest/gtest.h>

TEST(SafeName, AcceptsNamesInsideTheFolderOnly)
{
    const std::u16string good[] = {u"/Item/gift.png", u"gift.png", u"\\Item\\a b.gif", u"/礼物/1.png",
                                   u"/a/.hidden", u"/Temp/x", u"/x..y"};
    for (const auto& n : good)
        EXPECT_TRUE(IsSafeRelativeName(n)) << testing::PrintToString(n);
    // Dots count only as a whole path part, so /x..y above passes. The staging folder is refused
    // in either case. The last name needs its length to keep the zero character.
    const std::u16string bad[] = {u"", u"/", u"//server/share", u"/a//b", u"/../x", u"/a/../../x", u"..\\x",
                                  u"/a/..", u"./x", u"C:\\x", u"/C:/x", u"/a:b", u"/a/", u"/a\nb",
                                  u"/$Temp$/x", u"/$temp$", std::u16string(u"/a\0b", 4)};
    for (const auto& n : bad)
        EXPECT_FALSE(IsSafeRelativeName(n)) << testing::PrintToString(n);
}
