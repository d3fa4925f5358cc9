/*
 * Tests the chat bar, a single-pane chat window, against a fake web view and a recording host. The
 * fixture fills the global user data, then Make() builds a bar with the wanted switches and
 * completes the page load. Tests feed it records, tips and window messages and read the result
 * from the fake page's body or its batches of steps. Page updates are queued, so the message loop
 * is pumped before the body is read. Records the bar sends are echoed by the host back into the
 * same bar, as a room would do.
 */
#include "chat_bar.h"

#include "chat_msg_record.h"
#include "chat_records.h"
#include "fake_timers.h"
#include "fake_web_view.h"
#include "flash_object_line.h"
#include "global_data.h"
#include "paths.h"
#include "recording_host.h"
#include "skin_manager.h"
#include "textconv.h"
#include "ui_testing.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

constexpr LONG kViewer = 20000001;
constexpr LONG kMember = 30000001;
// This member's nick is itself markup, so a line that fails to escape it shows up as a tag in the
// body.
constexpr LONG kTricky = 30000009;

std::string ToUtf8(const std::u16string& text) { return WideToUtf8(text); }

bool Has(const std::u16string& body, const char16_t* text) { return body.find(text) != std::u16string::npos; }

size_t Count(const std::u16string& body, const char16_t* text)
{
    size_t n = 0;
    // Moves on by one unit after a hit, so overlapping matches are counted as well.
    for (size_t at = body.find(text); at != std::u16string::npos; at = body.find(text, at + 1))
        ++n;
    return n;
}

// A bar as a big-screen room makes it, hosted by a recording room window.
class ChatBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetAppPathOverride(u"" OSTREL_PROGRAM_DIR);
        g_SkinManager.CreateFonts();
        g_SkinManager.SetDefaultTheme();
        g_GlobalData.CurrentUser = {};
        g_GlobalData.CurrentUser.userId = kViewer;
        // Rank is read from this record, apart from the bare account in CurrentUser, so both have
        // to name the viewer.
        g_GlobalData.OwnRoomUser = Member(kViewer, u"测试员", 0x200000);
        g_GlobalData.NoChargeMsg = 0;
        g_GlobalData.PublishChatMsg = 1;
        g_GlobalData.PrivateChatMsg = 1;
        host.users = {Member(kViewer, u"测试员", 0x200000), Member(kMember, u"小明", 0x2),
                      Member(kTricky, u"<img src=x onerror=alert(1)>")};
    }
    void TearDown() override
    {
        // Destroyed first, while the program path it was built with is still in force.
        bar.reset();
        SetAppPathOverride(u"");
    }
    void Make(int secondary, int goldenEgg = 0, int aboutMe = 0)
    {
        // A second Make() in one test destroys the old bar in this assignment, before the new
        // window is created with the same id. The switches come before Create(), which decides by
        // them which child windows to make.
        bar = std::make_unique<CWndChatBar>();
        bar->SetSecondaryMode(secondary);
        bar->EnableGoldenEgg(goldenEgg);
        bar->EnableAboutMe(aboutMe);
        // Captures the fixture and looks up bar at the time of the call, so the echo follows a bar
        // that was replaced.
        host.echo = [this](const void* record) { bar->OnChatMessageIfOpen(record); };
        ASSERT_TRUE(bar->Create(u"", WS_CHILD | WS_VISIBLE, CRect(10, 10, 410, 310), &host, 1240));
        View().FinishLoad();
        uitest::Pump();
    }
    FakeWebView& View() { return *static_cast<FakeWebView*>(bar->Pane().GetView()); }
    std::u16string Body()
    {
        // Lets queued updates reach the page first; without it the body may lack the latest line.
        uitest::Pump();
        return View().body;
    }

    FakeWebEngine engine;
    RecordingHost host;
    std::unique_ptr<CWndChatBar> bar;
};

} // namespace

