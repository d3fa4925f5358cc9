/*
 * Checks printf-style formatting into UTF-16 text, from widths, hex and 64-bit integers to narrow
 * strings and null pointers. Unknown or unfinished conversions have to come out as written.
 */
#include "format_text.h"

#include <gtest/gtest.h>

#include <climits>

TEST(FormatText, ConversionsTheClientUses)
{
    struct Case {
        std::u16string got;
        std::u16string want;
    };
    // Each row formats its text while the table is built, because the argument types differ from
    // row to row. 2.25 is exact in binary, so %.1f meets a tie and rounds to the even digit, 2.2.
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
