#include "fake_ui_services.h"
#include "global_data.h"
#include "process.h"
#include "program_folder.h"
#include "ticks.h"
#include "web_links.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The global data object as the windows see it after an account login on
// the community whose pages are on web.example and 127.0.0.1.
class WebLinksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_saved = g_GlobalData.CurrentUser;
        m_home = g_GlobalData.HomePage;
        m_help = g_GlobalData.HelpLink;
        g_GlobalData.HomePage = u"http://web.example";
        g_GlobalData.HelpLink = u"http://127.0.0.1:8080/help.html";
        LogIn(4321, "abc123");
        SetDocumentOpener([this](const std::string& target) {
            m_opened.push_back(target);
            return true;
        });
    }
    void TearDown() override
    {
        SetDocumentOpener({});
        g_GlobalData.CurrentUser = m_saved;
        g_GlobalData.HomePage = m_home;
        g_GlobalData.HelpLink = m_help;
    }
    static void LogIn(LONG userId, const char* sign)
    {
        g_GlobalData.CurrentUser.userId = userId;
        std::memset(g_GlobalData.CurrentUser.signText, 0, sizeof g_GlobalData.CurrentUser.signText);
        std::strncpy(g_GlobalData.CurrentUser.signText, sign, sizeof g_GlobalData.CurrentUser.signText - 1);
    }
    std::vector<std::string> m_opened;

private:
    HallUserRecord m_saved;
    CString m_home;
    CString m_help;
};

} // namespace

TEST_F(WebLinksTest, CommunityLinksAreSignedWithTheSignTextAndARandomNumber)
{
    struct Case {
        const char16_t* url;
        const char16_t* signedPrefix;
    };
    const Case cases[] = {
        {u"http://web.example/page.html", u"http://web.example/page.html?sign=abc123&rannum="},
        {u"http://web.example/p?room=5", u"http://web.example/p?room=5&sign=abc123&rannum="},
        {u"http://WEB.example:81/x#frag?y", u"http://WEB.example:81/x#frag?y&sign=abc123&rannum="},
        {u"http://127.0.0.1:9000/other", u"http://127.0.0.1:9000/other?sign=abc123&rannum="},
    };
    for (const Case& c : cases) {
        SeedRand(1);
        const int expectedRandom = Rand();
        SeedRand(1);
        EXPECT_EQ(SignUrl(c.url), CString(c.signedPrefix) + CString(FormatText(u"%d", expectedRandom)))
            << WideToUtf8(c.url);
    }
}

TEST_F(WebLinksTest, TheSignTextNeverLeavesTheCommunity)
{
    const char16_t* outside[] = {
        u"http://elsewhere.example/page",
        u"http://web.example@elsewhere.example/",
        u"http://elsewhere.example\\@web.example/",
        u"https://web.example.elsewhere.example/",
        u"about:blank",
        u"javascript:alert(1)",
        u"/relative/path.html",
        u"",
    };
    for (const char16_t* url : outside)
        EXPECT_EQ(SignUrl(url), CString(url)) << WideToUtf8(url);
}

TEST_F(WebLinksTest, GuestsAreNotSignedButTheUserBeforeLoginIs)
{
    LogIn(1000000000, "guest");
    EXPECT_EQ(SignUrl(u"http://web.example/a"), CString(u"http://web.example/a"));
    LogIn(0, "");
    EXPECT_EQ(SignUrl(u"http://web.example/a").Left(30), CString(u"http://web.example/a?sign=&ran"));
}

TEST_F(WebLinksTest, UrlHostsAreFoundBehindSchemesUsersAndPorts)
{
    struct Case {
        const char16_t* url;
        const char16_t* host;
    };
    const Case cases[] = {
        {u"http://Web.Example:8080/a?b", u"web.example"},
        {u"https://user:pw@host.example/", u"host.example"},
        {u"http://[::1]:8080/x", u"::1"},
        {u"login.example.com", u"login.example.com"},
        {u"127.0.0.1:8080/path", u"127.0.0.1"},
        {u"about:blank", u""},
        {u"/help.html", u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetUrlHost(c.url), CString(c.host)) << WideToUtf8(c.url);
}

TEST_F(WebLinksTest, LinksAreSignedOnlyOnceTheMainWindowIsUp)
{
    EXPECT_GT(OpenUrl(nullptr, u"http://web.example/a", SW_SHOWNORMAL), 32);
    FakeUiServices ui;
    ui.mainWindow = true;
    EXPECT_GT(OpenUrl(nullptr, u"http://web.example/b", SW_SHOWNORMAL), 32);
    ASSERT_EQ(m_opened.size(), 2u);
    EXPECT_EQ(m_opened[0], "http://web.example/a");
    EXPECT_EQ(m_opened[1].rfind("http://web.example/b?sign=abc123&rannum=", 0), 0u);
}

TEST_F(WebLinksTest, OnlyWebAddressesAreHandedToTheBrowser)
{
    for (const char16_t* target : {u"/bin/sh", u"file:///etc/passwd", u"Update.exe", u""})
        EXPECT_LE(OpenInIExplore(nullptr, target, SW_SHOW), 32) << WideToUtf8(target);
    EXPECT_TRUE(m_opened.empty());
    EXPECT_GT(OpenInIExplore(nullptr, u"HTTPS://web.example/", SW_SHOW), 32);
}