// Feeds the bar along its different ways in, a window message, a direct call, a system record and
// the promotion line, and expects them in one pane. The window is 400 by 300, so a frame of one
// pixel on both sides leaves 398 by 298.
TEST_F(ChatBarTest, OnePaneTakesEveryLineAndTheRoomsRecords)
{
    Make(0);
    EXPECT_EQ(bar->Pane().GetDlgCtrlID(), 2105);
    EXPECT_EQ(bar->Pane().m_nSizeLimit, 5000);
    CRect pane;
    bar->Pane().GetWindowRect(&pane);
    EXPECT_EQ(pane.Width(), 398) << "inset by one pixel for the frame";
    EXPECT_EQ(pane.Height(), 298);

    // A member's public line and a whisper to the viewer land in the one pane.
    ChatSendRecord said;
    SetChatText(said, 257, nullptr, u"大家晚上好");
    const QueuedChatRecord hello = MakeQueuedChatRecord(said, 0, kMember);
    // SendMessage returns after the record has been handled, so a pointer to a local is enough
    // here.
    bar->SendMessage(WM_PRIVATE_MIC_NOTICE, 0, reinterpret_cast<LPARAM>(&hello));
    ChatSendRecord whisper;
    SetChatText(whisper, 256, nullptr, u"只说给你听");
    const QueuedChatRecord secret = MakeQueuedChatRecord(whisper, kViewer, kMember);
    bar->OnChatMessageIfOpen(&secret);
    const ChatMsgRecord system = MakeChatMsgRecord(12, 0, u"房间公告");
    bar->AddMsgRecordIfOpen(system);
    bar->AddPromotionLine();
    const std::u16string body = Body();
    for (const char16_t* text : {u"大家晚上好", u"只说给你听", u"房间公告", u"移动版"})
        EXPECT_TRUE(Has(body, text)) << ToUtf8(text) << "\n" << ToUtf8(body);

    // Sending packs, hands over and echoes into the same pane.
    bar->SendChatData(u"回你一句", kMember, 0, 256);
    ASSERT_EQ(host.sent.size(), 1u);
    EXPECT_EQ(host.targets[0], static_cast<DWORD>(kMember));
    EXPECT_TRUE(Has(Body(), u"回你一句"));
}

// The two modes are near opposites: mode 0 has the gift line, award window and notice timer but
// drops tips, and mode 1 shows tips and has none of the three. The notice's own line appears in
// both.
TEST_F(ChatBarTest, SecondaryModeDecidesWhichLinesAndWindowsItHas)
{
    struct Case {
        int secondary;
        bool tips, package, award, timedNotice;
    } const cases[] = {
        {0, false, true, true, true},
        {1, true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.secondary);
        // Both cases get a fresh bar, so nothing in the body stems from the other mode.
        Make(c.secondary);
        bar->AddThanksTip(u"感谢小明的鲜花");
        bar->AddPlainTip(u"普通提示一条");
        PackageGift gift;
        gift.senderName = u"小明";
        gift.senderId = kMember;
        gift.receiverName = u"测试员";
        gift.receiverId = kViewer;
        gift.unit = u"个";
        gift.itemName = u"包裹玫瑰";
        gift.count = 3;
        bar->AddPackageGiftLine(gift);
        // A lucky-box summary: valid, one 10x win of 100.
        BYTE summary[92] = {};
        const LONG valid = 1, wins = 1, total = 100;
        // The summary is handed over as raw bytes, so the values go in at their offsets: the valid
        // mark at 56, the wins at 68 and the total at 80. The rest stays zero.
        std::memcpy(summary + 56, &valid, 4);
        std::memcpy(summary + 68, &wins, 4);
        std::memcpy(summary + 80, &total, 4);
        bar->ShowAwardSummary(summary, sizeof summary, u"中奖了");
        const ChatMsgRecord notice = MakeChatMsgRecord(4, 0, u"定时公告内容\n\n第二段\n\nhttp://127.0.0.1/notice.gif");
        bar->AddTimedNotice(&notice);

        const std::u16string body = Body();
        EXPECT_EQ(Has(body, u"感谢小明的鲜花"), c.tips);
        EXPECT_EQ(Has(body, u"普通提示一条"), c.tips);
        EXPECT_EQ(Has(body, u"包裹玫瑰"), c.package);
        EXPECT_EQ(bar->AwardWnd() != nullptr, c.award);
        EXPECT_TRUE(Has(body, u"定时公告内容")) << "kind 4 always shows as a line";
        EXPECT_EQ(bar->IsTimedNoticeRunning() != 0, c.timedNotice);
        if (c.award) {
            EXPECT_EQ(bar->AwardWnd()->Strip().Lines().size(), 1u);
            CRect award, client;
            bar->AwardWnd()->GetWindowRect(&award);
            bar->GetClientRect(&client);
            bar->ClientToScreen(&client);
            // Placed in screen coordinates at the client area's top left corner. Its 532 pixels
            // are wider than the 400-pixel bar, so it is not clipped to it.
            EXPECT_EQ(award, CRect(client.left, client.top, client.left + 532, client.top + 28));
            // On this message the bar lets go of its window, and the global pointer to the current
            // award window is cleared with it.
            bar->SendMessage(WM_AWARD_WND_CLOSED, 0, 0);
            EXPECT_EQ(bar->AwardWnd(), nullptr);
            EXPECT_EQ(g_pCurrentAwardWnd, nullptr);
        }
        bar.reset();
    }
}

