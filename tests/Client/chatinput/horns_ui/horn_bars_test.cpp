/*
 * Drives the horn bars and the marquee on a fake web engine, so that each step is deterministic.
 * Records go in as raw byte buffers and timer or link messages are sent by hand. Results are read
 * back from two sides: the fake view, which holds the page body, the script calls and the
 * navigations, and the fake room, which collects texts, dialog requests and clock times. A bar
 * needs its room before Create, and its page must be reported as loaded before lines are expected.
 * The partner table and the application path are global, so the fixtures put them back after each
 * test.
 */
#include "horn_bars_fixture.h"
#include "wnd_horn_msg_bar.h"
#include "wnd_msg_bar.h"
#include "wnd_new_horn_msg_bar.h"

#include "child_window.h"
#include "fake_web_view.h"
#include "html_messages.h"
#include "ui_testing.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <regex>

namespace {

// What the bar's clock label shows.
const CString& ClockLabelText(const CWnd& bar) { return ChildWindow<CZWStatic>(bar, IDC_HORN_CLOCK).m_strText; }

// Bars are locals of the test bodies, so they are gone before TearDown destroys their parent
// window. The engine is a member and therefore exists before any bar creates its view, which is
// what makes the casts to FakeWebView valid.
class HornBars : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetUpProgram();
        ASSERT_TRUE(parent.CreateEx(0, nullptr, u"room", WS_POPUP | WS_VISIBLE, CRect(0, 0, 800, 600), nullptr, 0));
    }
    void TearDown() override
    {
        parent.DestroyWindow();
        // Undoes MakeRvRoom. The table is global, and a count left at 2 would let later tests find
        // the partner entry.
        g_GlobalData.PartnerSiteCount = 0;
        SetAppPathOverride(u"");
    }
    template <typename Bar>
    void Make(Bar& bar)
    {
        // The room is set before Create because a bar may ask it for things while it is being
        // built, such as the clock. FinishLoad then plays the engine's part, and the pump delivers
        // what that posted.
        bar.SetRoom(&room);
        ASSERT_TRUE(bar.Create(&parent));
        bar.MoveWindow(0, 0, 240, 300);
        static_cast<FakeWebView*>(bar.Pane().GetView())->FinishLoad();
        uitest::Pump();
    }
    static FakeWebView& View(CWndHornMsgBar& bar) { return *static_cast<FakeWebView*>(bar.Pane().GetView()); }
    static std::string Body(CWndHornMsgBar& bar)
    {
        // Pumps first so that lines still waiting in the message queue are in the body before it
        // is read.
        uitest::Pump();
        return WideToUtf8(View(bar).body);
    }
    // Gives rectangles as left,top,right,bottom text, so a failed comparison prints all four
    // edges.
    static std::string Text(const CRect& r)
    {
        return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
               std::to_string(r.bottom);
    }
    static size_t Count(const std::string& text, const std::string& part)
    {
        size_t n = 0;
        // Moves on by one character after a hit, so overlapping hits count too: "aa" is found
        // twice in "aaa".
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++n;
        return n;
    }
    void MakeRvRoom()
    {
        // Must run before the bar is made, since the first clock text already depends on it. The
        // room's partner matches the id in entry 1, so the table needs a count of at least 2.
        g_GlobalData.PartnerSiteCount = 2;
        g_GlobalData.PartnerSites[1].id = 7;
        room.partner = 7;
    }

    FakeWebEngine engine;
    CWnd parent;
    FakeHornRoom room;
};

