#include "textconv.h"

#include <gtest/gtest.h>

TEST(TextConv, Utf8RoundTrips)
{
    const std::u16string samples[] = {
        u"", u"plain", u"中文字符", u"emoji \U0001F600 pair", u"mix é ß 日本",
    };
    for (const auto& s : samples)
        EXPECT_EQ(Utf8ToWide(WideToUtf8(s)), s);
    EXPECT_EQ(WideToUtf8(u"中"), "\xE4\xB8\xAD");
}

TEST(TextConv, MalformedUtf8BecomesReplacement)
{
    struct Case {
        std::string in;
        std::u16string want;
    };
    const Case cases[] = {
        {"a\xFF" "b", u"a\uFFFDb"},
        {"\xE4\xB8", u"\uFFFD"},          // cut sequence
        {"\xC0\xAF", u"\uFFFD"},          // overlong
        {"\xED\xA0\x80", u"\uFFFD"},      // encoded surrogate
        {"x\x80y", u"x\uFFFDy"},          // stray continuation
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utf8ToWide(c.in), c.want) << c.in;
    // An unpaired surrogate does not break the output either.
    EXPECT_EQ(WideToUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
}

TEST(TextConv, AnsiIsGbk)
{
    EXPECT_EQ(WideToAnsi(u"中文"), "\xD6\xD0\xCE\xC4");
    EXPECT_EQ(AnsiToWide("\xD6\xD0\xCE\xC4"), u"中文");
    EXPECT_EQ(WideToAnsi(u"abc"), "abc");
    // Characters GBK cannot hold become '?'.
    EXPECT_EQ(WideToAnsi(u"a\U0001F600b"), "a?b");
    // A lone lead byte at the end and an invalid pair never crash.
    EXPECT_EQ(AnsiToWide("ab\xD6"), u"ab\uFFFD");
    EXPECT_EQ(AnsiToWide("\xFF\xFF"), u"\uFFFD\uFFFD");
}

TEST(TextConv, Win32BufferRules)
{
    // -1 converts and counts the terminator; size 0 asks for the size.
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "ab", -1, nullptr, 0), 3);
    char16_t wide[8] = {};
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "ab", -1, wide, 8), 3);
    EXPECT_EQ(std::u16string(wide), u"ab");
    // Too small a target gives 0.
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "abcdef", 6, wide, 3), 0);
    // Strict mode refuses malformed input.
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, "a\xFF", 2, wide, 8), 0);
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "\xD6\xD0", 2, wide, 8), 1);
    EXPECT_EQ(wide[0], u'中');

    char narrow[8] = {};
    BOOL usedDefault = FALSE;
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"中", -1, narrow, 8, nullptr, &usedDefault), 3);
    EXPECT_FALSE(usedDefault);
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"\U0001F600", 2, narrow, 8, nullptr, &usedDefault), 1);
    EXPECT_TRUE(usedDefault);
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"中", 1, narrow, 2, nullptr, nullptr), 0);
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"中", 1, nullptr, 0, nullptr, nullptr), 3);
}
