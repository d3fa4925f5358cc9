// The main window's commands and messages as the running client carries
// them out: a page's login with no login dialog open, the close dialog's
// switch of user, the settings command, the caption and tray menus, the
// props the account owns, a start-up download already complete, the theme
// choice and the mixer put back on quit.
#include "app_harness.h"

#include "cmenu.h"
#include "dialog_close.h"
#include "dialog_login.h"
#include "dialog_settings.h"
#include "dialog_waitting.h"
#include "fake_mixer_devices.h"
#include "global_data.h"
#include "hall_messages.h"
#include "main_frame_dlg.h"
#include "next_modal.h"
#include "profile.h"
#include "sample_world.h"
#include "skin_manager.h"
#include "textconv.h"
#include "ui_testing.h"
#include "wnd_user_info.h"
#include "zw_tray_icon.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

using apptest::AppHarness;
using apptest::RunInChild;

namespace {

// Submits the login as "tester" and pumps messages until the window shows and the user panel has
// its user, since both follow the submit with a delay. A failed ASSERT_TRUE returns from this
// helper alone, so the calling test body runs on after it.
void LogIn(CMainFrameDlg& main)
{
    ASSERT_TRUE(apptest::SubmitLogin(main, u"tester"));
    ASSERT_TRUE(apptest::PumpUntil([&] { return main.IsWindowVisible() && main.m_userInfo.HasUser(); }));
}

// GetMenuState answers (UINT)-1 when no item has the id, so a disabled or checked item, whose
// state is some other value, still counts as present.
bool HasCommand(HMENU menu, UINT id) { return GetMenuState(menu, id, MF_BYCOMMAND) != static_cast<UINT>(-1); }

} // namespace

TEST(LanmoorHallCommands, APageLoginWithNoLoginDialogOpenCompletes)
{
    EXPECT_TRUE(RunInChild([] {
        AppHarness app;
        ASSERT_TRUE(app.Start());
        // The second account must exist in the hall before the client runs, because the web
        // command below logs in with this name and password.
        app.hall().AddAccount({10002, "tester2", "ostrel123", 20000002, "tester2"});
        app.RunClient({}, [&](CMainFrameDlg& main) {
            LogIn(main);
            // LogIn can return while the login dialog still exists. Waiting for a null pointer
            // makes sure the command below meets the case of no open dialog.
            ASSERT_TRUE(apptest::PumpUntil([&] { return main.GetLoginDialog() == nullptr; }));
            // The waiting box closes by itself once the login answered.
            bool closedByItself = false;
            // The handler is set before the command is sent, because the box opens while the
            // command is being carried out. If the box is still visible when the wait gives up,
            // the handler ends it, so the test reports a failure instead of hanging in the modal
            // loop.
            uitest::NextModal<CDialogWaitting> waiting([&](CDialogWaitting& box) {
                closedByItself = apptest::PumpUntil([&] { return !box.IsWindowVisible(); });
                if (!closedByItself)
                    box.EndDialog(IDCANCEL);
            });
            // Name and password both go through HexUtf8, so neither can bring a "&" or "=" that
            // would break the query apart.
            const std::u16string command =
                u"zwlive://userlogin?name=" + apptest::HexUtf8("tester2") + u"&pass=" + apptest::HexUtf8("ostrel123");
            EXPECT_EQ(apptest::SendWebCommand(main, 12009, command), TRUE);
            EXPECT_TRUE(waiting.Ran());
            EXPECT_TRUE(closedByItself) << "正在登陆，请稍等... stays";
            // The first login was "tester", so the nickname "tester2" shows that the current user
            // was really replaced and not just that the command returned TRUE.
            EXPECT_EQ(CString(g_GlobalData.CurrentUser.nickName), CString(u"tester2"));
            main.SendMessage(WM_COMMAND, ID_MAIN_QUIT, 0);
        });
    }));
}