TEST_F(HornBars, RecordsBecomeLinesOfThePage)
{
    CWndHornMsgBar bar;
    Make(bar);
    ASSERT_FALSE(View(bar).batches.empty());
    EXPECT_NE(WideToUtf8(View(bar).batches[0][0].text).find("background:#f6fbff;"), std::string::npos)
        << "the page starts as the template";

    const auto horn = HornChat(0, u"小明:\r\n大家好");
    // The 200 passed here comes back as the title of the line's head in the check below.
    bar.AddHornRecord(horn.data(), horn.size(), 3, 200, 0, 30000001);
    // A chat record built by hand: the kind is a 32-bit value at byte 4 and the text starts at
    // byte 80. Four UTF-16 characters take 8 bytes, and the zeros after them end the string.
    std::vector<BYTE> plain(592, 0);
    const LONG four = 4;
    std::memcpy(plain.data() + 4, &four, 4);
    std::memcpy(plain.data() + 80, u"房间公告", 8);
    bar.AddChatRecord(plain.data(), plain.size());
    bar.SendMessage(WM_HORN_ADD, 0, 0); // no record: nothing
    // A broadcast has the same header but carries a whole 1024-byte horn record from byte 80,
    // hence 80 + 1024 = 1104 bytes.
    std::vector<BYTE> broadcast(1104, 0);
    const LONG five = 5;
    std::memcpy(broadcast.data() + 4, &five, 4);
    const auto stage = HornChat(2, u":\r\n全站礼物");
    std::memcpy(broadcast.data() + 80, stage.data(), 1024);
    bar.AddBroadcastRecord(broadcast.data(), broadcast.size());

    const std::string body = Body(bar);
    EXPECT_NE(body.find("<div class = \"head\"title=200>"), std::string::npos);
    EXPECT_NE(body.find("大家好"), std::string::npos);
    EXPECT_NE(body.find("color:#FF6464;\">房间公告"), std::string::npos);
    EXPECT_NE(body.find("全站礼物"), std::string::npos);
}

TEST_F(HornBars, AFullPageEmptiesThenShowsTheSiegeState)
{
    CWndHornMsgBar bar;
    Make(bar);
    const auto siege = SiegeRecord(20, u"将军", 21, u"夫人");
    // The last argument of 1 keeps the result out of the room's texts, while the page still gets
    // its siege line.
    bar.OnSiegeResult(siege.data(), siege.size(), 1);
    EXPECT_TRUE(room.texts.empty()) << "quiet";
    EXPECT_EQ(Count(Body(bar), "攻城信息"), 1u);

    // The fake page grows 20 px a line; past 1000 px the next line empties it.
    for (int i = 0; i < 60; ++i) {
        // With the siege line there are 61 lines of 20 px, 1220 px in all. That passes the 1000 px
        // limit once but not twice, so exactly one emptying is expected.
        const auto horn = HornChat(0, u"甲:\r\n第" + std::u16string(1, static_cast<char16_t>(u'0' + i % 10)) + u"行");
        bar.AddHornRecord(horn.data(), horn.size(), 3, 0, 0, 0);
    }
    // Emptying the page and adding the siege line again take further messages, so the final state
    // is waited for. The checks below then report which part is wrong if the wait runs out.
    uitest::PumpUntil([&] { return Count(Body(bar), "攻城信息") == 1 && Body(bar).find("将军") != std::string::npos &&
                                   Count(Body(bar), "div class=\"text\"") < 60; });
    const std::string body = Body(bar);
    EXPECT_LT(Count(body, "div class=\"text\""), 60u) << "emptied once";
    EXPECT_EQ(Count(body, "攻城信息"), 1u) << "the siege line follows the line that filled the page";
    // At least one horn line stands in front of the siege line, so the siege line is added after
    // the line that caused the emptying and not at the top of the new page.
    EXPECT_LT(body.find("第"), body.find("攻城信息"));

    // Emptied for a room reset: no siege line.
    bar.ClearLines();
    uitest::Pump();
    EXPECT_EQ(Body(bar), "");
}

TEST_F(HornBars, SiegeTextsGoToTheRoom)
{
    CWndHornMsgBar bar;
    Make(bar);
    // User 77 is the general in the first result and the lady in the second. The second text
    // therefore tells the viewer both things at once: beaten by the new general, and now his lady.
    const auto first = SiegeRecord(77, u"我", 21, u"她");
    bar.OnSiegeResult(first.data(), first.size(), 0);
    const auto second = SiegeRecord(30, u"新<b>将", 77, u"我");
    bar.OnSiegeResult(second.data(), second.size(), 0);
    ASSERT_EQ(room.texts.size(), 2u);
    // The name holds a tag, which has to arrive escaped because the text is markup.
    EXPECT_EQ(room.texts[1], "您被新&lt;b&gt;将(30)击败了,还成了他的将军夫人");
}

