/*
 * Checks the filter that turns each link prefix in a text into a single blank. FindLinks does so
 * in place for a set of prefixes. BlankOutNoCase handles one pattern and writes to a separate
 * buffer, returning the new length or -1.
 */
#include "link_filter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::u16string RunFindLinks(const std::u16string& text, int* result)
{
    // FindLinks changes the text it is given, so it gets a writable copy with a terminator that
    // the length does not count.
    std::vector<char16_t> buf(text.begin(), text.end());
    buf.push_back(0);
    *result = FindLinks(buf.data(), static_cast<int>(text.size()));
    return std::u16string(buf.data());
}

} // namespace

TEST(FindLinks, BlanksEveryPrefixWhateverItsCase)
{
    struct Case {
        std::u16string text;
        std::u16string expected;
    };
    // One blank stands for a whole prefix, however long: nine letters of www in mixed case shrink
    // to three blanks. With only one slash, "http:/" is no prefix.
    const Case cases[] = {
        {u"see HTTP://Www.site.cn now", u"see   .site.cn now"},
        {u"rtsp://a file://b FILE://c", u" a  b  c"},
        {u"wwwWWWwWw", u"   "},
        {u"http:/ no link 你好", u"http:/ no link 你好"},
        {u"", u""},
    };
    for (const Case& c : cases) {
        int result = 0;
        EXPECT_EQ(RunFindLinks(c.text, &result), c.expected);
        EXPECT_EQ(result, static_cast<int>(c.expected.size()));
    }
}

TEST(BlankOutNoCase, LeavesTheCallersPatternAsItIs)
{
    char16_t pattern[] = u"abc";
    char16_t out[16];
    EXPECT_EQ(BlankOutNoCase(u"xABCx", pattern, out, 16), 3);
    EXPECT_EQ(std::u16string(out), u"x x");
    EXPECT_EQ(std::u16string(pattern), u"abc");
}

TEST(BlankOutNoCase, TooSmallOutputFailsWithoutWriting)
{
    char16_t out[4] = {u'#', u'#', u'#', u'#'};
    // The result "ab   cd" has 7 characters and needs 8 with its terminator, but there is room for
    // 4.
    EXPECT_EQ(BlankOutNoCase(u"ab www cd", u"www", out, 4), -1);
    EXPECT_EQ(std::u16string(out, 4), u"####");
    EXPECT_EQ(BlankOutNoCase(u"abc", u"x", out, 3), -1); // no room for the terminator
    EXPECT_EQ(BlankOutNoCase(u"abc", u"x", out, 0), -1);
    EXPECT_EQ(BlankOutNoCase(nullptr, u"x", out, 4), -1);
    EXPECT_EQ(BlankOutNoCase(u"abc", u"x", out, 4), 3);
}

TEST(BlankOutNoCase, SearchesOnlyTheFirst1024Characters)
{
    // The first www covers positions 1020 to 1022 and b is at 1023. The second www starts at 1024,
    // just past the limit, and is copied unchanged, so the length is 1020 + 1 + 1 + 3 = 1025.
    const std::u16string text = std::u16string(1020, u'a') + u"www" + u"b" + u"www";
    std::vector<char16_t> out(text.size() + 1);
    const int length = BlankOutNoCase(text.c_str(), u"www", out.data(), static_cast<int>(out.size()));
    const std::u16string expected = std::u16string(1020, u'a') + u" b" + u"www";
    EXPECT_EQ(std::u16string(out.data()), expected);
    EXPECT_EQ(length, static_cast<int>(expected.size()));
}
