/*
 * Checks the two command grammars that arrive as text: room links, and user commands whose names
 * and passwords are UTF-8 written as hexadecimal digits. The link table runs ParseRoomLink and
 * then asks the result for the address and port of a network area. The other tests call
 * DecodeHexUtf8 directly and through ParseUserCommand, which first settles the command kind and
 * then reads the keys of that kind.
 */
#include "cstring_print.h"
#include "web_command_text.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>

namespace {

DWORD Ip(const char* text) { return ::inet_addr(text); }

struct LinkCase {
    const char16_t* text;
    int networkArea;
    DWORD roomId;
    DWORD address;
    LONG port;
    BOOL invisible;
};

class RoomLinks : public testing::TestWithParam<LinkCase> {};

TEST_P(RoomLinks, PickTheRoomAndTheAddressOfTheNetworkArea)
{
    const LinkCase& c = GetParam();
    RoomLinkValues link = ParseRoomLink(c.text);
    EXPECT_EQ(link.roomId, c.roomId);
    EXPECT_EQ(link.AddressFor(c.networkArea), c.address);
    EXPECT_EQ(link.PortFor(c.networkArea), c.port);
    EXPECT_EQ(link.invisible, c.invisible);
}

constexpr const char16_t* kBoth = u"zwlive://EnterRoom/?roomid=5&ip=1.2.3.4&ipc=5.6.7.8&port=1&portc=2";

// Address and port are chosen together. With portc=2 but no ipc=, area 2 gets port 1, so an
// address is not joined with the port of the other pair.
INSTANTIATE_TEST_SUITE_P(
    Table, RoomLinks,
    testing::Values(LinkCase{u"zwlive://EnterRoom/?roomid=88", 1, 88, 0, 0, FALSE},
                    LinkCase{kBoth, 2, 5, Ip("5.6.7.8"), 2, FALSE}, LinkCase{kBoth, 1, 5, Ip("1.2.3.4"), 1, FALSE},
                    // Area 2 without an "ipc=" address keeps the "ip=" pair.
                    LinkCase{u"zwlive://EnterRoom/?roomid=5&ip=1.2.3.4&port=1&portc=2", 2, 5, Ip("1.2.3.4"), 1, FALSE},
                    // Keys are found whatever their case; values lose leading blanks.
                    LinkCase{u"ZWLIVE://ENTERROOM/?ROOMID=  77&IP= 9.8.7.6&PORT=1600", 1, 77, Ip("9.8.7.6"), 1600, FALSE},
                    // The presence of isys= alone asks for an invisible entry.
                    LinkCase{u"zwlive://EnterRoom/?roomid=3&isys=0", 1, 3, 0, 0, TRUE},
                    // An "ip=" without an address is no address (not 255.255.255.255).
                    LinkCase{u"zwlive://EnterRoom/?roomid=3&ip=&port=9", 1, 3, 0, 9, FALSE},
                    LinkCase{u"zwlive://EnterRoom/?roomid=3&ip=", 1, 3, 0, 0, FALSE},
                    LinkCase{u"zwlive://EnterRoom/?roomid=3&ip=host.example", 1, 3, 0, 0, FALSE},
                    // Numbers stop at the first non-digit; no room id is room 0.
                    LinkCase{u"zwlive://EnterRoom/?roomid=12ab&port=80x", 1, 12, 0, 80, FALSE},
                    LinkCase{u"zwlive://EnterRoom/?ip=1.2.3.4", 1, 0, Ip("1.2.3.4"), 0, FALSE}));

TEST(RoomLinks, ReadTheRemainingKeys)
{
    RoomLinkValues link =
        ParseRoomLink(u"zwlive://EnterRoom/?roomid=9&parterid=4&chnlid=2&roomtype=10&gamename=DouDiZhu&gameid=33");
    EXPECT_EQ(link.partnerCode, 4);
    EXPECT_EQ(link.channelId, 2);
    EXPECT_EQ(link.roomKind, 10);
    // The game name comes back in lower case, whatever case the link used.
    EXPECT_EQ(link.gameName, CString(u"doudizhu"));
    EXPECT_EQ(link.gameId, 33);
}

TEST(HexUtf8, DecodesPairsOfDigitsAsUtf8)
{
    EXPECT_EQ(DecodeHexUtf8(u"41"), CString(u"A"));
    // Every two digits make one byte, and three bytes make one character here: e6b58b is the first
    // and e8af95 the second.
    EXPECT_EQ(DecodeHexUtf8(u"e6b58be8af95"), CString(u"测试"));
    EXPECT_EQ(DecodeHexUtf8(u"E6B58BE8AF95"), CString(u"测试"));
    EXPECT_EQ(DecodeHexUtf8(u""), CString());
    // A zero byte ends the text.
    EXPECT_EQ(DecodeHexUtf8(u"410042"), CString(u"A"));
    // 2046 digits give 1023 bytes of 0x44, the letter D. One digit more yields empty text, not a
    // shortened result.
    EXPECT_EQ(DecodeHexUtf8(CString(u'4', 2046)).GetLength(), 1023);
    EXPECT_EQ(DecodeHexUtf8(CString(u'4', 2047)), CString());
}

TEST(UserCommands, TheFirstCommandFoundWinsAndReadsItsKeys)
{
    // The digits decode byte by byte: 74 65 73 74 is "test" and 61 62 63 is "abc". The unknown key
    // x is passed over.
    UserCommand login = ParseUserCommand(u"zwlive://userlogin?name=74657374&pass=616263&x=1");
    EXPECT_EQ(login.kind, UserCommandKind::Login);
    EXPECT_EQ(login.name, CString(u"test"));
    EXPECT_EQ(login.password, CString(u"abc"));

    UserCommand info = ParseUserCommand(u"zwlive://UserInfo?result=1&nick=e5bca0&hdimgage=Face/3.BMP&userid=10002");
    EXPECT_EQ(info.kind, UserCommandKind::UserInfo);
    EXPECT_EQ(info.result, 1);
    EXPECT_EQ(info.nick, CString(u"张"));
    EXPECT_EQ(info.image, CString(u"Face/3.BMP")); // from the text as it came
    EXPECT_EQ(info.userId, 10002);
    // An absent sex reads as -1, so it can be told from a sent 0. An absent amount, such as
    // storeMoney below, reads as 0.
    EXPECT_EQ(info.sex, -1);

    UserCommand money = ParseUserCommand(u"zwlive://userstoremoney?dotmoney=500");
    EXPECT_EQ(money.kind, UserCommandKind::StoreMoney);
    EXPECT_EQ(money.dotMoney, 500);
    EXPECT_EQ(money.storeMoney, 0);

    UserCommand pean = ParseUserCommand(u"zwlive://userexchangepean?dotmoney=7&goldenpean=9");
    EXPECT_EQ(pean.kind, UserCommandKind::ExchangePean);
    EXPECT_EQ(pean.dotMoney, 7);
    EXPECT_EQ(pean.goldenPean, 9);

    EXPECT_EQ(ParseUserCommand(u"zwlive://somethingelse?x=1").kind, UserCommandKind::None);
}

TEST(UserCommands, RenameNeedsAPositiveResult)
{
    // The name 41 is present and would decode to "A", but with result 0 it is not taken over, so a
    // refused rename cannot change the shown name.
    UserCommand none = ParseUserCommand(u"zwlive://userchangroom?result=0&name=41");
    EXPECT_EQ(none.kind, UserCommandKind::ChangeRoom);
    EXPECT_TRUE(none.name.IsEmpty());
    UserCommand one = ParseUserCommand(u"zwlive://userchangroom?result=1&name=41");
    EXPECT_EQ(one.result, 1);
    EXPECT_EQ(one.name, CString(u"A"));
}

TEST(UserCommands, ThirdLoginTakesTheJsonUpToItsFirstBrace)
{
    EXPECT_EQ(ParseUserCommand(u"zwlive://userthirdlogin?json={\"a\":1}&tail").json, CString(u"{\"a\":1}"));
    // Without a closing brace the JSON runs to the end of the text and is passed on incomplete;
    // rejecting it is left to whoever parses it.
    EXPECT_EQ(ParseUserCommand(u"zwlive://userthirdlogin?json={\"a\":1").json, CString(u"{\"a\":1"));
    // "json=" at the very start of the text does not count.
    EXPECT_TRUE(ParseUserCommand(u"json=://userthirdlogin{}").json.IsEmpty());
}

} // namespace