// Blocking is kept by user id: a repeated call changes nothing, which is why the notice is counted
// and not just looked for.
TEST_F(ChatBarTest, BlockingTwiceGivesOneNoticeWithTheNickEscaped)
{
    Make(0);
    bar->BlockAutoReply(kTricky);
    bar->BlockAutoReply(kTricky);
    const std::u16string body = Body();
    EXPECT_EQ(Count(body, u"的自动回复消息"), 1u);
    EXPECT_TRUE(Has(body, u"&lt;img src=x onerror=alert(1)&gt;(30000009)"));
    EXPECT_FALSE(Has(body, u"<img src=x"));

    // A blocked member's automatic reply is dropped until unblocked.
    ChatSendRecord reply;
    // Kind 269 is dropped for a blocked sender. The same record is delivered again after
    // unblocking, so the block is the one difference between the two results.
    SetChatText(reply, 269, nullptr, u"我不在");
    const QueuedChatRecord record = MakeQueuedChatRecord(reply, kViewer, kTricky);
    bar->OnChatMessageIfOpen(&record);
    EXPECT_FALSE(Has(Body(), u"我不在"));
    bar->UnblockAutoReply(kTricky);
    bar->OnChatMessageIfOpen(&record);
    EXPECT_TRUE(Has(Body(), u"我不在"));

    // An unknown user is listed but gets no notice.
    bar->BlockAutoReply(40000000);
    EXPECT_EQ(Count(Body(), u"的自动回复消息"), 1u);
}

// The first argument is the height and the second the width: "120" and "200" come out as width 200
// and height 120. The address lands inside an attribute, so its & and quotes must be escaped or
// they would end the value early.
TEST_F(ChatBarTest, FlashLineIsWrittenUnwrappedWithItsValuesEscapedAndPlayed)
{
    Make(0);
    bar->AddFlashLine(u"120", u"200", u"http://127.0.0.1/game.swf?a=1&b=\"2\"");
    const std::u16string body = Body();
    ASSERT_FALSE(View().batches.empty());
    ASSERT_EQ(View().batches.back().size(), 2u);
    EXPECT_EQ(View().batches.back()[0].kind, web::PaneStep::Kind::Write) << "as it stands, not appended";
    EXPECT_EQ(View().batches.back()[1].kind, web::PaneStep::Kind::Call);
    EXPECT_EQ(View().batches.back()[1].text, kPlayRoomGameScript) << "then the pane plays it";
    EXPECT_TRUE(Has(body, u"<object classid=\"clsid:D27CDB6E-AE6D-11cf-96B8-444553540000\" width= \"200\" height=\"120\" >"));
    EXPECT_TRUE(Has(body, u"value=\"http://127.0.0.1/game.swf?a=1&amp;b=&quot;2&quot;\""));
    // Other lines are put in a wrapper element that carries this name; this one must not be.
    EXPECT_FALSE(Has(View().batches.back()[0].text, u"notme"));
}

// A popup that is not enabled is never created, so its handle stays null even after a call to show
// it.
TEST_F(ChatBarTest, PopupsOnlyWhenEnabledAndPlacedAtTheRightEdge)
{
    Make(0, 0, 0);
    EXPECT_EQ(bar->GoldenEgg().GetSafeHwnd(), nullptr);
    EXPECT_EQ(bar->AboutMe().GetSafeHwnd(), nullptr);
    bar->ShowGoldenEgg(5); // nothing to show
    EXPECT_EQ(bar->GoldenEgg().GetSafeHwnd(), nullptr);

    Make(0, 1, 1);
    CRect client;
    bar->GetClientRect(&client);
    bar->ClientToScreen(&client);
    CRect egg;
    bar->GoldenEgg().GetWindowRect(&egg);
    // A window 67 wide and 62 high, 20 pixels in from the right edge.
    EXPECT_EQ(egg, CRect(client.right - 87, client.top + 26, client.right - 20, client.top + 88));
    bar->ShowGoldenEgg(0);
    EXPECT_FALSE(bar->GoldenEgg().IsWindowVisible());
    // 0 hides and 5 shows, and 3 leaves the window as it was, here hidden.
    bar->ShowGoldenEgg(3); // neither show nor hide
    EXPECT_FALSE(bar->GoldenEgg().IsWindowVisible());
    bar->ShowGoldenEgg(5);
    EXPECT_TRUE(bar->GoldenEgg().IsWindowVisible());
    EXPECT_EQ(CRect(bar->AboutMeRect()), CRect(client.right - 107, client.top + 2, client.right - 20, client.top + 24));
    CRect hover = client;
    hover.DeflateRect(5, 5);
    EXPECT_EQ(CRect(bar->HoverRect()), hover);
    EXPECT_FALSE(bar->AboutMe().IsWindowVisible());
}

