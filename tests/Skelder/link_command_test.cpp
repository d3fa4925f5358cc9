// Desktop links: only a rebuilt room link or an http(s) page gets through.
#include "link_command.h"

#include "textconv.h"

#include <gtest/gtest.h>

using namespace skelder;
using Kind = DesktopLink::Kind;

TEST(DesktopLink, EntersRoomsOpensPagesAndRefusesTheRest)
{
    struct Case {
        std::string link;
        Kind kind;
        std::u16string text;
    } cases[] = {
        {"zwlive://EnterRoom/?chnlid=1&roomid=10001&ip=127.0.0.1", Kind::EnterRoom,
         u"zwlive://EnterRoom/?chnlid=1&roomid=10001&ip=127.0.0.1"},
        // Rebuilt: other keys stay behind, the first of a key counts, order does not matter.
        {"zwlive://enterroom/?ip=10.0.0.1&isys=1&roomid=5&roomid=6&port=9", Kind::EnterRoom,
         u"zwlive://EnterRoom/?chnlid=0&roomid=5&ip=10.0.0.1"},
        {"zwlive://EnterRoom/?roomid=5&ip=1.2.3.4%26port%3D1", Kind::Refused, u""},
        {"zwlive://EnterRoom/?roomid=5&ip=1.2.3.4&port=1", Kind::EnterRoom, u"zwlive://EnterRoom/?chnlid=0&roomid=5&ip=1.2.3.4"},
        {"zwlive://EnterRoom/?roomid=2147483648", Kind::Refused, u""},
        {"zwlive://EnterRoom/?roomid=12x", Kind::Refused, u""},
        {"zwlive://EnterRoom/?chnlid=&roomid=1", Kind::Refused, u""},
        {"zwlive://EnterRoom/?chnlid=1", Kind::Refused, u""},
        // The bridge's own page links, blanks of "%2x" included (and as a browser escapes them).
        {"zwlive://OpenWeb/?url=687474703a2f2f682f612fc3a9", Kind::OpenWeb, u"http://h/a/é"},
        {"zwlive://OpenWeb/?url=68747470733a2f2f682f3f", Kind::OpenWeb, u"https://h/?"},
        {"zwlive://OpenWeb/?url=687474703a2f2f682f%20a", Kind::Refused, u""}, // a line feed in the address
        {"zwlive://OpenWeb/?url=66696c653a2f2f2f6574632f706173737764", Kind::Refused, u""}, // file:///etc/passwd
        {"zwlive://OpenWeb/?url=687474703a2f2f68ff", Kind::Refused, u""},                   // no UTF-8
        {"zwlive://OpenWeb/?url=6874", Kind::Refused, u""},
        {"zwlive://OpenWeb/?url=6g", Kind::Refused, u""},
        {"zwlive://OpenWeb/?url=", Kind::Refused, u""},
        // What needs a page's origin never comes from the desktop.
        {"zwlive://userlogin?name=61", Kind::Refused, u""},
        {"zwlive://userthirdlogin?json={}", Kind::Refused, u""},
        {"http://127.0.0.1/", Kind::Refused, u""},
        {"zwlive://EnterRoom/?roomid=1&ip=" + std::string(3990, '1'), Kind::Refused, u""},
    };
    for (const Case& c : cases) {
        const DesktopLink got = ReadDesktopLink(c.link);
        EXPECT_EQ(got.kind, c.kind) << c.link;
        EXPECT_EQ(got.text, c.text) << c.link;
        EXPECT_EQ(got.why.empty(), c.kind != Kind::Refused) << c.link;
    }
    EXPECT_EQ(ReadDesktopLink("zwlive://OpenWeb/?url=687474703a2f2f682f" + std::string(3970, '6')).kind, Kind::Refused);
}