TEST_F(HornBars, ClockOfTheHeader)
{
    CWndHornMsgBar bar;
    Make(bar);
    EXPECT_TRUE(std::regex_match(WideToUtf8(ClockLabelText(bar).str()), std::regex("\\d\\d:\\d\\d:\\d\\d")));

    // The first bar ran in an ordinary room and showed the time of day. From here on the partner
    // is in the table, and a new bar starts at zero instead.
    MakeRvRoom();
    CWndHornMsgBar rv;
    Make(rv);
    EXPECT_EQ(WideToUtf8(ClockLabelText(rv).str()), "麦时 00:00:00");
    rv.SendMessage(WM_TIMER, kHornClockTimer, 0);
    EXPECT_EQ(WideToUtf8(ClockLabelText(rv).str()), "麦时 00:00:00") << "no counter: it stands";
    // The counter record is 16 bytes, with the user id at byte 4 and the seconds at byte 12. The
    // room is then given the same user at the microphone, and one tick turns 3599 into 3600
    // seconds, shown as 01:00:00.
    BYTE mic[16] = {};
    const LONG user = 5, seconds = 3599;
    std::memcpy(mic + 4, &user, 4);
    std::memcpy(mic + 12, &seconds, 4);
    rv.SetMicTime(mic, sizeof mic);
    room.micUser = 5;
    rv.SendMessage(WM_TIMER, kHornClockTimer, 0);
    EXPECT_EQ(WideToUtf8(ClockLabelText(rv).str()), "麦时 01:00:00");
}

TEST_F(HornBars, HeaderLayoutKeysAndSendLink)
{
    CWndHornMsgBar bar;
    Make(bar);
    // Enter and Escape are swallowed by the bar, while an ordinary key passes on to the normal
    // handling.
    MSG enter{bar.GetSafeHwnd(), WM_KEYDOWN, VK_RETURN, 0}, escape{bar.GetSafeHwnd(), WM_KEYDOWN, VK_ESCAPE, 0},
        other{bar.GetSafeHwnd(), WM_KEYDOWN, 'A', 0};
    EXPECT_TRUE(bar.PreTranslateMessage(&enter));
    EXPECT_TRUE(bar.PreTranslateMessage(&escape));
    EXPECT_FALSE(bar.PreTranslateMessage(&other));

    CWnd* link = bar.GetDlgItem(IDC_HORN_SEND_LINK);
    ASSERT_NE(link, nullptr);
    // The link is recognised by the window handle in the first parameter. The message returns 1
    // when handled, and a foreign value must not open a second dialog.
    EXPECT_EQ(bar.SendMessage(WM_LINK_CLICKED, reinterpret_cast<WPARAM>(link->GetSafeHwnd()), 0), 1);
    bar.SendMessage(WM_LINK_CLICKED, 1, 0); // another label: nothing
    ASSERT_EQ(room.dialogs.size(), 1u);
    // The flag tells which dialog is asked for: false from this bar, true from the new one.
    EXPECT_FALSE(room.dialogs[0]);
    CRect tab, pane;
    bar.GetDlgItem(IDC_HORN_TAB)->GetWindowRect(&tab);
    bar.ScreenToClient(&tab);
    EXPECT_EQ(Text(tab), "5,5,65,24");
    bar.Pane().GetWindowRect(&pane);
    bar.ScreenToClient(&pane);
    // The bar is 240 by 300, so the pane starts right under the tab at y 24 and leaves 4 px on the
    // left and 1 px on the right and at the bottom.
    EXPECT_EQ(Text(pane), "4,24,239,299");
}