// The move message shows the button and starts a timer; the timer then looks at the cursor itself
// and hides the button once it is outside.
TEST_F(ChatBarTest, HoverShowsTheAboutMeButtonUntilTheCursorLeaves)
{
    // Stands before Make(), so that timers the bar starts run on the test's clock.
    uitest::FakeTimers timers;
    Make(0, 0, 1);
    const CRect hover(bar->HoverRect());
    ::SetCursorPos(hover.left + 20, hover.top + 20);
    MSG move{bar->Pane().GetSafeHwnd(), WM_MOUSEMOVE, 0, 0};
    // The message carries its own position, separate from the real cursor, so both have to be set
    // to the same point.
    move.pt = {hover.left + 20, hover.top + 20};
    EXPECT_FALSE(bar->PreTranslateMessage(&move));
    EXPECT_TRUE(bar->AboutMe().IsWindowVisible());
    EXPECT_TRUE(bar->IsHoverTimerRunning());
    timers.Advance(500);
    EXPECT_TRUE(bar->AboutMe().IsWindowVisible()) << "still inside";

    ::SetCursorPos(hover.right + 50, hover.bottom + 50);
    timers.Advance(500);
    EXPECT_FALSE(bar->AboutMe().IsWindowVisible());
    EXPECT_FALSE(bar->IsHoverTimerRunning());

    // Escape goes on to the window that has it.
    MSG escape{bar->Pane().GetSafeHwnd(), WM_KEYDOWN, VK_ESCAPE, 0};
    // False passes the key on, unlike the two-pane chat view, which swallows Escape.
    EXPECT_FALSE(bar->PreTranslateMessage(&escape));
}

// With charge messages off a period passes without a new line, but the timer keeps running: once
// the setting is back to 0 the next period shows the notice again.
TEST_F(ChatBarTest, TimedNoticeComesBackUnlessChargeMessagesAreOff)
{
    uitest::FakeTimers timers;
    Make(0);
    const ChatMsgRecord notice = MakeChatMsgRecord(4, 0, u"定时公告\n\n第二段\n\nhttp://127.0.0.1/notice.gif");
    bar->AddTimedNotice(&notice);
    ASSERT_TRUE(bar->IsTimedNoticeRunning());
    uitest::Pump();
    // Taken after a pump, so the notice's first showing is already counted and only later batches
    // can raise the number.
    const size_t before = View().batches.size();
    g_GlobalData.NoChargeMsg = 1;
    timers.Advance(CWndChatBar::kTimedNoticePeriod);
    uitest::Pump();
    EXPECT_EQ(View().batches.size(), before);
    g_GlobalData.NoChargeMsg = 0;
    timers.Advance(CWndChatBar::kTimedNoticePeriod);
    uitest::Pump();
    EXPECT_GT(View().batches.size(), before);

    // Destroying the window must stop the timer too.
    bar->DestroyWindow();
    EXPECT_FALSE(bar->IsTimedNoticeRunning());
}

// An lParam of 1 turns the filter on, which both clears the formatter's flag for later lines and
// calls the page to hide the ones already there; 0 sets the flag again.
TEST_F(ChatBarTest, AboutMeFilterHidesOtherLines)
{
    Make(0, 0, 1);
    bar->SendMessage(WM_CHAT_FILTER_CHANGED, 0, 1);
    EXPECT_EQ(bar->Formatter().OthersVisible(), 0u);
    uitest::Pump();
    ASSERT_FALSE(View().functionCalls.empty());
    EXPECT_EQ(View().functionCalls.back(), u"ChangeState(1)");
    bar->SendMessage(WM_CHAT_FILTER_CHANGED, 0, 0);
    EXPECT_EQ(bar->Formatter().OthersVisible(), 1u);
}
