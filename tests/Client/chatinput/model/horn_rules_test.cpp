/*
 * Checks the horn messages and room notices from rule to wire: which kinds a role may pick, how
 * each text is composed and cut, and the exact bytes or JSON that are sent. Text lengths count
 * UTF-16 units, while record lengths count bytes, so many expected numbers differ by a factor of
 * two plus a header. Records are compared as hex dumps in memory order, which shows the low byte
 * of a number first.
 */
#include "chat_input_fixture.h"
#include "horn_requests.h"
#include "horn_rules.h"
#include "room_notice_form.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// kPatrol contains the 0x4 bit of kSys, so a test for that bit alone accepts both.
constexpr DWORD kSys = 0x4, kPatrol = 0x44, kRoomManager = 0x8, kVip1 = 0x2, kVip4 = 0x400, kOwner = 0x200000;

std::string Hex(const void* data, size_t size)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < size; ++i) {
        // The unsigned byte keeps both halves within 0 to 15, so they can index the digits.
        const BYTE b = static_cast<const BYTE*>(data)[i];
        out += digits[b >> 4];
        out += digits[b & 0xF];
    }
    return out;
}

std::string Utf16Hex(const char16_t* text)
{
    // The terminating zero is not included, which matches records that carry text without one.
    return Hex(text, std::char_traits<char16_t>::length(text) * 2);
}

TEST(HornRules, KindsCarryTheirLimitsButtonsAndPrices)
{
    struct Case {
        int kind;
        UINT radio;
        int limit;
        bool font, colour, faces, target;
        HornEditColor edit;
        const char16_t* key;
    };
    const Case cases[] = {
        {kHornSmall, 5045, 120, false, true, true, false, HornEditColor::HornColor, u"IDS_277_5047"},
        {kHornBig, 5061, 180, false, true, true, false, HornEditColor::HornColor, u"IDS_277_5065"},
        {kHornTempNotice, 5046, 180, true, false, true, false, HornEditColor::NoticeFormat, u"IDS_277_5052"},
        {kHornFlyScreen, 1330, 20, false, false, false, true, HornEditColor::Black, nullptr},
    };
    for (const Case& c : cases) {
        const HornKindRule& rule = HornKindRuleOf(c.kind);
        EXPECT_EQ(rule.radio, c.radio);
        EXPECT_EQ(rule.limit, c.limit);
        EXPECT_EQ(rule.fontButton, c.font) << c.kind;
        EXPECT_EQ(rule.colorButton, c.colour) << c.kind;
        EXPECT_EQ(rule.faceButton, c.faces) << c.kind;
        EXPECT_EQ(rule.targetRow, c.target) << c.kind;
        EXPECT_EQ(rule.editColor, c.edit) << c.kind;
        // The fly screen kind has no price key; null is turned into an empty string, since
        // building a string from null is not allowed.
        EXPECT_EQ(rule.priceKey ? std::u16string(rule.priceKey) : u"", c.key ? std::u16string(c.key) : u"");
    }
}

