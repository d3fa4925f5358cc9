// What the bridge sends for a page's values, and what it refuses to send.
#include "bridge_texts.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace skelder;

TEST(CopyDataText, TakesTheFirstCharactersNeverBeyondTheText)
{
    const std::u16string text = u"zwlive://x";
    // An empty optional means that nothing is sent, which is not the same as sending an empty
    // text.
    struct Case {
        PageText text;
        LONG length;
        std::optional<std::u16string> sent;
    } cases[] = {
        {&text, 0, u""},                   // cbData 2: an empty text
        {&text, 4, u"zwli"},
        {&text, 1000, text},               // beyond: the text's own characters
        {&text, -1, std::nullopt},         // negative: nothing
        {nullptr, 5, u""},                 // a null text reads as empty
    };
    for (const Case& c : cases)
        EXPECT_EQ(CopyDataText(c.text, c.length), c.sent) << c.length;
}

// The address is checked as a whole: a trailing blank, a full-width digit or a 16-character
// address such as 255.255.255.2555 is refused, while an empty or null one gives an empty ip key.
TEST(EnterRoomText, FormatsTheRoomLinkOfADottedAddressOnly)
{
    auto text = [](LONG channel, LONG room, const std::u16string& ip) { return EnterRoomText(channel, room, &ip); };
    // Stops the test before the lines below read an empty optional.
    ASSERT_TRUE(text(12, 3456, u"10.0.0.1"));
    EXPECT_EQ(*text(12, 3456, u"10.0.0.1"), u"zwlive://EnterRoom/?chnlid=12&roomid=3456&ip=10.0.0.1");
    EXPECT_EQ(text(12, 3456, u"10.0.0.1")->size(), 53u);
    EXPECT_EQ(*text(-1, 2147483647, u""), u"zwlive://EnterRoom/?chnlid=-1&roomid=2147483647&ip=");
    EXPECT_EQ(*EnterRoomText(1, 2, nullptr), u"zwlive://EnterRoom/?chnlid=1&roomid=2&ip=");
    // Keys of its own, or anything not a dotted number, sends nothing.
    for (const char16_t* ip : {u"1.2.3.4&port=1&isys=1", u"127.0.0.1 ", u"255.255.255.2555", u"a.b.c.d", u"１.2.3.4"})
        EXPECT_FALSE(text(1, 2, ip)) << std::string(ip, ip + 3);
}

TEST(OpenUrlTarget, HexEncodesTheUtf8OfAPageAddressAndPassesAzwliveLinkAsItStands)
{
    auto target = [](const std::u16string& text, LONG length) { return OpenUrlTarget(&text, length); };
    // The length counts UTF-16 units before the conversion: three units become the four bytes 61
    // 2f c3 a9.
    EXPECT_EQ(target(u"a/é", 3), u"zwlive://OpenWeb/?url=612fc3a9");
    EXPECT_EQ(target(u"\n", 1), u"zwlive://OpenWeb/?url= a");
    EXPECT_EQ(target(u"http://h/", 4), u"zwlive://OpenWeb/?url=68747470");
    EXPECT_EQ(target(u"abc", 99), u"zwlive://OpenWeb/?url=616263");
    EXPECT_EQ(target(u"", 0), u"zwlive://OpenWeb/?url=");
    EXPECT_EQ(target(u"zwlive://EnterRoom/?roomid=1 x", 2), u"zwlive://EnterRoom/?roomid=1 x");
    EXPECT_FALSE(target(u"x zwlive://y", 12));
    EXPECT_FALSE(target(u"abc", -1));
    EXPECT_FALSE(OpenUrlTarget(nullptr, 3));
    // 1,023 bytes of UTF-8 fit; one more does not.
    EXPECT_TRUE(target(std::u16string(341, u'中'), 341));
    // 341 characters of three bytes and one of a single byte make 1,024.
    EXPECT_FALSE(target(std::u16string(341, u'中') + u"a", 342));
}

TEST(HexEncodeBytes, WritesTwoDigitsABlankBeforeASingleOneAndNothingPastItsBuffer)
{
    // The explicit length 4 keeps the zero byte in the input; 0x0a and 0x00 come out as a blank
    // and one digit.
    EXPECT_EQ(HexEncodeBytes(std::string("\x0a\xab\x10\x00", 4)), " aab10 0");
    // 1,024 bytes give 2,048 digits; one byte more gives an empty text, not one cut short.
    EXPECT_EQ(HexEncodeBytes(std::string(1024, 'a')).size(), 2048u);
    EXPECT_EQ(HexEncodeBytes(std::string(1025, 'a')), "");
}
