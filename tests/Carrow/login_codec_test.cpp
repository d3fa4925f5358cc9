/*
 * Checks the packets the login requests build and the records the login replies are decoded into.
 * For requests, the header is read as eleven little-endian words and the body from byte 44 is
 * compared with one that Body writes. For replies, Body and Reply make the tagged items and the
 * header, and the decoder writes into records the test owns. Several tests put a value into such a
 * record first, because only then can a field that was left alone be told from one that was
 * cleared.
 */
#include "byte_order.h"
#include "codec/login_replies.h"
#include "codec/login_requests.h"
#include "codec/text_fields.h"
#include "tlv_item.h"
#include "textconv.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Each item takes four bytes ahead of its value, and AddText adds no NUL: the three items of the
// account login come to 12 + 4 + 2 + 64 bytes.
std::vector<BYTE> Body(std::initializer_list<std::pair<SHORT, std::string>> items)
{
    std::vector<BYTE> body;
    TlvWriter w(body);
    for (const auto& [tag, value] : items)
        w.AddText(tag, value);
    return body;
}

// The number is kept as a string of exactly four bytes, so integers and texts can share one item
// list. The string's length carries the zero bytes, which a C string would lose.
std::string Int(LONG v)
{
    std::string s(4, '\0');
    PutLE32(reinterpret_cast<BYTE*>(s.data()), v);
    return s;
}

// Word 1 holds the command and word 3 the result the decoders report. Tests that need other header
// words set them afterwards.
PacketHeader Reply(LONG command, LONG result)
{
    PacketHeader h;
    h.word[1] = command;
    h.word[3] = result;
    return h;
}

} // namespace

TEST(LoginRequests, AccountLoginLayout)
{
    LoginIdentity id;
    id.userId = 0x01020304;
    id.secondValue = 9;
    id.clientVersion = 0x04030201;
    id.value2 = 5;
    AccountLoginRecord account{};
    account.accountId = 0;
    std::strcpy(account.name, "ab");
    std::memset(account.password, 'p', sizeof account.password); // a full field without a NUL
    std::vector<BYTE> p = BuildAccountLoginRequest(id, account);
    // 126 bytes: 44 of header, three item heads of 4, the 4-byte id, 2 for the name and 64 for the
    // password. The password fills its field, so the builder must stop at the field's size and not
    // look for a NUL.
    ASSERT_EQ(p.size(), 60u + 2 + 64);
    // Word 0 is the length of the whole packet, header included. The identity goes to words 2, 4,
    // 6 and 7.
    const LONG words[11] = {126, 8193, 0x01020304, 0, 0x04030201, 0, 5, 9, 0, 0, 0};
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(GetLE32(p.data() + 4 * i), words[i]) << "word " << i;
    std::vector<BYTE> body(p.begin() + 44, p.end());
    std::vector<BYTE> expected = Body({{1, Int(0)}, {2, "ab"}, {3, std::string(64, 'p')}});
    EXPECT_EQ(body, expected);
}

TEST(LoginRequests, ClientLoginAndRefreshLayouts)
{
    // Seven different values, so two fields that changed places would show up in the words below.
    // The last one, 13, travels in the body under tag 27 and not in the header.
    LoginIdentity id{7, 8, 9, 10, 11, 12, 13};
    std::vector<BYTE> login = BuildClientLoginRequest(id, 0x55);
    ASSERT_EQ(login.size(), 52u);
    const LONG loginWords[11] = {52, 8192, 7, 0, 9, 0x55, 10, 8, 11, 12, 0};
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(GetLE32(login.data() + 4 * i), loginWords[i]) << "word " << i;
    EXPECT_EQ(std::vector<BYTE>(login.begin() + 44, login.end()), Body({{27, Int(13)}}));

    std::vector<BYTE> refresh = BuildRefreshRequest(id, 77);
    ASSERT_EQ(refresh.size(), 52u);
    // Same identity as above, but the refresh leaves words 4, 5, 8 and 9 at zero, where the client
    // login has 9, 0x55, 11 and 12. Its second argument goes into tag 1.
    const LONG refreshWords[11] = {52, 8205, 7, 0, 0, 0, 10, 8, 0, 0, 0};
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(GetLE32(refresh.data() + 4 * i), refreshWords[i]) << "word " << i;
    EXPECT_EQ(std::vector<BYTE>(refresh.begin() + 44, refresh.end()), Body({{1, Int(77)}}));
}

