// User commands of pages as the running client carries them out: logging
// in by name before any login, the sign-in reply of an outside site, the
// panel's name and balance, and the codes that do nothing or wait.
#include "app_harness.h"

#include "dialog_login.h"
#include "dialog_msg_box.h"
#include "next_modal.h"
#include "global_data.h"
#include "main_frame_dlg.h"
#include "textconv.h"
#include "sample_world.h"
#include "ui_testing.h"
#include "wnd_user_info.h"

#include <gtest/gtest.h>

#include <string>

using apptest::AppHarness;
using apptest::HexUtf8;
using apptest::RunInChild;
using apptest::SendWebCommand;

namespace {

// A visible main window is not enough: while the login dialog object still exists the login has
// not finished, so both conditions are tested.
bool ShowsTheHall(CMainFrameDlg& main) { return main.IsWindowVisible() && main.GetLoginDialog() == nullptr; }

} // namespace

TEST(LanmoorWebCommands, APageLogsInByNameAndThenChangesThePanel)
{
    // The verdict of the body comes back through the result of RunInChild. An ASSERT that fails
    // inside one of the lambdas leaves that lambda alone, so the steps after it are skipped there.
    EXPECT_TRUE(RunInChild([] {
        AppHarness app;
        ASSERT_TRUE(app.Start());
        app.RunClient({}, [&](CMainFrameDlg& main) {
            // The dialog pointer is tested before it is used, as it may still be null while the
            // client starts. Commands sent before the dialog is up would not exercise a login from
            // the start screen.
            ASSERT_TRUE(apptest::PumpUntil([&] { return main.GetLoginDialog() && main.GetLoginDialog()->IsWindowVisible(); }));
            // Name and password travel hex-encoded. TRUE says that the command was taken, not that
            // the login is complete, which is why two waits follow.
            EXPECT_EQ(SendWebCommand(main, 12009, u"zwlive://userlogin?name=" + HexUtf8("tester") + u"&pass=" + HexUtf8("ostrel123")), TRUE);
            ASSERT_TRUE(apptest::PumpUntil([&] { return ShowsTheHall(main); }));
            // The panel's user is awaited separately from the window, so that the id read next is
            // that of the logged-in user.
            ASSERT_TRUE(apptest::PumpUntil([&] { return main.m_userInfo.HasUser(); }));
            const LONG me = g_GlobalData.CurrentUser.userId;

            // The values are checked straight after the call with no pumping, so the command has
            // to be carried out before SendWebCommand returns. Both the global record and the text
            // drawn by the panel must show 500.
            EXPECT_EQ(SendWebCommand(main, 12009, u"zwlive://userstoremoney?result=1&dotmoney=500&storemoney=20"), TRUE);
            EXPECT_EQ(g_GlobalData.CurrentUser.dotMoney, 500);
            EXPECT_EQ(g_GlobalData.CurrentUser.lockedMoney, 20);
            EXPECT_NE(main.m_userInfo.GetLineText(IDC_USER_DOTMONEY).Find(u"500"), -1)
                << WideToUtf8(main.m_userInfo.GetLineText(IDC_USER_DOTMONEY).GetString());

            // Another user's info changes nothing here; our own renames the panel.
            SendWebCommand(main, 12009, u"zwlive://userinfo?result=1&userid=" + std::u16string(CString(FormatText(u"%d", me + 1)).str()) +
                                  u"&nick=" + HexUtf8("别人"));
            // The command named the id me + 1, so the nickname from the login must survive.
            EXPECT_EQ(CString(g_GlobalData.CurrentUser.nickName), CString(u"tester"));
            SendWebCommand(main, 12009, u"zwlive://userinfo?result=1&userid=" + std::u16string(CString(FormatText(u"%d", me)).str()) +
                                  u"&nick=" + HexUtf8("新名字"));
            EXPECT_EQ(CString(g_GlobalData.CurrentUser.nickName), CString(u"新名字"));
            EXPECT_NE(main.m_userInfo.GetNameText().Find(u"新名字"), -1) << WideToUtf8(main.m_userInfo.GetNameText().GetString());

            // 12008 is stored and does nothing; 12001 is no web command.
            EXPECT_EQ(SendWebCommand(main, 12008, u"zwlive://userstoremoney?dotmoney=7"), TRUE);
            // The balance stays at 500 and does not become 7, although the command text is one
            // that 12009 would carry out.
            EXPECT_EQ(g_GlobalData.CurrentUser.dotMoney, 500);
            EXPECT_EQ(SendWebCommand(main, 12001, u"zwlive://userstoremoney?dotmoney=7"), FALSE);
            EXPECT_EQ(g_GlobalData.CurrentUser.dotMoney, 500);
            // 12006 (kept while the hall pages load, then run by their timer)
            // is a room link when it names EnterRoom: one without a room is busy.
            CString shown;
            // The handler must be in place before the command is sent. It copies the text while
            // the box still exists and then closes it, since an open modal box would keep the
            // client waiting.
            uitest::NextModal<CDialogMsgBox> busy([&](CDialogMsgBox& box) {
                shown = box.GetText();
                box.EndDialog(IDOK);
            });
            // TRUE comes back before the box appears, because the stored command runs later from a
            // timer; hence the pump until the handler has run.
            EXPECT_EQ(SendWebCommand(main, 12006, u"zwlive://EnterRoom/?roomtype=1"), TRUE);
            EXPECT_TRUE(apptest::PumpUntil([&] { return busy.Ran(); }));
            EXPECT_EQ(WideToUtf8(shown.GetString()), "该房间正忙，请等一会儿再登陆！");
            main.SendMessage(WM_COMMAND, ID_MAIN_QUIT, 0);
        });
    }));
}

