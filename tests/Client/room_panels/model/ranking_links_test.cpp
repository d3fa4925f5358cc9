/*
 * Checks how the ranking bars' page addresses are built and how the addresses of top pages are
 * rewritten. The first test passes its own set of links, a bar kind, a command and a room number,
 * and compares the finished address. The rewriting tests share a fixture that puts a known home
 * page into the global settings and supplies a simple signing function. One of them compares
 * single rewrites, the other feeds each result back in until it no longer changes.
 */
#include "ranking_links.h"

#include "global_data.h"
#include "textconv.h"

#include <gtest/gtest.h>

namespace {

TEST(RankingLinks, PagesOfEachBar)
{
    // A local set, passed as an argument, so this test leaves the global settings alone.
    CBrandingSettings links;
    links.FansLink = u"http://127.0.0.1:8080/TheCharts.ashx?room=";
    links.StageLink = u"http://127.0.0.1:8080/GiftList.ashx?room=";
    links.TigerLink = u"http://127.0.0.1:8080/LuckyTigerRanking.aspx?Type=";
    struct Case {
        FansBarKind kind;
        UINT command;
        const char16_t* url;
    } cases[] = {
        {FansBarKind::Fans, kFansRoomEntered, u"http://127.0.0.1:8080/TheCharts.ashx?room=1234"},
        {FansBarKind::Fans, ID_FANS_DAY, u"http://127.0.0.1:8080/TheCharts.ashx?room=1234&detail=day"},
        {FansBarKind::Fans, ID_FANS_WEEK, u"http://127.0.0.1:8080/TheCharts.ashx?room=1234&detail=week"},
        {FansBarKind::Fans, ID_FANS_MONTH, u"http://127.0.0.1:8080/TheCharts.ashx?room=1234&detail=month"},
        {FansBarKind::Fans, ID_FANS_STAR, u"http://127.0.0.1:8080/GiftList.ashx?room=1234"},
        {FansBarKind::Tiger, kFansRoomEntered, u"http://127.0.0.1:8080/LuckyTigerRanking.aspx?Type=week&RoomID=1234"},
        {FansBarKind::Tiger, ID_FANS_DAY, u"http://127.0.0.1:8080/LuckyTigerRanking.aspx?Type=day&RoomID=1234"},
        {FansBarKind::Tiger, ID_FANS_WEEK, u"http://127.0.0.1:8080/LuckyTigerRanking.aspx?Type=week&RoomID=1234"},
        {FansBarKind::Tiger, ID_FANS_MONTH, u"http://127.0.0.1:8080/LuckyTigerRanking.aspx?Type=month&RoomID=1234"},
        {FansBarKind::Tiger, ID_FANS_STAR, u""}, // the tiger bar has no star tab
    };
    // The command is printed on failure to tell which row of the table it was.
    for (const Case& c : cases)
        EXPECT_EQ(RankingPageUrl(c.kind, c.command, 1234, links), CString(c.url)) << c.command;
}

// The rewriter is not handed the home page, so the fixture sets it in the global settings, which
// the whole test program shares, and puts the old value back after each test.
class TopPageUrl : public testing::Test {
protected:
    void SetUp() override
    {
        m_saved = g_GlobalData.HomePage;
        g_GlobalData.HomePage = u"http://127.0.0.1:8080";
    }
    void TearDown() override { g_GlobalData.HomePage = m_saved; }
    // Continues an existing query with & and starts one with ? otherwise: "a.aspx" becomes
    // "a.aspx?sign=S", and "a.aspx?isys=1" becomes "a.aspx?isys=1&sign=S".
    static CString Sign(const CString& url) { return url + (url.Find(u'?') < 0 ? u"?sign=S" : u"&sign=S"); }

    CString m_saved;
};

TEST_F(TopPageUrl, Rewriting)
{
    struct Case {
        const char16_t* url;
        bool guest, privileged;
        const char16_t* result;
    } cases[] = {
        // Guests never get the sign or the flag.
        {u"http://127.0.0.1:8080/a.aspx", true, true, u"http://127.0.0.1:8080/a.aspx"},
        // A member gets the sign once: the signed address passes.
        {u"http://127.0.0.1:8080/a.aspx", false, false, u"http://127.0.0.1:8080/a.aspx?sign=S"},
        {u"http://127.0.0.1:8080/a.aspx?x=1", false, false, u"http://127.0.0.1:8080/a.aspx?x=1&sign=S"},
        {u"http://127.0.0.1:8080/a.aspx?sign=S", false, false, u"http://127.0.0.1:8080/a.aspx?sign=S"},
        // A privileged viewer also gets the flag, before the sign.
        {u"http://127.0.0.1:8080/a.aspx", false, true, u"http://127.0.0.1:8080/a.aspx?isys=1&sign=S"},
        {u"http://127.0.0.1:8080/a.aspx?sign=S", false, true, u"http://127.0.0.1:8080/a.aspx?sign=S&isys=1"},
        {u"http://127.0.0.1:8080/a.aspx?sign=S&isys=1", false, true, u"http://127.0.0.1:8080/a.aspx?sign=S&isys=1"},
        // Pages that are not the community's keep their address: no sign leaks to them.
        {u"http://example.org/a.aspx", false, true, u"http://example.org/a.aspx"},
        {u"http://example.org/?u=http://127.0.0.1:8080/", false, false, u"http://example.org/?u=http://127.0.0.1:8080/"},
        // A match at the first character counts.
        {u"about:blank", false, true, u"about:blank"},
        {u"javascript:void(0)", false, false, u"javascript:void(0)"},
        {u"http://127.0.0.1:8080/javascript/a.js", false, false, u"http://127.0.0.1:8080/javascript/a.js"},
        {u"sign.html", false, false, u"sign.html"},
    };
    // For a privileged member the flag goes in first and the signing function sees the result,
    // hence isys=1&sign=S. An address signed already just gets the flag at its end.
    for (const Case& c : cases)
        EXPECT_EQ(RewriteTopPageUrl(c.url, c.guest, c.privileged, Sign), CString(c.result)) << WideToUtf8(c.url);
}

TEST_F(TopPageUrl, ASignedAddressIsNotRewrittenAgain)
{
    for (bool privileged : {false, true}) {
        CString url = u"http://127.0.0.1:8080/room/list.aspx";
        int navigations = 0;
        // Each changed address counts as a navigation and is rewritten again. For a plain member
        // "list.aspx" becomes "list.aspx?sign=S", which then comes back unchanged and ends the
        // loop. The limit of 5 lets a rewrite that does not settle fail the test instead of
        // hanging it.
        for (CString next = RewriteTopPageUrl(url, false, privileged, Sign); next != url && navigations < 5;
             next = RewriteTopPageUrl(url, false, privileged, Sign)) {
            url = next;
            ++navigations;
        }
        // Exactly one, so the flag and the sign have to be added in the same pass for a privileged
        // viewer.
        EXPECT_EQ(navigations, 1) << privileged;
    }
}

} // namespace