TEST(ClientLoginReply, HeaderWordsAndTagsFillTheResultAndServers)
{
    PacketHeader h = Reply(8192, 3);
    h.word[2] = 2;
    h.word[4] = 0x01020304;
    h.word[5] = 5;
    // Words 6 to 10 become 106 to 110, so each value found in a record tells which header word it
    // came from.
    for (int i = 6; i <= 10; ++i)
        h.word[i] = 100 + i;
    // The integer values are mostly ten times their tag for the same reason. The tag-44 text is
    // 129 bytes, one over its limit, and tag 99 is one the decoder has to pass over without
    // failing.
    std::vector<BYTE> body = Body({{24, Int(240)}, {25, Int(250)}, {26, Int(260)}, {27, Int(270)},
                                   {28, Int(4)}, {29, Int(290)}, {43, Int(430)}, {48, Int(480)},
                                   {42, "欢迎"}, {44, std::string(129, 'x')}, {99, "skipped"}});
    ClientLoginResult r{};
    ClientLoginServers s;
    PartnerSite list[kServerListSize] = {};
    DecodeClientLoginReply(h, body.data(), body.size(), 0x0100007F, r, s, list);
    EXPECT_EQ(r.result, 3);
    EXPECT_EQ(r.word2, 2);
    EXPECT_EQ(r.serverVersion, 0x01020304);
    EXPECT_EQ(r.word5, 5);
    EXPECT_EQ(r.serviceServer, 106u);
    EXPECT_EQ(r.updateServer, 107u);
    EXPECT_EQ(r.word8, 108);
    EXPECT_EQ(r.word9, 109);
    EXPECT_EQ(r.word10, 110);
    EXPECT_EQ(r.localAddress, 0x0100007Fu);
    EXPECT_EQ(r.diyIniWordSum, 240);
    EXPECT_EQ(r.streamIniWordSum, 260);
    EXPECT_EQ(r.tag27, 270);
    EXPECT_EQ(r.listValue, 430);
    // The expected text is converted when the test runs, because the ANSI bytes depend on the code
    // page of the machine.
    EXPECT_EQ(std::string(r.tag42Text), WideToAnsi(u"欢迎"));
    EXPECT_EQ(r.tag44Text[0], 0) << "a tag-44 text over 128 bytes is ignored";
    // Some header words land in both records: word 6 is the service server in r and in s, and word
    // 7 the update server in both.
    EXPECT_EQ(s.serviceServer, 106u);
    EXPECT_EQ(s.updateServer, 107u);
    EXPECT_EQ(s.keepAliveServer, 109u);
    EXPECT_EQ(s.channelServer, 110u);
    EXPECT_EQ(s.serviceConnectionServer, 290u);
    EXPECT_EQ(s.updaterWordSum, 250);
    EXPECT_EQ(s.loginFlags, 4);
    EXPECT_EQ(s.loginValue, 480);

    // Tags 20 to 23 override the header words.
    body = Body({{20, Int(1)}, {21, Int(2)}, {22, Int(3)}, {23, Int(4)}});
    // The header still holds 106 to 110 and both records still hold the first reply, so 1 to 4 can
    // only come from the tags, and the zero in serviceConnectionServer shows that the old 290 was
    // cleared.
    DecodeClientLoginReply(h, body.data(), body.size(), 0, r, s, list);
    EXPECT_EQ(r.serviceServer, 1u);
    EXPECT_EQ(r.updateServer, 2u);
    EXPECT_EQ(r.word9, 3);
    EXPECT_EQ(r.word10, 4);
    EXPECT_EQ(s.serviceConnectionServer, 0u) << "reset by every reply";
}

