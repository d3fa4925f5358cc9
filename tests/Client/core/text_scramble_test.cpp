#include "cipher_key.h"
#include "text_scramble.h"
#include "textconv.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A text of exactly `bytes` ANSI bytes, Chinese characters among ASCII.
CString TextOfBytes(int bytes)
{
    std::u16string text;
    int n = 0;
    while (n + 2 <= bytes) {
        text += (n % 4 == 0) ? u"密" : u"a1";
        n += 2;
    }
    if (n < bytes)
        text += u'z';
    return CString(text);
}

} // namespace

TEST(ScrambleText, RoundTripsEveryUsableLength)
{
    for (int bytes : {1, 2, 7, 8, 55, 56, 64, 127}) {
        const CString plain = TextOfBytes(bytes);
        ASSERT_EQ(WideToAnsi(plain.str()).size(), static_cast<size_t>(bytes));
        const CString hex = ScrambleText(plain, 1);
        EXPECT_EQ(hex.GetLength(), (bytes / 8 + 1) * 16) << bytes;
        EXPECT_EQ(ScrambleText(hex, 0), plain) << bytes << " bytes";
    }
}

// Passwords of 56 bytes and more encipher to 128 and more hexadecimal
// characters, all of which must be taken when reading them back.
TEST(ScrambleText, LongPasswordsReadBack)
{
    const CString plain = TextOfBytes(127);
    const CString hex = ScrambleText(plain, 1);
    ASSERT_EQ(hex.GetLength(), 256);
    EXPECT_EQ(ScrambleText(hex, 0), plain);
    EXPECT_EQ(ScrambleText(hex + u"0", 0), u"");
}

TEST(ScrambleText, UnusableInputGivesEmptyText)
{
    EXPECT_EQ(ScrambleText(u"", 1), u"");
    EXPECT_EQ(ScrambleText(u"", 0), u"");
    EXPECT_EQ(ScrambleText(TextOfBytes(128), 1), u"");
    EXPECT_EQ(ScrambleText(u"密" + CString(TextOfBytes(126)), 1), u""); // 128 bytes once narrowed
}

// Fixtures enciphered by an independent DES under the default key text, as
// the settings files of earlier clients hold them.
TEST(ScrambleText, ReadsPasswordsOfEarlierSettingsFiles)
{
    ASSERT_EQ(GetCipherKeyText(), kDefaultCipherKeyText);
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"secret", u"8043F98BF2608BA6"},
        {u"password", u"525BE51D02B08F633975D23118920E36"},
        {u"密码123", u"731F0F59824787A9"},
    };
    for (const auto& [plain, hex] : cases) {
        EXPECT_EQ(ScrambleText(plain, 1), hex);
        EXPECT_EQ(ScrambleText(hex, 0), plain);
        EXPECT_EQ(ScrambleText(CString(hex).MakeLower(), 0), plain);
    }
}

TEST(ScrambleText, ReplacesWhatAnsiCannotHold)
{
    EXPECT_EQ(ScrambleText(ScrambleText(u"aกb", 1), 0), u"a?b");
}

TEST(UnscrambleText, EnciphersRawBytesLikeScrambleText)
{
    const std::string gbk = WideToAnsi(u"密码123");
    EXPECT_EQ(UnscrambleText(gbk.data(), static_cast<int>(gbk.size())), u"731F0F59824787A9");
    const std::string longest(127, 'q');
    EXPECT_EQ(UnscrambleText(longest.data(), 127), ScrambleText(CString(std::u16string(127, u'q')), 1));
    EXPECT_EQ(UnscrambleText(longest.data(), 0), u"");
    EXPECT_EQ(UnscrambleText(std::string(128, 'q').data(), 128), u"");
    EXPECT_EQ(UnscrambleText(nullptr, 4), u"");
}