TEST(LanmoorHallCommands, SwitchingUserSettingsAndTheMenusOfTheCaptionAndTray)
{
    EXPECT_TRUE(RunInChild([] {
        AppHarness app;
        ASSERT_TRUE(app.Start());
        app.RunClient({}, [&](CMainFrameDlg& main) {
            LogIn(main);
            // LogIn waits for a visible window only; it must also be enabled before the close
            // command is sent to it.
            ASSERT_TRUE(apptest::PumpUntil([&] { return main.IsWindowEnabled(); }));

            // "切换用户" of the close dialog returns to the login dialog.
            uitest::NextModal<CDialogClose> close([](CDialogClose& dialog) {
                dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_CLOSE_SWITCH_USER, BN_CLICKED), 0);
            });
            // Both handlers are in place before SC_CLOSE, as the close dialog leads on to the
            // login dialog. Cancelling the login here ends its modal loop.
            uitest::NextModal<CDialogLogin> login([](CDialogLogin& dialog) { dialog.EndDialog(IDCANCEL); });
            main.SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
            EXPECT_TRUE(close.Ran());
            // The close dialog has run by the time SendMessage returns, but the login dialog may
            // open later from the message queue, so it is waited for.
            EXPECT_TRUE(apptest::PumpUntil([&] { return login.Ran(); }));
            EXPECT_TRUE(::IsWindow(main.m_hWnd));

            // The menu command of the settings opens them on their first page.
            int page = -1;
            // The page starts at -1, so the 0 expected below can only have come from the dialog
            // itself.
            uitest::NextModal<CDialogSettings> settings([&](CDialogSettings& dialog) {
                page = dialog.GetCurrentPage();
                dialog.EndDialog(IDCANCEL);
            });
            main.SendMessage(WM_COMMAND, ID_MAIN_SETTING, 0);
            EXPECT_TRUE(settings.Ran());
            EXPECT_EQ(page, 0);

            // The caption's menu button and the tray's right click each open their menu.
            std::vector<HMENU> menus;
            std::vector<bool> quits, showHides;
            // The runner stands in for showing the menu, which would wait for a mouse. It notes
            // what each menu holds while the menu is open, as the handle may not outlive the call,
            // and returns 0 so that no command is chosen.
            SetPopupMenuRunner([&](HMENU menu, POINT) -> UINT {
                menus.push_back(menu);
                quits.push_back(HasCommand(menu, ID_MAIN_QUIT));
                showHides.push_back(HasCommand(menu, ID_MAIN_FRAME));
                return 0;
            });
            main.SendMessage(WM_USER + 525, 0, 0);
            EXPECT_EQ(menus.size(), 1u) << "the caption menu";
            main.SendMessage(WM_TRAY_NOTIFY, 0, WM_RBUTTONUP);
            EXPECT_TRUE(apptest::PumpUntil([&] { return menus.size() == 2; })) << "the tray menu";
            // The runner captures local vectors by reference, so it is taken out before the ASSERT
            // below can leave the scope early.
            SetPopupMenuRunner({});
            // This must be an ASSERT, as the next lines index both entries and would read past the
            // end with fewer than two.
            ASSERT_EQ(quits.size(), 2u);
            EXPECT_TRUE(quits[0] && quits[1]);
            EXPECT_TRUE(showHides[1]) << "the tray menu shows and hides the window";
            main.SendMessage(WM_COMMAND, ID_MAIN_QUIT, 0);
        });
    }));
}

