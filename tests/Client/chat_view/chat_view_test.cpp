#include "chat_view.h"

#include "fake_web_view.h"
#include "recording_host.h"
#include "global_data.h"
#include "paths.h"
#include "skin_manager.h"
#include "ui_testing.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

constexpr LONG kViewer = 20000001;

class ChatViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetAppPathOverride(u"" OSTREL_PROGRAM_DIR);
        g_SkinManager.CreateFonts();
        g_SkinManager.SetDefaultTheme();
        g_GlobalData.CurrentUser = {};
        g_GlobalData.CurrentUser.userId = kViewer;
        g_GlobalData.OwnRoomUser = Member(kViewer, u"测试员", 0x200000); // owns the room
        host.users = {Member(kViewer, u"测试员", 0x200000), Member(30000001, u"小明")};
        host.echo = [this](const void* record) { view.OnChatMessageIfOpen(record); };
        ASSERT_TRUE(view.Create(u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 600), &host, 1237));
        for (CHtmlDisplayWnd* pane : {&view.PublicPane(), &view.PrivatePane()})
            static_cast<FakeWebView*>(pane->GetView())->FinishLoad();
        view.SetOwnUser(1, u"测试员", kViewer);
        uitest::Pump();
    }
    void TearDown() override { SetAppPathOverride(u""); }
    std::u16string Body(CHtmlDisplayWnd& pane)
    {
        uitest::Pump();
        return static_cast<FakeWebView*>(pane.GetView())->body;
    }

    FakeWebEngine engine;
    RecordingHost host;
    CChatView view;
};

} // namespace

TEST_F(ChatViewTest, EnterSendsTheInputAndEchoesIt)
{
    view.InputBox().SetWindowText(u"大家好");
    NMHDR header{view.InputBox().GetSafeHwnd(), IDC_CHAT_INPUT, NM_RETURN};
    view.SendMessage(WM_NOTIFY, IDC_CHAT_INPUT, reinterpret_cast<LPARAM>(&header));
    ASSERT_EQ(host.sent.size(), 1u);
    EXPECT_EQ(host.targets[0], 0u);
    EXPECT_NE(Body(view.PrivatePane()).find(u"大家好"), std::u16string::npos) << "own lines echo below";
    CString left;
    view.InputBox().GetWindowText(left);
    EXPECT_TRUE(left.IsEmpty());

    // A whisper to a member goes to him and shows in the private pane.
    view.ToolBar().SetTarget(u"小明", 30000001);
    view.ToolBar().SetWhisper(true);
    view.InputBox().SetWindowText(u"悄悄的");
    view.SendMessage(WM_COMMAND, IDC_CHAT_SEND, 0);
    ASSERT_EQ(host.sent.size(), 2u);
    EXPECT_EQ(host.targets[1], 30000001u);
    EXPECT_NE(Body(view.PrivatePane()).find(u"悄悄的"), std::u16string::npos);
}

TEST_F(ChatViewTest, EscapeIsSwallowedOnlyAsAKey)
{
    MSG key{view.InputBox().GetSafeHwnd(), WM_KEYDOWN, VK_ESCAPE, 0};
    EXPECT_TRUE(view.PreTranslateMessage(&key));
    MSG command{view.GetSafeHwnd(), WM_COMMAND, 27, 0};
    EXPECT_FALSE(view.PreTranslateMessage(&command));
    MSG mouse{view.GetSafeHwnd(), WM_LBUTTONDOWN, 27, 0};
    EXPECT_FALSE(view.PreTranslateMessage(&mouse));
}

TEST_F(ChatViewTest, SplitterDragsAreClampedAndAStillDragChangesNothing)
{
    SplitterNotify drag{0, IDC_CHAT_SPLITTER, SPLITTER_MOVED_CODE, 0};
    view.SendMessage(WM_SPLITTER_MOVED, IDC_CHAT_SPLITTER, reinterpret_cast<LPARAM>(&drag));
    EXPECT_EQ(view.GetPrivatePaneHeight(), 200);
    drag.distance = 1000; // far down
    view.SendMessage(WM_SPLITTER_MOVED, IDC_CHAT_SPLITTER, reinterpret_cast<LPARAM>(&drag));
    EXPECT_EQ(view.GetPrivatePaneHeight(), 120);
    drag.distance = -1000; // far up: the area (598) less the minimum and the input area
    view.SendMessage(WM_SPLITTER_MOVED, IDC_CHAT_SPLITTER, reinterpret_cast<LPARAM>(&drag));
    EXPECT_EQ(view.GetPrivatePaneHeight(), 598 - 120 - 83);
    CRect pane;
    view.PrivatePane().GetWindowRect(&pane);
    EXPECT_EQ(pane.Height(), 598 - 120 - 83);

    view.TogglePrivatePane(1);
    EXPECT_FALSE(view.PrivatePane().IsWindowVisible());
    CRect top;
    view.PublicPane().GetWindowRect(&top);
    EXPECT_EQ(top.Height(), 598 - 83);
    view.AddPrivatePaneNotice(u"提示", RGB(255, 0, 0), 0, -1);
    EXPECT_TRUE(view.IsPrivatePaneVisible()) << "a line for the hidden pane opens it";
}

TEST_F(ChatViewTest, MicButtonAsksForASeatAndLeavesIt)
{
    view.SendMessage(WM_COMMAND, kCmdMicQueue, 0);
    ASSERT_EQ(host.mic.size(), 1u);
    EXPECT_EQ(host.mic[0].operation, 2);
    EXPECT_EQ(host.mic[0].seat, 1);
    EXPECT_TRUE(view.MicButton().GetToggle());
    host.seats[1] = kViewer;
    view.SendMessage(WM_COMMAND, kCmdMicMenu, 0); // pending: leaving
    ASSERT_EQ(host.mic.size(), 2u);
    EXPECT_EQ(host.mic[1].operation, 3);
    EXPECT_FALSE(view.MicButton().GetToggle());
}

TEST_F(ChatViewTest, HornAndAboutMeFilter)
{
    view.SendMessage(WM_COMMAND, ID_CHAT_HORN, 0);
    EXPECT_EQ(host.hornDialogs, 1);
    g_GlobalData.OwnRoomUser.roleWord = 0;
    view.SendMessage(WM_COMMAND, ID_CHAT_HORN, 0);
    EXPECT_EQ(host.hornDialogs, 1);
    EXPECT_NE(Body(view.PrivatePane()).find(u"暂时只有管理员"), std::u16string::npos);

    view.SendMessage(WM_CHAT_FILTER_CHANGED, 0, 1);
    EXPECT_EQ(view.OthersVisible(), 0);
    uitest::Pump();
    const auto& calls = static_cast<FakeWebView*>(view.PrivatePane().GetView())->functionCalls;
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back(), u"ChangeState(1)");
}
