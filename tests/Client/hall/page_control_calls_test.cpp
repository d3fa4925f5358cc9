// Page values on their way to the web-page bridge: only whole 32-bit
// numbers and bounded texts, every parameter given; and only pages of the
// community's hosts over http(s).
#include "page_control_calls.h"

#include "global_data.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using web::ScriptValue;

namespace {

// Implements the client interface by noting each call as one line of text, so a test can compare
// method, numbers and text in a single step.
class RecordingClient : public skelder::IExeClient {
public:
    std::vector<std::u16string> calls;
    HRESULT SetPlayUrl(skelder::PageText t, LONG n) override { return Note(u"SetPlayUrl", t, n); }
    HRESULT AddPlayUrl(skelder::PageText t, LONG n) override { return Note(u"AddPlayUrl", t, n); }
    HRESULT OpenUrl(skelder::PageText t, LONG n, LONG d) override { return Note(u"OpenUrl", t, n, d); }
    HRESULT EnterRoom(LONG c, LONG r, skelder::PageText t, LONG n) override { return Note(u"EnterRoom", t, n, c, r); }
    HRESULT NotifyClient(skelder::PageText t, LONG n) override { return Note(u"NotifyClient", t, n); }

private:
    HRESULT Note(const char16_t* name, skelder::PageText t, LONG n, LONG a = 0, LONG b = 0)
    {
        std::string numbers = " " + std::to_string(n) + " " + std::to_string(a) + " " + std::to_string(b) + " ";
        calls.push_back(name + std::u16string(numbers.begin(), numbers.end()) + (t ? *t : u"<null>"));
        return S_OK;
    }
};

ScriptValue I(long long v) { return ScriptValue::Int(v); }
ScriptValue D(double v) { return ScriptValue::Double(v); }
ScriptValue S(std::u16string v) { return ScriptValue::String(std::move(v)); }

} // namespace

TEST(PageControlCalls, PassOnlyWholeNumbersAndBoundedTexts)
{
    // The rows sit on both sides of each limit. 2147483648 is one above the largest 32-bit number
    // and is refused, while -2147483648 is the smallest and passes. The text " 3456 " counts as a
    // number despite its spaces, but 12.5, NaN, infinity and a Bool do not. An empty ScriptValue
    // reaches the client as a null text, whereas a number in the place of a text is refused.
    struct Case {
        const char16_t* method;
        std::vector<ScriptValue> args;
        const char16_t* call; // null: refused
    } cases[] = {
        {u"EnterRoom", {I(12), I(3456), S(u"127.0.0.1"), I(8)}, u"EnterRoom 8 12 3456 127.0.0.1"},
        {u"EnterRoom", {D(12), S(u" 3456 "), S(u"127.0.0.1"), D(8)}, u"EnterRoom 8 12 3456 127.0.0.1"},
        {u"EnterRoom", {D(12.5), I(1), S(u"1.1.1.1"), I(7)}, nullptr},
        {u"EnterRoom", {D(std::nan("")), I(1), S(u"1.1.1.1"), I(7)}, nullptr},
        {u"EnterRoom", {D(std::numeric_limits<double>::infinity()), I(1), S(u""), I(0)}, nullptr},
        {u"EnterRoom", {I(2147483648LL), I(1), S(u""), I(0)}, nullptr},
        {u"EnterRoom", {I(-2147483648LL), I(1), S(u""), I(0)}, u"EnterRoom 0 -2147483648 1 "},
        {u"EnterRoom", {I(1), I(1), S(u"1.1.1.1")}, nullptr},                // a parameter missing
        {u"EnterRoom", {I(1), ScriptValue::Bool(true), S(u""), I(0)}, nullptr},
        {u"SetPlayUrl", {ScriptValue(), I(5)}, u"SetPlayUrl 5 0 0 <null>"},
        {u"NotifyClient", {S(std::u16string(8193, u'x')), I(1)}, nullptr},
        {u"NotifyClient", {I(5), I(1)}, nullptr},
        {u"OpenUrl", {S(u"http://h/"), I(9), I(0)}, u"OpenUrl 9 0 0 http://h/"},
        {u"OpenUrl", {S(u"http://h/"), I(9)}, nullptr},
        {u"Navigate", {S(u"x")}, nullptr},
    };
    for (const Case& c : cases) {
        // A new client for each row keeps the recorded calls of earlier rows out of the count.
        RecordingClient client;
        const bool passed = CallExeClient(client, web::PageControlCall{u"http://h/", c.method, c.args});
        // The failure message shows the first four characters of the method name, so a method
        // added to the table needs a name at least that long.
        EXPECT_EQ(passed, c.call != nullptr) << std::string(c.method, c.method + 4);
        if (c.call) {
            ASSERT_EQ(client.calls.size(), 1u);
            EXPECT_EQ(client.calls[0], c.call);
        } else {
            // A refusal has to happen before the client is touched; returning false after a call
            // went through would not be enough.
            EXPECT_TRUE(client.calls.empty());
        }
    }
    RecordingClient client;
    // 8192 characters still pass and the table's 8193 do not, so the limit itself is allowed.
    EXPECT_TRUE(CallExeClient(client, web::PageControlCall{u"http://h/", u"NotifyClient", {S(std::u16string(8192, u'x')), I(1)}}));
}

TEST(PageControlCalls, OnlyCommunityPagesOverHttpMayDriveTheClient)
{
    const CString saved = g_GlobalData.PeldraLink;
    // Only the host of this link matters: the first page below has another path and still passes.
    // The second shows that letter case and an explicit port make no difference either.
    g_GlobalData.PeldraLink = u"http://www.ostrel.test/hall/index.html";
    EXPECT_TRUE(PageMayDriveClient(u"http://www.ostrel.test/pay.html"));
    EXPECT_TRUE(PageMayDriveClient(u"HTTPS://WWW.OSTREL.TEST:8443/x"));
    EXPECT_FALSE(PageMayDriveClient(u"http://other.test/x"));
    EXPECT_FALSE(PageMayDriveClient(u"file://www.ostrel.test/x"));
    EXPECT_FALSE(PageMayDriveClient(u"ftp://www.ostrel.test/x"));
    // The host name appears here only as part of the data text, so finding it somewhere in the
    // address must not be enough.
    EXPECT_FALSE(PageMayDriveClient(u"data:text/html,www.ostrel.test"));
    EXPECT_FALSE(PageMayDriveClient(u"about:blank"));
    // The checks above are all EXPECT, which carries on after a failure, so the old link is put
    // back even then.
    g_GlobalData.PeldraLink = saved;
}
