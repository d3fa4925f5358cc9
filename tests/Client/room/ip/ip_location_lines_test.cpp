/*
 * Checks the text side of an IP lookup: formatting and masking an address, building the line shown
 * in the room, and cutting texts to the size of a result record. The pieces build on each other,
 * since a line is made from a record plus the user it belongs to, or null when that user has left.
 */
#include "ip_location_lines.h"
#include "rank_words.h"

#include <gtest/gtest.h>

namespace {

TEST(IpLocationLines, AddressesAreWrittenInMemoryOrderAndMasked)
{
    // Copying the bytes with memcpy fixes their order in memory, so the expected text is the same
    // on any byte order.
    const BYTE bytes[4] = {61, 135, 169, 121};
    DWORD address;
    std::memcpy(&address, bytes, 4);
    EXPECT_EQ(FormatIpv4(address).str(), u"61.135.169.121");
    EXPECT_EQ(FormatIpv4(0).str(), u"0.0.0.0");

    struct Case {
        const char16_t* address;
        const char16_t* masked;
    };
    // What follows the last dot is replaced by a star, even when it is empty as in "1.2."; a text
    // without a dot becomes just "*".
    for (const Case& c : {Case{u"10.1.2.3", u"10.1.2.*"}, Case{u"abc", u"*"}, Case{u"", u"*"}, Case{u"1.2.", u"1.2.*"}})
        EXPECT_EQ(MaskAddress(c.address).str(), c.masked) << std::u16string(c.address).size();
}

TEST(IpLocationLines, TheLineNamesTheUserOfTheRoomOrItsId)
{
    RoomUserRecord abc = Target("", 1234);
    // copy adds no terminator, so the rest of the name field has to be zero already.
    std::u16string(u"abc").copy(abc.name, 31);
    RoomUserRecord tagged = Target("", 1234);
    std::u16string(u"<i>x</i>").copy(tagged.name, 31);

    struct Case {
        const char* name;
        const char16_t* place;
        const RoomUserRecord* user;
        const char16_t* line;
    };
    // An unknown place replaces the whole line, name and address included. Angle brackets in names
    // and places come out as entities, because the line is shown as HTML.
    const Case cases[] = {
        {"in the room", u"P", &abc, u"abc(1234)的ip地址为10.1.2.*(P)"},
        {"left the room", u"P", nullptr, u"用户1234的ip地址为10.1.2.*(P)"},
        {"place unknown", u"IANA保留地址 地点不明", &abc, u"用户地址不明"},
        {"outside texts escaped", u"R&D <lab>", &tagged, u"&lt;i&gt;x&lt;/i&gt;(1234)的ip地址为10.1.2.*(R&D &lt;lab&gt;)"},
    };
    for (const Case& c : cases) {
        const IpLookupResult r = MakeIpLookupResult(1234, u"10.1.2.3", c.place, 1);
        EXPECT_EQ(IpLocationLine(r, c.user).str(), c.line) << c.name;
    }
}

TEST(IpLocationLines, RecordsCutTheirTextsToTheirFields)
{
    // Both inputs are longer than their fields: 300 characters are cut to 255 and 80 to 63, still
    // terminated. Null texts give empty fields.
    const std::u16string place(300, u'地'), address(80, u'1');
    const IpLookupResult r = MakeIpLookupResult(7, address.c_str(), place.c_str(), 0);
    EXPECT_EQ(std::u16string(r.place), place.substr(0, 255));
    EXPECT_EQ(std::u16string(r.address), address.substr(0, 63));
    const IpLookupResult failed = MakeIpLookupResult(7, nullptr, nullptr, 1);
    EXPECT_EQ(failed.place[0], 0);
    EXPECT_EQ(failed.address[0], 0);
    EXPECT_EQ(failed.mode, 1);
}

} // namespace