TEST_F(HornBars, NewBarLooksAndOpensTheNewDialog)
{
    CWndNewHornMsgBar bar;
    Make(bar);
    EXPECT_NE(WideToUtf8(View(bar).batches[0][0].text).find("background:#f8f4fb;"), std::string::npos);
    CRect send;
    bar.SendButton().GetWindowRect(&send);
    bar.ScreenToClient(&send);
    EXPECT_EQ(send.Width(), 74);
    // The button keeps 6 px to the bar's right edge; at 74 px wide it spans 160 to 234.
    EXPECT_EQ(send.right, 240 - 6);
    // The clock exists but is hidden, as its timer is still needed, whereas the send link is not
    // created at all because the button replaces it.
    EXPECT_FALSE(bar.GetDlgItem(IDC_HORN_CLOCK)->IsWindowVisible());
    EXPECT_EQ(bar.GetDlgItem(IDC_HORN_SEND_LINK), nullptr);

    // Both ways in ask for the new dialog. The link message carries 1, which the classic bar
    // ignores, so here the sender is not compared.
    bar.SendMessage(WM_COMMAND, IDC_HORN_SEND_BUTTON, 0);
    bar.SendMessage(WM_LINK_CLICKED, 1, 0);
    EXPECT_EQ(room.dialogs, (std::vector<bool>{true, true}));

    // The hidden clock still sets the room's time each second.
    const size_t before = room.clockTimes.size();
    bar.SendMessage(WM_TIMER, kHornClockTimer, 0);
    ASSERT_EQ(room.clockTimes.size(), before + 1);
    // The tolerance covers a slow run between the tick and this check.
    EXPECT_NEAR(static_cast<double>(room.clockTimes.back()), static_cast<double>(std::time(nullptr)), 5.0);

    // A theme change reloads the pictures and the tab's purple.
    bar.ReloadSkin();
    // A COLORREF is stored as blue, green, red, so this is red B5, green 00 and blue C5.
    EXPECT_EQ(ChildWindow<CZWDflBtn>(bar, IDC_HORN_TAB).m_crText, 0xC500B5u);
    EXPECT_GT(bar.SendButton().m_nRows, 0);

    const auto stage = HornChat(2, u":\r\n去看看");
    // A stage line with a room number turns into a link for entering that room, drawn in this
    // bar's own purple.
    bar.AddHornRecord(stage.data(), stage.size(), 3, 300, 0, 0);
    EXPECT_NE(Body(bar).find("color: #c807d9; text-decoration:underline;\" title  = \"进入房间\""), std::string::npos);
}

TEST_F(HornBars, NewBarInAnRvRoomCountsTheMicDay)
{
    MakeRvRoom();
    CWndNewHornMsgBar bar;
    Make(bar);
    ASSERT_FALSE(room.clockTimes.empty());
    // tm_year counts from 1900 and tm_mon from zero, and tm_isdst of -1 lets mktime work out
    // daylight saving. The result is local midnight of a fixed day, which is the room's clock
    // while no counter is set.
    std::tm day = {};
    day.tm_year = 114;
    day.tm_mon = 6;
    day.tm_mday = 25;
    day.tm_isdst = -1;
    const long long base = std::mktime(&day);
    EXPECT_EQ(room.clockTimes.back(), base);
    BYTE mic[16] = {};
    // 90000 seconds are 25 hours. One tick later the clock must read 01:00:01 on the following
    // day, not wrap within the first.
    const LONG user = 5, seconds = 90000;
    std::memcpy(mic + 4, &user, 4);
    std::memcpy(mic + 12, &seconds, 4);
    bar.SetMicTime(mic, sizeof mic);
    room.micUser = 5;
    bar.SendMessage(WM_TIMER, kHornClockTimer, 0);
    EXPECT_EQ(room.clockTimes.back(), base + 90001) << "hours past a day carry into the next";
}

class MarqueeBar : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetUpProgram();
        ASSERT_TRUE(parent.CreateEx(0, nullptr, u"room", WS_POPUP | WS_VISIBLE, CRect(0, 0, 800, 600), nullptr, 0));
        bar = std::make_unique<CWndMsgBar>();
        bar->SetRoom(&room);
        ASSERT_TRUE(bar->Create(&parent, 1279));
        bar->MoveWindow(0, 0, 600, 56);
        view().FinishLoad();
        uitest::Pump();
    }
    void TearDown() override
    {
        // The bar is a child window, so it goes before the parent is destroyed, and before the
        // application path is reset.
        bar.reset();
        parent.DestroyWindow();
        SetAppPathOverride(u"");
    }
    FakeWebView& view() { return *static_cast<FakeWebView*>(bar->Pane().GetView()); }
    // The empty case is handled because back() on an empty vector is undefined, and some tests
    // read this before knowing that a call was made.
    std::string LastCall() { return view().functionCalls.empty() ? "" : WideToUtf8(view().functionCalls.back()); }

    FakeWebEngine engine;
    CWnd parent;
    FakeHornRoom room;
    std::unique_ptr<CWndMsgBar> bar; // made once the window layer runs
};

