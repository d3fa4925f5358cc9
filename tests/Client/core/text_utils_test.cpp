/*
 * Checks the small text helpers and the checksum against fixed results: numbers, versions and
 * colours as text, conversions between UTF-16, UTF-8 and ANSI, and hexadecimal digits to bytes.
 * The functions share no state, so the tests are independent. Most of the edge cases concern
 * output buffers: what is counted, where a text is cut and when nothing is written.
 */
#include "crc32.h"
#include "text_utils.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(TextUtils, FormatsUnsignedDecimals)
{
    EXPECT_EQ(FormatUInt(0), u"0");
    EXPECT_EQ(FormatUInt(4294967295u), u"4294967295");
}

TEST(TextUtils, WideToUtf8StringConvertsChineseAndEmpty)
{
    EXPECT_EQ(WideToUtf8String(CString()), "");
    EXPECT_EQ(WideToUtf8String(u"密码a"), "\xE5\xAF\x86\xE7\xA0\x81" "a");
}

TEST(TextUtils, Utf8ToWideFillsBufferOrFails)
{
    char16_t out[8];
    EXPECT_EQ(Utf8ToWide("\xE5\xAF\x86" "ab", -1, out, 8), 4); // the terminator counts
    EXPECT_EQ(std::u16string(out), u"密ab");
    // With an explicit length the terminator is neither converted nor counted, so the result is 3
    // and not 4.
    EXPECT_EQ(Utf8ToWide("abc", 3, out, 8), 3);
    // Six characters and the terminator need 7 places; with 4 the call gives 0 and not a shortened
    // text.
    EXPECT_EQ(Utf8ToWide("abcdef", -1, out, 4), 0);
    EXPECT_EQ(Utf8ToWide(nullptr, -1, out, 4), 0);
}

TEST(TextUtils, WideToAnsiBufferCutsWholeCharactersAndTerminates)
{
    char buf[6];
    // Filled with x so that a missing terminator would show in the comparisons below.
    std::memset(buf, 'x', sizeof buf);
    // "ab密码" is a, b and two double-byte characters: 6 bytes.
    EXPECT_EQ(WideToAnsiBuffer(u"ab密码", buf, 6), 4);
    EXPECT_STREQ(buf, "ab\xC3\xDC");
    // One of the 4 bytes is kept for the terminator. The 3 left would hold a, b and half of a
    // character, so 2 are used.
    EXPECT_EQ(WideToAnsiBuffer(u"ab密码", buf, 4), 2); // the cut lands inside 密
    EXPECT_STREQ(buf, "ab");
    EXPECT_EQ(WideToAnsiBuffer(u"abc", buf, 1), 0);
    EXPECT_STREQ(buf, "");
}

TEST(TextUtils, VersionTextShowsBytesThreeTwoOne)
{
    // The lowest byte, here 05, is not shown.
    EXPECT_EQ(GetVersionText(0x02030405), u"V 2.3.4");
    EXPECT_EQ(GetVersionText(0xFF0A0000), u"V 255.10.0");
}

TEST(TextUtils, ColorToHexIsRedGreenBlue)
{
    // RGB() keeps red in the lowest byte, so printing the number as it is would give 0000FF.
    EXPECT_EQ(ColorToHex(RGB(255, 0, 0)), u"FF0000");
    EXPECT_EQ(ColorToHex(RGB(0x12, 0xAB, 0x0C)), u"12AB0C");
}

TEST(TextUtils, HexToBytes)
{
    struct Case {
        const char* text;
        int outputSize;
        int written;
        std::vector<BYTE> bytes;
    };
    // Two characters make a byte and an odd last one makes its own, so "0aF" needs 2 bytes. The
    // size is checked before anything is written.
    const Case cases[] = {
        {"0aFF", 2, 2, {0x0A, 0xFF}},
        {"0aF", 2, 2, {0x0A, 0x0F}}, // odd last character alone
        {"0aF", 1, 0, {}},           // needs two bytes: nothing written
        {"0a0b0c", 2, 0, {}},
        {"1G", 1, 1, {0x01}}, // a non-digit ends the number
        {"G1", 1, 1, {0x00}},
        {"", 0, 0, {}},
    };
    for (const Case& c : cases) {
        BYTE out[4] = {0xEE, 0xEE, 0xEE, 0xEE};
        EXPECT_EQ(HexToBytes(c.text, out, c.outputSize), c.written) << c.text;
        for (size_t i = 0; i < c.bytes.size(); ++i)
            EXPECT_EQ(out[i], c.bytes[i]) << c.text << " byte " << i;
        // Bytes after the result must still hold the 0xEE they were filled with.
        for (size_t i = c.bytes.size(); i < 4; ++i)
            EXPECT_EQ(out[i], 0xEE) << c.text << " wrote past byte " << i;
    }
}

TEST(Crc32, MatchesTheStandardCheckValue)
{
    EXPECT_EQ(Crc32("123456789", 9), 0xCBF43926u);
    EXPECT_EQ(Crc32("", 0), 0u);
    EXPECT_EQ(Crc32("The quick brown fox jumps over the lazy dog", 43), 0x414FA339u);
}
