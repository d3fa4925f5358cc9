/*
 * Checks the rules for what a pane's page may request and for how values pass into script, with no
 * engine running. The reach tests run tables of request kind, URL and program folder through
 * web::PaneMayRequest and compare the yes or no. The script value tests turn text into a
 * ScriptValue and a ScriptValue into literal text, and compare the results exactly. The tests
 * share no state, so a new rule usually means one more row.
 */
#include "reach_rule.h"
#include "script_value.h"

#include <gtest/gtest.h>

namespace {

using web::RequestKind;

TEST(PaneReachTest, OnlyPicturesFromTheProgramFolderAndTheWeb)
{
    const std::string folder = "/opt/ostrel/bin/";
    struct Case {
        RequestKind kind;
        const char* url;
        bool allowed;
    };
    // Dots and percent codes are resolved before the folder is compared: bin/../etc/passwd becomes
    // /opt/ostrel/etc/passwd, outside the folder, and %2e%2e counts as "..". The match ends at a
    // folder boundary, so /opt/ostrel/binary is not inside /opt/ostrel/bin. The bare folder and a
    // file URL with a host are refused too.
    const Case cases[] = {
        {RequestKind::Image, "file:///opt/ostrel/bin/Face/01.gif", true},
        {RequestKind::Image, "file:///opt/ostrel/bin/Face%5C01.gif", true},
        {RequestKind::Image, "http://127.0.0.1:8080/notice.png", true},
        {RequestKind::Image, "HTTPS://cdn.example/a.png", true},
        {RequestKind::Image, "data:image/png;base64,AAAA", true},
        {RequestKind::Image, "file:///opt/ostrel/bin/../etc/passwd", false},
        {RequestKind::Image, "file:///opt/ostrel/bin/%2e%2e/%2e%2e/home/u/.ssh/id", false},
        {RequestKind::Image, "file:///opt/ostrel/binary/x.gif", false},
        {RequestKind::Image, "file:///opt/ostrel/bin/", false},
        {RequestKind::Image, "file://server/opt/ostrel/bin/x.gif", false},
        {RequestKind::Image, "file:///etc/passwd", false},
        {RequestKind::Image, "ftp://127.0.0.1/x.gif", false},
        {RequestKind::Script, "http://127.0.0.1:8080/x.js", false},
        {RequestKind::Script, "file:///opt/ostrel/bin/x.js", false},
        {RequestKind::Frame, "http://127.0.0.1:8080/", false},
        {RequestKind::Fetch, "http://127.0.0.1:8080/api", false},
        {RequestKind::Style, "http://127.0.0.1:8080/a.css", false},
        {RequestKind::Other, "http://127.0.0.1:8080/a.mp3", false},
        {RequestKind::Document, "http://127.0.0.1:8080/form", false},
        // A room game's frame and its player's requests go to the Flash scheme's handler.
        {RequestKind::Frame, "ostrel-flash://web/http%3A%2F%2F127.0.0.1%3A8080%2Fg.swf/player.html", true},
        {RequestKind::Frame, "ostrel-flash://web/http%3A%2F%2F127.0.0.1%3A8080%2Fg.swf/ruffle/ruffle.js", false},
        {RequestKind::Frame, "ostrel-flash://web/javascript%3Aalert(1)/player.html", false},
        {RequestKind::Frame, "ostrel-flash://m0a1b2c3d/player.html", true},
        {RequestKind::Frame, "ostrel-flash://m0a1b2c3d/movie/g.swf", false},
        {RequestKind::Frame, "ostrel-flash:///player.html", false},
        {RequestKind::Script, "ostrel-flash://m0a1b2c3d/ruffle/ruffle.js", true},
        {RequestKind::Fetch, "ostrel-flash://m0a1b2c3d/movie/g.swf", true},
        {RequestKind::Document, "ostrel-flash://web/http%3A%2F%2F127.0.0.1%3A8080%2Fg.swf/player.html", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(web::PaneMayRequest(c.kind, c.url, folder, false), c.allowed) << c.url;
    // The last argument decides for documents: with true a data: page may load, with false it is
    // refused like the other Document rows.
    EXPECT_TRUE(web::PaneMayRequest(RequestKind::Document, "data:text/html;charset=UTF-8,%3Chtml%3E", folder, true));
    EXPECT_FALSE(web::PaneMayRequest(RequestKind::Document, "data:text/html,x", folder, false));
}

TEST(PaneReachTest, TheProgramFolderCountsResolvedHoweverItIsSpelt)
{
    struct Case {
        const char* folder;
        const char* url;
        bool allowed;
    };
    // Both sides are compared resolved: build/../bin/ means bin, so a picture in bin passes and
    // one in build does not. "/opt/ostrel/bin/../" means /opt/ostrel, which contains bin. A
    // relative folder such as "bin/" matches nothing, not even /bin.
    const Case cases[] = {
        {"/opt/ostrel/build/../bin/", "file:///opt/ostrel/bin/Face/01.gif", true},
        {"/opt/ostrel/./bin", "file:///opt/ostrel/bin/Face/01.gif", true},
        {"/opt//ostrel/bin/", "file:///opt/ostrel/bin/Face/01.gif", true},
        {"/opt/ostrel/bin/../", "file:///opt/ostrel/bin/Face/01.gif", true},
        {"/opt/ostrel/bin/x/../", "file:///opt/ostrel/binary/a.gif", false},
        {"/opt/ostrel/build/../bin/", "file:///opt/ostrel/build/a.gif", false},
        {"bin/", "file:///bin/a.gif", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(web::PaneMayRequest(RequestKind::Image, c.url, c.folder, false), c.allowed) << c.folder << " " << c.url;
}

TEST(ScriptValueTest, TextBecomesANumberOnlyWhenItIsOne)
{
    using V = web::ScriptValue;
    struct Case {
        const char16_t* text;
        V expected;
    };
    // Blanks around the number and a leading plus are accepted. The range is that of a 32-bit int:
    // 2147483647 becomes a number, while 2147483648 stays text instead of wrapping. A lone sign,
    // an empty string or trailing letters leave the text as it was.
    const Case cases[] = {
        {u"2", V::Int(2)},
        {u" -17 ", V::Int(-17)},
        {u"+5", V::Int(5)},
        {u"2147483647", V::Int(2147483647)},
        {u"-2147483648", V::Int(-2147483648LL)},
        {u"2147483648", V::String(u"2147483648")},
        {u"12ab", V::String(u"12ab")},
        {u"", V::String(u"")},
        {u"-", V::String(u"-")},
        {u"spanwatch1", V::String(u"spanwatch1")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(V::NumberOrText(c.text), c.expected);
}

TEST(ScriptValueTest, LiteralsCannotBreakOutOfTheirQuotes)
{
    using V = web::ScriptValue;
    // Escaping the angle brackets keeps "</script>" from ending a script element that holds the
    // literal. U+2028 is escaped because older script engines take it as a line end inside a
    // string.
    EXPECT_EQ(web::ScriptLiteral(V::String(u"a\"b\\c\n\u2028</script>")),
              u"\"a\\\"b\\\\c\\n\\u2028\\u003c/script\\u003e\"");
    EXPECT_EQ(web::ScriptLiteral(V::Bool(true)), u"true");
    EXPECT_EQ(web::ScriptLiteral(V::Double(1.5)), u"1.5");
    // Infinity has no literal form, so it is written as null, just like a default-made value.
    EXPECT_EQ(web::ScriptLiteral(V::Double(1.0 / 0.0)), u"null");
    EXPECT_EQ(web::ScriptLiteral(V{}), u"null");
}

} // namespace