TEST(LanmoorWebCommands, AFullSignInReplyShowsTheHallAndAnIncompleteOneNothing)
{
    EXPECT_TRUE(RunInChild([] {
        AppHarness app;
        ASSERT_TRUE(app.Start());
        app.RunClient({}, [&](CMainFrameDlg& main) {
            ASSERT_TRUE(apptest::PumpUntil([&] { return main.GetLoginDialog() && main.GetLoginDialog()->IsWindowVisible(); }));
            // The closing brace is left off on purpose. Each use below finishes the object itself,
            // so the two replies differ in the exflag field and nothing else.
            const std::u16string reply =
                u"{\"UserId\":20000001,\"UserName\":\"tester\",\"Nick\":\"tester\",\"headpic\":\"\",\"Account\":9,"
                u"\"exp\":0,\"sign\":\"s\",\"token\":\"t\",\"flag\":0,\"sex\":0,\"hdflag\":0,\"coin\":0,"
                u"\"lockmoney\":0,\"score\":0";
            SendWebCommand(main, 12009, u"zwlive://userthirdlogin?json=" + reply + u"}");
            // This wait is expected to fail, so it gets its own bound of 500 instead of the
            // default one. The hall must stay away for that whole span.
            EXPECT_FALSE(uitest::PumpUntil([&] { return ShowsTheHall(main); }, 500));
            SendWebCommand(main, 12009, u"zwlive://userthirdlogin?json=" + reply + u",\"exflag\":0}");
            EXPECT_TRUE(apptest::PumpUntil([&] { return ShowsTheHall(main); }));
            // The reply's Account field, 9 here, arrives as the user's dotMoney; coin is 0 in the
            // same reply, so a mix-up of the two would show.
            EXPECT_EQ(g_GlobalData.CurrentUser.dotMoney, 9);
            main.SendMessage(WM_COMMAND, ID_MAIN_QUIT, 0);
        });
    }));
}

// A guest in the hall logs in from the panel's own modal dialog through an
// outside site: the sign-in reply goes to that dialog, which ends with it.
TEST(LanmoorWebCommands, ASignInReplyEndsTheUserPanelsLoginDialog)
{
    EXPECT_TRUE(RunInChild([] {
        AppHarness app;
        ASSERT_TRUE(app.Start());
        app.RunClient({}, [&](CMainFrameDlg& main) {
            // Kept outside the wait so that the dialog found there can be clicked afterwards. The
            // wait also asks for the guest button, since the click is meant for a button the user
            // can see.
            CDialogLogin* start = nullptr;
            ASSERT_TRUE(apptest::PumpUntil([&] {
                start = main.GetLoginDialog();
                return start && start->IsWindowVisible() && start->GetDlgItem(IDC_LOGIN_GUEST)->IsWindowVisible();
            }));
            start->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_LOGIN_GUEST, BN_CLICKED), 0);
            ASSERT_TRUE(apptest::PumpUntil([&] { return ShowsTheHall(main); }));

            // Set inside the modal handler and read after the dialog is gone, to tell an end by
            // the reply from an end by the fallback close.
            bool endedByTheReply = false;
            // Registered before the click on the safe box, because that SendMessage does not
            // return while the dialog is open. Everything done to the dialog must therefore happen
            // in this handler.
            uitest::NextModal<CDialogLogin> next([&](CDialogLogin& dialog) {
                SendWebCommand(main, 12009,
                     u"zwlive://userthirdlogin?json={\"UserId\":20000001,\"UserName\":\"tester\",\"Nick\":\"tester\","
                     u"\"headpic\":\"\",\"Account\":9,\"exp\":0,\"sign\":\"s\",\"token\":\"t\",\"flag\":0,\"sex\":0,"
                     u"\"hdflag\":0,\"coin\":0,\"lockmoney\":0,\"score\":0,\"exflag\":0}");
                endedByTheReply = apptest::PumpUntil([&] { return !dialog.IsWindowVisible(); });
                // Without this close a reply that fails to end the dialog would leave the test
                // stuck in the modal loop instead of failing.
                if (!endedByTheReply)
                    dialog.SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
            });
            // Returns once the dialog has ended.
            main.m_userInfo.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_USER_SAFE_BOX, BN_CLICKED),
                                        reinterpret_cast<LPARAM>(main.m_userInfo.m_safeBox.m_hWnd));
            // Two separate failures: no dialog came up at all, or one came up and had to be closed
            // by the fallback.
            EXPECT_TRUE(next.Ran());
            EXPECT_TRUE(endedByTheReply);
            // The panel may be refreshed after the dialog has ended, so its name line is awaited.
            // It joins the name and the id of the reply: tester and 20000001.
            EXPECT_TRUE(apptest::PumpUntil([&] {
                return main.IsWindowVisible() && main.m_userInfo.GetLineText(IDC_USER_NAME) == u"tester(20000001)";
            })) << WideToUtf8(main.m_userInfo.GetLineText(IDC_USER_NAME).GetString());
            main.SendMessage(WM_COMMAND, ID_MAIN_QUIT, 0);
        });
    }));
}