TEST(ClientLoginReply, ServerListRenamesKnownIdsAndKeepsTen)
{
    PartnerSite list[kServerListSize] = {};
    ClientLoginResult r{};
    ClientLoginServers s;
    std::vector<std::pair<SHORT, std::string>> items;
    // A tag-45 id comes first and the tag-46 name after it belongs to that id. Eleven pairs are
    // sent for ten places.
    for (int id = 1; id <= 11; ++id) {
        items.push_back({45, Int(id)});
        items.push_back({46, "site" + std::to_string(id)});
    }
    // Id 3 is already in the list, so its entry gets the new name where it stands and no entry is
    // added, even though the list is full by now.
    items.push_back({45, Int(3)});
    items.push_back({46, "renamed"});
    std::vector<BYTE> body;
    // Body takes an initializer list, which cannot be made from a vector filled in a loop, so the
    // items are written here directly.
    TlvWriter w(body);
    for (const auto& [tag, value] : items)
        w.AddText(tag, value);
    DecodeClientLoginReply(Reply(8192, 0), body.data(), body.size(), 0, r, s, list);
    for (int i = 0; i < kServerListSize; ++i)
        EXPECT_EQ(list[i].id, i + 1);
    EXPECT_EQ(std::u16string(list[2].name), u"renamed");
    // The last place keeps site10: the eleventh pair neither replaces it nor lets its name slip
    // into the entry before it.
    EXPECT_EQ(std::u16string(list[9].name), u"site10");
}

TEST(AccountLoginReply, FillsTheUserAndInfoRecords)
{
    HallUserRecord user{};
    AccountInfoRecord info{};
    info.tag61 = 77; // cleared by every reply
    // Except for tags 1 and 66, each integer has its own tag number as its value, so an integer
    // stored in the wrong field is noticed at once.
    std::vector<BYTE> body = Body({{1, Int(42)}, {2, "昵称"}, {4, "tok"}, {5, Int(5)}, {6, Int(6)}, {7, Int(7)},
                                   {8, "a.gif"}, {9, Int(9)}, {10, Int(10)}, {11, Int(11)}, {12, Int(12)},
                                   {13, Int(13)}, {14, "name"}, {15, Int(15)}, {16, Int(16)}, {17, Int(17)},
                                   {18, Int(18)}, {19, Int(19)}, {47, Int(47)}, {62, "i62"}, {63, "i63"},
                                   {64, "i64"}, {65, "i65"}, {66, Int(1)}, {67, "sign"}, {68, Int(68)},
                                   {69, Int(69)}});
    DecodeAccountLoginReply(Reply(8193, 0), body.data(), body.size(), user, info);
    EXPECT_EQ(user.userId, 42);
    EXPECT_EQ(std::u16string(user.nickName), u"昵称");
    EXPECT_STREQ(user.token, "tok");
    EXPECT_EQ(std::u16string(user.avatar), u"a.gif");
    EXPECT_EQ(std::u16string(user.userName), u"name");
    EXPECT_STREQ(user.signText, "sign");
    // Pairs of what was decoded and what was sent. The cast gives roleWord the pair's LONG type.
    const std::pair<LONG, LONG> ints[] = {
        {user.tag5, 5}, {user.tag6, 6}, {user.tag7, 7}, {user.secondFlags, 9},
        {static_cast<LONG>(user.roleWord), 10}, {user.tag11, 11}, {user.experience, 12},
        {user.accountNumber, 13}, {user.coins, 15}, {user.dotMoney, 16}, {user.lockedMoney, 17},
        {user.money, 18}, {user.tag19, 19}, {user.extraFlags, 47}, {user.tag68, 68}, {user.hdFlag, 69}};
    for (const auto& [got, want] : ints)
        EXPECT_EQ(got, want);
    EXPECT_EQ(info.tag61, 0);
    EXPECT_EQ(info.valid, 1);
    EXPECT_STREQ(info.tag62, "i62");
    EXPECT_STREQ(info.tag65, "i65");
}

