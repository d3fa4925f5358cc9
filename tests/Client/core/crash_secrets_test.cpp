/*
 * Checks that texts registered as secrets are overwritten with stars in raw bytes, whichever
 * encoding they turn up in. Two tests add texts by hand and one lets CollectCrashSecrets take them
 * from g_GlobalData; Masked then runs the mask over a copy of some bytes for comparison.
 * PrepareCrashSecrets runs first wherever a match is expected.
 */
#include "crash_memory.h"
#include "crash_secrets.h"
#include "global_data.h"
#include "textconv.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

std::string Utf16Bytes(const std::u16string& text)
{
    // The length is passed in bytes, two per UTF-16 unit, because the zero high bytes of plain
    // letters would end a C string early.
    return std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2);
}

// Hides each secret form at an odd offset between harmless bytes.
std::string Surround(const std::string& secret) { return "x" + secret + "-keep-" + secret + "yz"; }

std::string Masked(const CCrashSecrets& secrets, std::string bytes)
{
    secrets.Mask(reinterpret_cast<BYTE*>(bytes.data()), bytes.size());
    return bytes;
}

TEST(CrashSecrets, MasksEveryFormOfAWideOrNarrowText)
{
    PrepareCrashSecrets();
    const std::u16string password = u"pass\u5bc6\u7801\u00e9"; // a character GBK lacks too
    const std::u16string sign = u"\u4eca\u5929 ok";
    CCrashSecrets secrets;
    secrets.AddWide(password.data(), static_cast<int>(password.size()));
    std::string signGbk = WideToAnsi(sign);
    secrets.AddAnsi(signGbk.data(), static_cast<int>(signGbk.size()));
    const std::string forms[] = {
        Utf16Bytes(password), WideToUtf8(password), WideToAnsi(password),
        Utf16Bytes(sign),     WideToUtf8(sign),     signGbk,
    };
    for (const std::string& form : forms) {
        SCOPED_TRACE(form);
        // The same secret stands twice in the bytes, so a mask that stopped after its first hit
        // would fail.
        std::string masked = Masked(secrets, Surround(form));
        // One star replaces one byte, not one character: the password has 7 characters, so its
        // UTF-16 form needs 14 stars and its UTF-8 form 12.
        std::string stars(form.size(), '*');
        EXPECT_EQ(masked, "x" + stars + "-keep-" + stars + "yz");
    }
    // E5 is the first byte of the password's fourth-from-plain character in UTF-8, so this is a
    // mere beginning of the secret and must stay readable.
    EXPECT_EQ(Masked(secrets, "pas pass\xe5 nothing"), "pas pass\xe5 nothing");
}

TEST(CrashSecrets, EmptyTextsMaskNothing)
{
    CCrashSecrets secrets;
    secrets.AddWide(u"", 0);
    secrets.AddAnsi("", 0);
    // An empty text must not take an entry, since it would match at any position.
    EXPECT_EQ(secrets.Count(), 0);
    EXPECT_EQ(Masked(secrets, "anything"), "anything");
}

TEST(CrashSecrets, CollectsTheSavedPasswordAndTheSignText)
{
    PrepareCrashSecrets();
    ASSERT_TRUE(crash_memory::Prepare());
    // g_GlobalData is shared by the whole test process, so both fields are saved here and put back
    // at the end.
    CString oldPassword = g_GlobalData.LastAccount.password;
    HallUserRecord oldUser = g_GlobalData.CurrentUser;
    g_GlobalData.LastAccount.password = u"letmein-\u5bc6";
    std::string sign = WideToAnsi(u"\u5fc3\u60c5\u4e0d\u9519");
    std::strcpy(g_GlobalData.CurrentUser.signText, sign.c_str());
    CCrashSecrets secrets;
    CollectCrashSecrets(secrets);
    std::string memory = "[" + Utf16Bytes(u"letmein-\u5bc6") + "][" + WideToUtf8(u"\u5fc3\u60c5\u4e0d\u9519") + "]";
    std::string masked = Masked(secrets, memory);
    EXPECT_EQ(masked, "[" + std::string(Utf16Bytes(u"letmein-\u5bc6").size(), '*') + "][" +
                          std::string(WideToUtf8(u"\u5fc3\u60c5\u4e0d\u9519").size(), '*') + "]");
    g_GlobalData.LastAccount.password = oldPassword;
    g_GlobalData.CurrentUser = oldUser;
}

} // namespace