TEST_F(MarqueeBar, ItsPageItemsWelcomeAndRefresh)
{
    // Unlike the horn bars, the marquee navigates to a page file and then talks to it through
    // script calls.
    ASSERT_EQ(view().navigations.size(), 1u);
    EXPECT_NE(WideToUtf8(view().navigations[0]).find("Web/topmsg-1.html"), std::string::npos);

    bar->SetWelcome(u"<歌厅>(10001)", nullptr);
    EXPECT_NE(LastCall().find("欢迎您来到 - &lt;歌厅&gt;(10001)"), std::string::npos) << LastCall();
    // The last script argument depends on the item's length. 1024 and 1025 sit on both sides of a
    // step, from 5 to 10, and 2048 already gives 15.
    struct {
        int length;
        const char* n;
    } items[] = {{1024, ",5)"}, {1025, ",10)"}, {2048, ",15)"}};
    for (const auto& item : items) {
        bar->AddWorldItem(u"送出<b>礼物</b>", 0, item.length, 0, 1);
        EXPECT_NE(LastCall().find("window[\"addWord\"]"), std::string::npos);
        EXPECT_NE(LastCall().find(item.n), std::string::npos) << LastCall();
    }
    // F5 in the page shows the last item again; the page is not reloaded.
    const size_t calls = view().functionCalls.size();
    // A second load message for the pane stands for the page having been refreshed. The bar
    // answers with exactly one call, which repeats the last item with its 15.
    bar->SendMessage(WM_WEB_PAGE_LOADED, reinterpret_cast<WPARAM>(bar->Pane().GetSafeHwnd()), 0);
    EXPECT_EQ(view().functionCalls.size(), calls + 1);
    EXPECT_NE(LastCall().find(",15)"), std::string::npos);
    EXPECT_EQ(view().reloads, 0);
    MSG f5{bar->GetSafeHwnd(), WM_KEYDOWN, VK_F5, 0};
    EXPECT_TRUE(bar->PreTranslateMessage(&f5));
    EXPECT_EQ(bar->SendMessage(WM_USER + 1008, 0, 0), 0);

    // The welcome timer shows the welcome line again once.
    bar->SendMessage(WM_TIMER, kMsgBarWelcomeTimer, 0);
    EXPECT_NE(LastCall().find("欢迎您来到"), std::string::npos);
    // After the welcome line is back, the model no longer counts an item as shown.
    EXPECT_FALSE(bar->Model().ItemShown());
}

TEST_F(MarqueeBar, ScriptArgumentsAreQuotedData)
{
    // In a single-quoted script string this text would end the string and start a call of its own.
    // It has to come out unchanged inside double quotes, as one argument.
    bar->AddWorldItem(u"a'); window.external.Link('x", 0, 10, 0, 0);
    const std::string call = LastCall();
    EXPECT_NE(call.find("f(\"a'); window.external.Link('x\",5);"), std::string::npos) << call;
}

TEST_F(MarqueeBar, AnotherPartnersRoomSwitchesTheBackground)
{
    room.partner = 42;
    bar->AddWorldItem(u"x", 0, 10, 1, 0);
    // Guards the index below, which would wrap around with fewer than two calls. The background
    // change is sent before the item, so it is the last call but one.
    ASSERT_GE(view().functionCalls.size(), 2u);
    const std::string change = WideToUtf8(view().functionCalls[view().functionCalls.size() - 2]);
    EXPECT_NE(change.find("window[\"changebc\"]"), std::string::npos);
    EXPECT_NE(change.find("f(\"bc3\")"), std::string::npos) << change;
    room.partner = 0;
    const size_t calls = view().functionCalls.size();
    bar->AddWorldItem(u"y", 0, 10, 1, 0);
    EXPECT_EQ(view().functionCalls.size(), calls + 1) << "the own partner's room keeps its background";
}

} // namespace