TEST(AccountLoginReply, AFailureKeepsEverythingButTheResult)
{
    HallUserRecord user{};
    // Differs from the 42 in the body, so the check below proves that tag 1 was not taken over
    // when the header's result is 5.
    user.userId = 1000000123;
    AccountInfoRecord info{};
    info.valid = 1;
    std::vector<BYTE> body = Body({{1, Int(42)}});
    DecodeAccountLoginReply(Reply(8193, 5), body.data(), body.size(), user, info);
    EXPECT_EQ(user.loginResult, 5);
    EXPECT_EQ(user.userId, 1000000123);
    // The info record is not kept like the user record: it is cleared on a failure too, so the
    // valid flag of an earlier login does not survive.
    EXPECT_EQ(info.valid, 0);
}

TEST(AccountLoginReply, TextsAreCutInsideTheirFieldsAndLimitsAreKept)
{
    struct Case {
        const char* name;
        SHORT tag;
        std::string value;
        std::u16string nick;
        std::string token;
    };
    // The nickname has two limits. More than 64 incoming bytes drop it completely; otherwise it is
    // cut to 31 UTF-16 units and a NUL. In the third row, 30 letters and one four-byte character
    // make 34 bytes but 32 units; a cut at 31 would leave half of the pair, so 30 units remain.
    const std::vector<Case> cases = {
        {"nick over 64 bytes is ignored", 2, std::string(65, 'n'), u"", ""},
        {"nick of 64 bytes is cut to 31 units", 2, std::string(64, 'n'), std::u16string(31, u'n'), ""},
        {"a cut never splits a surrogate pair", 2, std::string(30, 'n') + "\xF0\x9F\x98\x80", std::u16string(30, u'n'), ""},
        {"token is cut to 63 bytes and terminated", 4, std::string(100, 't'), u"", std::string(63, 't')},
    };
    for (const Case& c : cases) {
        HallUserRecord user{};
        AccountInfoRecord info{};
        std::vector<BYTE> body = Body({{c.tag, c.value}});
        DecodeAccountLoginReply(Reply(8193, 0), body.data(), body.size(), user, info);
        EXPECT_EQ(std::u16string(user.nickName), c.nick) << c.name;
        // strnlen keeps the read inside the field should the NUL be missing; the next check then
        // looks for the NUL itself.
        EXPECT_EQ(std::string(user.token, strnlen(user.token, sizeof user.token)), c.token) << c.name;
        EXPECT_EQ(user.token[63], 0) << c.name;
    }
}

TEST(AccountLoginReply, IntegerTagsShorterThanFourBytesAreSkipped)
{
    HallUserRecord user{};
    user.money = 3;
    AccountInfoRecord info{};
    // Two bytes where four are needed. The old 3 has to stay: neither 0 nor the 0x0201 that a
    // short read would give may replace it.
    std::vector<BYTE> body = Body({{18, "\x01\x02"}});
    DecodeAccountLoginReply(Reply(8193, 0), body.data(), body.size(), user, info);
    EXPECT_EQ(user.money, 3);
}

TEST(RefreshReply, TakesOnlyTheIdAndInfoTags)
{
    HallUserRecord user{};
    AccountInfoRecord info{};
    // Tags 2 and 18 fill the nickname and the money in a login reply. The refresh passes over them
    // and takes only tag 1 for the user and the tags 61 and 66 for the info record.
    std::vector<BYTE> body = Body({{1, Int(42)}, {2, "nick"}, {18, Int(100)}, {61, Int(61)}, {66, Int(1)}});
    DecodeRefreshReply(Reply(8205, 0), body.data(), body.size(), user, info);
    EXPECT_EQ(user.userId, 42);
    EXPECT_EQ(user.nickName[0], 0);
    EXPECT_EQ(user.money, 0);
    EXPECT_EQ(info.tag61, 61);
    EXPECT_EQ(info.valid, 1);
}

TEST(TextFields, AnsiCutNeverSplitsADoubleByteCharacter)
{
    char field[6];
    // Filled with x so that the NUL in the last byte can only come from the conversion.
    std::memset(field, 'x', sizeof field);
    // Six bytes hold five of text and the NUL. The letter and two characters take 1 + 2 + 2 = 5,
    // and the third character no longer fits.
    Utf8ToAnsiField(field, "a中文字"); // "a" + three two-byte GBK characters
    EXPECT_EQ(std::string(field), "a" + WideToAnsi(u"中文"));
    EXPECT_EQ(field[5], 0);
}
