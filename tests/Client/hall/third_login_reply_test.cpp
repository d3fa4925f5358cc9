/*
 * Checks how the JSON reply of an outside sign-in is copied into a HallUserRecord. Each test
 * passes kFull, a changed copy of it or broken text to ReadThirdLoginReply, then looks at the
 * return value and the record. A false return has two meanings here: text that does not parse
 * leaves the record alone, while a missing member leaves it partly filled.
 */
#include "cstring_print.h"
#include "textconv.h"
#include "third_login_reply.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

constexpr const char16_t* kFull =
    u"{\"UserId\":10002,\"UserName\":\"tester\",\"Nick\":\"测试员\",\"headpic\":\"3.bmp\",\"Account\":700,"
    u"\"exp\":5,\"sign\":\"S1G\",\"token\":\"T0K\",\"flag\":64,\"sex\":3,\"hdflag\":1,\"coin\":11,"
    u"\"lockmoney\":12,\"score\":13,\"exflag\":14}";

TEST(ThirdLoginReply, FillsTheCurrentUserFromAFullReply)
{
    HallUserRecord user;
    // Filled with a non-zero pattern so that the zero checks at the end prove the reader clears
    // the record itself.
    std::memset(&user, 0x5A, sizeof user);
    ASSERT_TRUE(ReadThirdLoginReply(kFull, user));
    EXPECT_EQ(user.userId, 10002);
    EXPECT_EQ(CString(user.userName), CString(u"tester"));
    EXPECT_EQ(CString(user.nickName), CString(u"测试员"));
    EXPECT_EQ(CString(user.avatar), CString(u"3.bmp"));
    EXPECT_EQ(user.dotMoney, 700);
    EXPECT_EQ(user.experience, 5);
    EXPECT_STREQ(user.signText, "S1G");
    EXPECT_STREQ(user.token, "T0K");
    // "flag" gives 64 and the lowest bit of "sex" 3 adds 1, hence 65.
    EXPECT_EQ(user.roleWord, 65u); // bit 0 from "sex"
    EXPECT_EQ(user.hdFlag, 1);
    EXPECT_EQ(user.coins, 13);     // "score" replaces "coin"
    EXPECT_EQ(user.lockedMoney, 12);
    EXPECT_EQ(user.extraFlags, 14);
    // What the reply does not carry is cleared.
    EXPECT_EQ(user.loginResult, 0);
    EXPECT_EQ(user.money, 0);
}

TEST(ThirdLoginReply, AMissingMemberStopsWithTheEarlierOnesKept)
{
    CString noExflag = kFull;
    noExflag.Replace(u",\"exflag\":14", u"");
    HallUserRecord user{};
    // False does not mean an untouched record: the members read before the missing one have
    // already been stored.
    EXPECT_FALSE(ReadThirdLoginReply(noExflag, user));
    EXPECT_EQ(user.userId, 10002);
    EXPECT_EQ(user.coins, 13);
    EXPECT_EQ(user.extraFlags, 0);
}

TEST(ThirdLoginReply, TextThatDoesNotParseChangesNothing)
{
    HallUserRecord user{};
    user.userId = 77;
    for (const char16_t* text : {u"", u"{\"UserId\":", u"[1,2]", u"not json"})
        EXPECT_FALSE(ReadThirdLoginReply(text, user)) << WideToUtf8(text);
    EXPECT_EQ(user.userId, 77);
}

TEST(ThirdLoginReply, LongTextsAreCutToTheirFields)
{
    CString longNames = kFull;
    // The quotes are part of the search text, so only the value is replaced. The temporary CString
    // lives until the call ends, which keeps its GetString pointer valid.
    longNames.Replace(u"\"tester\"", (u"\"" + CString(u'n', 40) + u"\"").GetString());
    longNames.Replace(u"\"3.bmp\"", (u"\"" + CString(u'p', 30) + u"\"").GetString());
    longNames.Replace(u"\"T0K\"", (u"\"" + CString(u't', 80) + u"\"").GetString());
    HallUserRecord user{};
    ASSERT_TRUE(ReadThirdLoginReply(longNames, user));
    // Each text loses its tail but stays terminated: 31 of 40, 21 of 30 and 63 of 80 characters
    // remain.
    EXPECT_EQ(CString(user.userName).GetLength(), 31);
    EXPECT_EQ(CString(user.avatar).GetLength(), 21);
    EXPECT_EQ(std::strlen(user.token), 63u);
}

} // namespace
