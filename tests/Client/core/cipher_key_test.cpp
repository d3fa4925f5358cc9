/*
 * Checks how the key text behind ScrambleText is picked, refused and replaced by the default. A
 * test either writes a value to Server.ini in a scratch folder and loads it from there, or sets it
 * directly, then looks at the stored text and at ciphertexts. The key text outlives a single test,
 * so the fixture restores the default after each one.
 */
#include "cipher_key.h"
#include "paths.h"
#include "profile.h"
#include "text_scramble.h"
#include "textconv.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// A program folder of its own, and the default key text back afterwards.
class CipherKeySetting : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/cipher_key_test_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_folder = CString(Utf8ToWide(pattern)) + u"/";
        SetAppPathOverride(m_folder);
    }
    void TearDown() override
    {
        SetAppPathOverride(CString());
        DeleteTree(m_folder);
        SetCipherKeyText(kDefaultCipherKeyText);
    }
    void Configure(const char16_t* value)
    {
        ASSERT_TRUE(WritePrivateProfileStringW(u"Security", u"CipherKey", value, m_folder + u"Server.ini"));
    }

    CString m_folder;
};

} // namespace

TEST_F(CipherKeySetting, ReadsTheConfiguredKeyText)
{
    Configure(u"ab");
    LoadCipherKeySetting();
    EXPECT_EQ(GetCipherKeyText(), u"ab");
    // Under key bytes 63 64 00 00 00 00 00 00, enciphered independently.
    EXPECT_EQ(ScrambleText(u"secret", 1), u"2D5CD51192F046CB");
    EXPECT_EQ(ScrambleText(u"2D5CD51192F046CB", 0), u"secret");
}

TEST_F(CipherKeySetting, KeyBytesWrapAt128)
{
    // For "ab" the bytes 61 62 gave key bytes 63 64, a shift of 2. Here '~' is 7E, and the same
    // shift takes it to 80 hex, which is 128.
    ASSERT_TRUE(SetCipherKeyText(u"~}|{"));
    EXPECT_EQ(ScrambleText(u"secret", 1), u"6215F568902408B0");
}

TEST_F(CipherKeySetting, PasswordsReadBackOnlyUnderTheirKeyText)
{
    const CString hex = ScrambleText(u"secret", 1);
    Configure(u"Qz9#kp!x");
    LoadCipherKeySetting();
    ASSERT_EQ(GetCipherKeyText(), u"Qz9#kp!x");
    EXPECT_NE(ScrambleText(u"secret", 1), hex);
    EXPECT_NE(ScrambleText(hex, 0), u"secret");
}

TEST_F(CipherKeySetting, UnusableOrMissingValuesGiveTheDefault)
{
    // null deletes the key again.
    const char16_t* const values[] = {u"toolongkey", u"密钥", u"tab\there", u"  ", nullptr};
    for (const char16_t* value : values) {
        // Starts from a different valid text, so that finding the default afterwards shows that
        // the load put it there.
        SetCipherKeyText(u"other");
        Configure(value);
        LoadCipherKeySetting();
        EXPECT_EQ(GetCipherKeyText(), kDefaultCipherKeyText) << (value ? WideToUtf8(value) : "no key");
    }
}

TEST_F(CipherKeySetting, SetRefusesUnusableKeyTexts)
{
    EXPECT_TRUE(SetCipherKeyText(u"12345678"));
    EXPECT_EQ(GetCipherKeyText(), u"12345678");
    // A refused text does not leave the previous one in force: "12345678" gives way to the
    // default.
    EXPECT_FALSE(SetCipherKeyText(u""));
    EXPECT_EQ(GetCipherKeyText(), kDefaultCipherKeyText);
    EXPECT_FALSE(SetCipherKeyText(u"123456789"));
    EXPECT_EQ(GetCipherKeyText(), kDefaultCipherKeyText);
}