TEST(LanmoorHallCommands, TheOwnedPropsAndACompleteStartDownloadAreKnown)
{
    EXPECT_TRUE(RunInChild([] {
        AppHarness app;
        ASSERT_TRUE(app.Start());
        auto web = apptest::StartCommunity(app);
        // The account owns two props, 2001 five times and 1066 once. Only the pair {2001, 5} is
        // expected in PropIds further down, so 1066 must be left out of the list.
        app.hall().streams().SetAccountJson(
            R"({"errorno": 0, "userid": 20000001, "info": [{"ID": 2001, "NUM": 5}, {"ID": 1066, "NUM": 1}]})");
        // The file of the last run is whole: the server answers its resume with 416.
        app.WriteSetting("diy.ini", u"OTHERS", u"JDPath", "Item/jd_main.swf");
        // The folder has to be made first, since ofstream creates a file but no missing
        // directories.
        std::filesystem::create_directories(app.programFolder() + "Item");
        // The temporary stream closes at the end of this statement, so all 15 bytes are on disk
        // before the client looks at the file.
        std::ofstream(app.programFolder() + "Item/jd_main.swf", std::ios::binary) << "FWS whole movie";
        web->Misbehave("/zjd/GAME/main.swf", -1, fake::HttpResponse::Status(416, "Range Not Satisfiable"));
        app.RunClient({}, [&](CMainFrameDlg& main) {
            EXPECT_TRUE(apptest::PumpUntil([&] { return main.IsStartDownloadDone(); }));
            // The content must be unchanged: a 416 counts as finished, and its answer may neither
            // empty the file nor be appended to it.
            EXPECT_EQ(app.ReadFile("Item/jd_main.swf"), "FWS whole movie");
            LogIn(main);
            EXPECT_TRUE(apptest::PumpUntil([&] { return !g_GlobalData.PropIds.empty(); }));
            EXPECT_EQ(g_GlobalData.PropIds, (std::vector<std::pair<LONG, LONG>>{{2001, 5}}));
            main.SendMessage(WM_COMMAND, ID_MAIN_QUIT, 0);
        });
    }));
}

TEST(LanmoorHallCommands, QuittingPutsBackTheMixerAndTheThemeChoiceIsKept)
{
    EXPECT_TRUE(RunInChild([] {
        AppHarness app;
        ASSERT_TRUE(app.Start());
        FakeMixerDevices mixers;
        mixers.devices.resize(1);
        // The reference is taken after the resize; resizing the devices again could leave it
        // dangling.
        FakeMixerDevice& device = mixers.devices[0];
        // The microphone starts muted (1) and the two recording lines unmuted (0), each the
        // reverse of what is expected after quitting.
        for (MixerLine line : {MixerLine::RecordingMicrophone, MixerLine::Microphone, MixerLine::RecordingAnalog})
            device.Control(line, MixerControl::Mute) = {1, line == MixerLine::Microphone ? 1u : 0u};
        FakeMixerLine recording;
        recording.info.componentType = MixerComponent::kWaveIn;
        FakeLineControl mux;
        mux.info.controlType = MixerControlType::kMux;
        mux.info.items = 3;
        mux.values = {1, 0, 0};
        recording.controls.push_back(mux);
        device.destinations.push_back(recording);
        app.RunClient({}, [&](CMainFrameDlg& main) {
            LogIn(main);
            // The room changed them; the start had them otherwise.
            SetSystemMixerDevices(&mixers);
            // The saved state is the opposite of the device's: mutes 1, 0, 1 and mux item 2,
            // counted from zero. Quitting must therefore turn the mux values {1, 0, 0} into {0, 0,
            // 1}.
            g_GlobalData.MixerAtStart = MixerStartState{{1, 0, 1}, 2};
            // A colour of one's own, not the default theme, for the next start.
            g_SkinManager.SetThemeColor(RGB(0x20, 0x80, 0x40));
            g_GlobalData.SaveFrameColor();
            main.SendMessage(WM_COMMAND, ID_MAIN_QUIT, 0);
        });
        // The mixers are a local object, so the global pointer is cleared before they go out of
        // scope.
        SetSystemMixerDevices(nullptr);
        EXPECT_EQ(device.Control(MixerLine::RecordingMicrophone, MixerControl::Mute).value, 1u);
        EXPECT_EQ(device.Control(MixerLine::Microphone, MixerControl::Mute).value, 0u);
        EXPECT_EQ(device.Control(MixerLine::RecordingAnalog, MixerControl::Mute).value, 1u);
        EXPECT_EQ(device.destinations[0].controls[0].values, (std::vector<LONG>{0, 0, 1}));
        const CString config(Utf8ToWide(app.programFolder() + "Config/Config.ini"));
        // The fallback of 1 differs from both expected values, so a missing key fails the check.
        // RGB keeps red in the low byte, which makes the colour 0x408020, or 4227104.
        EXPECT_EQ(GetPrivateProfileIntW(u"SETTING", u"DefaultColor", 1, config), 0);
        EXPECT_EQ(GetPrivateProfileIntW(u"SETTING", u"FrameColor", 1, config), static_cast<int>(RGB(0x20, 0x80, 0x40)));
    }));
}
