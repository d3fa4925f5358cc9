/*
 * Runs one sample string through trimming, slicing, searching, replacing, comparing and
 * formatting, then checks a bounded copy that ends its result inside the destination.
 */
#include "cstring.h"

#include <gtest/gtest.h>

TEST(CString, EditingCalls)
{
    CString s(u"  Hello, World  ");
    s.Trim();
    EXPECT_EQ(s, u"Hello, World");
    EXPECT_EQ(s.Left(5), u"Hello");
    EXPECT_EQ(s.Right(5), u"World");
    EXPECT_EQ(s.Mid(7), u"World");
    EXPECT_EQ(s.Mid(7, 100), u"World");
    EXPECT_EQ(s.Mid(100), u"");
    EXPECT_EQ(s.Find(u'o'), 4);
    // The start index 5 skips the o at 4, so the next match is at 8; a start past the end gives
    // -1.
    EXPECT_EQ(s.Find(u'o', 5), 8);
    EXPECT_EQ(s.Find(u"World"), 7);
    EXPECT_EQ(s.Find(u'o', 99), -1);
    EXPECT_EQ(s.ReverseFind(u'o'), 8);
    EXPECT_EQ(s.Replace(u"o", u"0"), 2);
    EXPECT_EQ(s, u"Hell0, W0rld");
    EXPECT_EQ(CString(u"abcABC").MakeUpper(), u"ABCABC");
    EXPECT_EQ(CString(u"ÀÉ").MakeLower(), u"àé");
    EXPECT_EQ(CString(u"xyz").CompareNoCase(u"XYZ"), 0);
    EXPECT_LT(CString(u"abc").CompareNoCase(u"ABD"), 0);

    CString f;
    f.Format(u"%d-%s", 3, u"x");
    f.AppendFormat(u"/%u", 9u);
    EXPECT_EQ(f, u"3-x/9");

    CString b;
    char16_t* p = b.GetBuffer(8);
    p[0] = u'o';
    p[1] = u'k';
    p[2] = 0;
    // The text went straight into the buffer, so the length is taken from the NUL: 2, not the 8
    // asked for.
    b.ReleaseBuffer();
    EXPECT_EQ(b, u"ok");
    EXPECT_EQ(b.GetLength(), 2);
}

TEST(WideCopy, AlwaysTerminatesInsideTheBuffer)
{
    char16_t buf[4] = {u'x', u'x', u'x', u'x'};
    WideCopy(buf, 4, u"abcdef");
    EXPECT_EQ(std::u16string(buf), u"abc");
    WideCopy(buf, 4, nullptr);
    EXPECT_EQ(buf[0], 0);
}