TEST(HornRules, RadioRowByModeRightsAndPackage)
{
    struct Case {
        bool hornMode, newDialog;
        int packageMode;
        DWORD role;
        std::vector<UINT> row;
    };
    // Outside horn mode the row is just the notice button. In horn mode of the new dialog, package
    // mode 0 offers both 5045 and 1330, 1 only the first and 2 only the second. kSys and kPatrol
    // get 5061 added at the end in each of these modes.
    const Case cases[] = {
        {true, false, 0, 0, {5045, 1330}},
        {true, false, 0, kSys, {5045, 1330, 5061}},
        {true, false, 0, kPatrol, {5045, 1330, 5061}},
        {true, false, 2, 0, {5045, 1330}}, // the classic dialog ignores the package
        {false, false, 0, kSys, {5046}},
        {true, true, 0, 0, {5045, 1330}},
        {true, true, 1, 0, {5045}},
        {true, true, 1, kSys, {5045, 5061}},
        {true, true, 2, 0, {1330}},
        {true, true, 2, kPatrol, {1330, 5061}},
        {false, true, 2, 0, {5046}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HornRadioRow(c.hornMode, c.newDialog, c.packageMode, c.role), c.row)
            << c.hornMode << c.newDialog << c.packageMode << " " << c.role;
    const RECT third = HornRadioRect(2, 3, 2);
    EXPECT_EQ(third.left, 202);
    EXPECT_EQ(third.top, 40);
    EXPECT_EQ(third.right - third.left, 90);
    EXPECT_EQ(third.bottom - third.top, 20);
}

TEST(HornRules, TempNoticeRightsAndEmoticonLists)
{
    struct Case {
        DWORD role;
        bool notice, listA, listB;
    };
    // The rights do not nest: a room manager may send notices but has neither face list, while VIP
    // 3 and the seller have both lists but no notice right.
    const Case cases[] = {
        {0, false, false, false},         {kVip1, false, false, true},    {0x200 /* vip3 */, false, true, true},
        {kVip4, true, true, true},        {kRoomManager, true, false, false}, {kOwner, true, true, true},
        {kSys, true, true, true},         {0x20 /* seller */, false, true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HasTempNoticeRights(c.role), c.notice) << c.role;
        EXPECT_EQ(HasFaceListA(c.role), c.listA) << c.role;
        EXPECT_EQ(HasFaceListB(c.role), c.listB) << c.role;
    }
}

TEST(HornRules, TempNoticeFacesBySenderRank)
{
    const CCatalogueFiles faces = SmallFaceCatalogue(); // 0A01, 0C01, 0D01
    // The last two codes stay as typed for each sender: 0X01 is not in the catalogue and 0C0 is
    // one character short.
    const CString typed = u"a:0A01b:0C01c:0D01d:0X01:0C0";
    // A manager has neither list, so only 0A01 survives and each other known face becomes one "～".
    // VIP 1 has list B and keeps 0C01 as well; VIP 4 has both lists and loses nothing.
    EXPECT_EQ(FilterTempNoticeFaces(typed, kRoomManager, faces), CString(u"a:0A01b～c～d:0X01:0C0"));
    EXPECT_EQ(FilterTempNoticeFaces(typed, kVip1, faces), CString(u"a:0A01b:0C01c～d:0X01:0C0"));
    EXPECT_EQ(FilterTempNoticeFaces(typed, kVip4, faces), typed);
}

TEST(HornRules, TextsOfEachKind)
{
    EXPECT_EQ(SmallHornText(u"tester", 20000001, u"hi"), CString(u"tester(20000001):\r\nhi"));
    EXPECT_EQ(BigHornText(u"tester", 20000001, u"hi", false), CString(u"tester(20000001):\r\nhi"));
    // With the last argument true the nickname is left out and the text starts at the id.
    EXPECT_EQ(BigHornText(u"tester", 20000001, u"hi", true), CString(u"(20000001):\r\nhi"));
    // An empty partner id and name drop the whole addressee part of the sentence.
    EXPECT_EQ(FlyScreenHornText(10001, u"tester", 7, u"hi", u"", u"", u"09:30:05"),
              CString(u"10001房间tester(7):hi (09:30:05)"));
    EXPECT_EQ(FlyScreenHornText(10001, u"tester", 7, u"hi", u"8", u"小王", u"09:30:05"),
              CString(u"10001房间tester(7)对小王(8)说：hi (09:30:05)"));
    EXPECT_EQ(TempNoticeSignature(u"tester", 7), CString(u"    －－【tester】(7)发布"));
    // The room takes chat records of 512 bytes: the notice gives way to its signature.
    const CString signature = TempNoticeSignature(u"tester", 7);
    EXPECT_EQ(SignedTempNotice(u"公告", signature), CString(u"公告") + signature);
    const CString signedLong = SignedTempNotice(CString(std::u16string(300, u'长')), signature);
    // 512 bytes less the 100 byte header leave 412, which is 206 UTF-16 units for notice and
    // signature together.
    EXPECT_EQ(signedLong.GetLength(), 206);
    EXPECT_EQ(signedLong.Right(signature.GetLength()), signature);
    // Notice and signature come to 207 units, one too many. Cutting one would split the surrogate
    // pair, so both halves go and 205 remain.
    const CString pair = CString(std::u16string(205 - signature.GetLength(), u'a')) + u"\U0001F600";
    EXPECT_EQ(SignedTempNotice(pair, signature).GetLength(), 205) << "no half of a pair";
    // The empty filter word is passed over. A hit becomes three asterisks whatever its length, and
    // also inside a longer word, as in "badly".
    EXPECT_EQ(ApplyWordFilter(u"bad words, badly", {u"bad", u"", u"words"}), CString(u"*** ***, ***ly"));
}

TEST(HornRequests, HornRecordBytes)
{
    const ChatSendRecord record = BuildHornRecord(0x00112233, u"a(1):\r\n字");
    // The text has 8 UTF-16 units, so 16 bytes follow the 100 byte header.
    EXPECT_EQ(record.length, 100 + 16);
    // The length 116 is 0x74 and stands at offset 2; the first argument follows at offset 4, low
    // byte first.
    EXPECT_EQ(Hex(&record, 12), "000074003322110000000000");
    EXPECT_EQ(Hex(reinterpret_cast<const BYTE*>(&record) + 8, 92), std::string(184, '0'));
    EXPECT_EQ(Hex(record.payload, 16), Utf16Hex(u"a(1):\r\n字"));

    // A text past the record's end is cut at 1024 bytes.
    const ChatSendRecord full = BuildHornRecord(0, CString(std::u16string(600, u'x')));
    // 600 units would need 1200 bytes, but 1024 - 100 leaves 924, or 462 units. Payload bytes 922
    // and 923 are the low and high byte of the last x, so no terminator is stored.
    EXPECT_EQ(full.length, 1024);
    EXPECT_EQ(full.payload[923], 0);
    EXPECT_EQ(full.payload[922], 'x');
}

TEST(HornRequests, TempNoticeRecordAndItsEcho)
{
    TextFormat horn{};
    horn.color = 0x0000FF;
    horn.font.lfHeight = -14;
    std::u16string face(u"宋体");
    std::copy(face.begin(), face.end(), horn.font.lfFaceName);
    const ChatSendRecord record = BuildTempNoticeRecord(horn, u"公告");
    // The length is 0x68, that is 104: the header of 100 plus two characters of two bytes.
    EXPECT_EQ(Hex(&record, 4), "0a016800");
    EXPECT_EQ(std::memcmp(&record.format, &horn, sizeof horn), 0);
    EXPECT_EQ(Hex(record.payload, 4), Utf16Hex(u"公告"));

    const QueuedChatRecord echo = BuildTempNoticeEcho(record, 20000001);
    const BYTE* b = reinterpret_cast<const BYTE*>(&echo);
    // The sender id 20000001 is 0x01312D01 and appears twice, at offsets 4 and 12. The sent record
    // follows unchanged from offset 28.
    EXPECT_EQ(Hex(b, 32), "00000000" "012d3101" "00000000" "012d3101" "000000000000000000000000" "0a016800");
    EXPECT_EQ(std::memcmp(b + 28, &record, 104), 0);
}

TEST(HornRequests, PackageJsonTexts)
{
    HornJsonFields f;
    f.userId = 20000001;
    f.partnerId = 0;
    f.roomId = 10001;
    f.color = 0xFF;
    f.nick = u"测试";
    f.content = u"tester(20000001):\r\n\"hi\"";
    // The whole text is compared, so key names, key order and the indent of four spaces all count.
    // Quotes and line breaks in the content are escaped, while the Chinese name stays as plain
    // UTF-8.
    EXPECT_EQ(SmallHornJson(f), "{\n"
                                "    \"userid\": 20000001,\n"
                                "    \"packageid\": 1059,\n"
                                "    \"packagenum\": 1,\n"
                                "    \"parterid\": 0,\n"
                                "    \"roomid\": 10001,\n"
                                "    \"sendflag\": 1,\n"
                                "    \"color\": 255,\n"
                                "    \"srcname\": \"测试\",\n"
                                "    \"content\": \"tester(20000001):\\r\\n\\\"hi\\\"\"\n"
                                "}");
    f.partnerId = 3;
    f.content = u"hi";
    // The colour is still set in f but has no place in this text, and the package id is 1060
    // instead of 1059.
    EXPECT_EQ(FlyScreenHornJson(f), "{\n"
                                    "    \"userid\": 20000001,\n"
                                    "    \"packageid\": 1060,\n"
                                    "    \"packagenum\": 1,\n"
                                    "    \"parterid\": 3,\n"
                                    "    \"roomid\": 10001,\n"
                                    "    \"sendflag\": 1,\n"
                                    "    \"srcname\": \"测试\",\n"
                                    "    \"content\": \"hi\"\n"
                                    "}");
}

TEST(HornRequests, Utf8IntoABoundedBuffer)
{
    struct Case {
        const char16_t* text;
        size_t size;
        std::string out;
    };
    // The size includes the terminator. "ab字" takes 2 + 3 + 1 = 6 bytes, so with 5 the last
    // character is dropped whole, and with 1 only the terminator fits.
    const Case cases[] = {
        {u"ab字", 16, "ab\xe5\xad\x97"},
        {u"ab字", 5, "ab"}, // the character does not fit whole
        {u"ab字", 6, "ab\xe5\xad\x97"},
        {u"abc", 1, ""},
    };
    for (const Case& c : cases) {
        char buffer[17]; // one past the largest size given, to see nothing is written there
        std::memset(buffer, 'z', sizeof buffer);
        // Text that was cut still counts as success.
        EXPECT_EQ(WideToUtf8(buffer, c.size, c.text), 1);
        EXPECT_EQ(std::string(buffer), c.out) << c.size;
        EXPECT_EQ(buffer[c.size], 'z') << "nothing past the buffer";
    }
    char none = 'z';
    // A size of 0 leaves no room even for the terminator, so the call fails and writes nothing.
    EXPECT_EQ(WideToUtf8(&none, 0, u"a"), 0);
    EXPECT_EQ(none, 'z');
}

TEST(RoomNoticeForm, BlanksAndCuts)
{
    // Each of the nine special characters becomes one space, so the length stays the same.
    EXPECT_EQ(BlankTimedNoticeText(u"<b>x\"&\b\r\n\f\ty"), CString(u" b x       y"));

    struct Case {
        int first, second, link;
        bool cut;
        int firstAfter, secondAfter;
    };
    // The second text gives way before the first, and the link is never shortened. In the first
    // row the second is emptied and the first cut to 250, which with the link makes 350; a total
    // of exactly 350 passes uncut.
    const Case cases[] = {
        {300, 10, 100, true, 250, 0},
        {100, 200, 100, true, 100, 150},
        {100, 150, 100, false, 100, 150},
        {0, 0, 400, true, 0, 0},
    };
    for (const Case& c : cases) {
        TimedNoticeFields f{CString(std::u16string(c.first, u'a')), CString(std::u16string(c.second, u'b')),
                            CString(std::u16string(c.link, u'c'))};
        // Asked before the cut, because CutTimedNotice changes the fields in place.
        EXPECT_EQ(IsTimedNoticeTooLong(f), c.cut);
        EXPECT_EQ(CutTimedNotice(f), c.cut);
        EXPECT_EQ(f.first.GetLength(), c.firstAfter);
        EXPECT_EQ(f.second.GetLength(), c.secondAfter);
        EXPECT_EQ(f.link.GetLength(), c.link);
    }
}

TEST(RoomNoticeForm, TimedNoticeData)
{
    // Two line feeds follow each of the first two fields, even empty ones, so no fields at all
    // still give four units or 8 bytes. The link comes last, with nothing after it.
    EXPECT_EQ(Hex(BuildTimedNoticeData({}).data(), 8), "0a000a000a000a00");
    EXPECT_EQ(BuildTimedNoticeData({}).size(), 8u);
    const std::vector<BYTE> data = BuildTimedNoticeData({u"充值", u"", u"http://x/a.jpg"});
    EXPECT_EQ(Hex(data.data(), data.size()), Utf16Hex(u"充值\n\n\n\nhttp://x/a.jpg"));
    const std::vector<BYTE> both = BuildTimedNoticeData({u"a", u"b", u""});
    EXPECT_EQ(Hex(both.data(), both.size()), Utf16Hex(u"a\n\nb\n\n"));
}

TEST(RoomNoticeForm, GreetingHeightWithin32)
{
    // The limit works on the size and keeps the sign: -40 becomes -32.
    const std::pair<LONG, LONG> cases[] = {{40, 32}, {-40, -32}, {32, 32}, {-12, -12}, {0, 0}};
    for (auto [height, kept] : cases)
        EXPECT_EQ(ClampGreetingHeight(height), kept) << height;
}

} // namespace
