#include "cstring.h"

#include <gtest/gtest.h>

#include <climits>

TEST(FormatText, ConversionsTheClientUses)
{
    struct Case {
        std::u16string got;
        std::u16string want;
    };
    const Case cases[] = {
        {FormatText(u"%s|%d", u"名字", -12), u"名字|-12"},
        {FormatText(u"%u", 4294967295u), u"4294967295"},
        {FormatText(u"%x %X", 0xBEEFu, 0xBEEFu), u"beef BEEF"},
        {FormatText(u"%08x", 0x1234u), u"00001234"},
        {FormatText(u"%02X%02X%02X", 255, 0, 10), u"FF000A"},
        {FormatText(u"%c%c", u'中', u'A'), u"中A"},
        {FormatText(u"100%%"), u"100%"},
        {FormatText(u"[%5d][%-5d]", 42, 42), u"[   42][42   ]"},
        {FormatText(u"[%*d]", 4, 7), u"[   7]"},
        {FormatText(u"%ld", static_cast<long>(INT_MIN)), u"-2147483648"},
        {FormatText(u"%I64d %lld", static_cast<long long>(-5000000000LL), 5000000000LL), u"-5000000000 5000000000"},
        {FormatText(u"%.2s", u"abcdef"), u"ab"},
        {FormatText(u"%.1f", 2.25), u"2.2"},
        {FormatText(u"%hs", "\xD6\xD0"), u"中"}, // narrow text is GBK
        {FormatText(u"%s", static_cast<const char16_t*>(nullptr)), u"(null)"},
        {FormatText(u"%q stays"), u"%q stays"},
        {FormatText(u"tail %"), u"tail %"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.want);
}

TEST(FormatText, PlainIntegersAre32Bit)
{
    // A DWORD passed to %d reads back signed, as on Windows.
    EXPECT_EQ(FormatText(u"%d", 0xFFFFFFFFu), u"-1");
}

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
