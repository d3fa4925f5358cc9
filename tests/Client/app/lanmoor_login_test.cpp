// The login dialog in a running Lanmoor against the fake hall: the saved
// account across two starts, the waiting bar while the hall is silent, a
// failure giving the controls back, ids and names, the Enter key and the
// network area. Web views run on the fake engine.
#include "app_harness.h"

#include "dialog_login.h"
#include "dialog_msg_box.h"
#include "fake_web_view.h"
#include "main_frame_dlg.h"
#include "next_modal.h"
#include "paths.h"
#include "saved_accounts.h"
#include "settings_files.h"
#include "textconv.h"
#include "ui_testing.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

using apptest::AppHarness;
using apptest::RunInChild;

namespace {

// Both codes are compared with word 1 of a recorded message: kAccountLogin among the hall's
// requests, kOpenRoomList among the requests its streams got.
constexpr int32_t kAccountLogin = 8193, kOpenRoomList = 8209;

CString TextOf(CWnd* window)
{
    CString text;
    window->GetWindowText(text);
    return text;
}

// Narrow UTF-8 text can be compared with the plain string literals below, and a failed check
// prints it.
std::string Utf8(const CString& text) { return WideToUtf8(text.GetString()); }

// The dialog once the client login is through and it shows.
CDialogLogin* ShownDialog(CMainFrameDlg& main)
{
    // These are EXPECTs because an ASSERT cannot stand in a function that returns a value. After a
    // timeout the function goes on and may return null, so each caller asserts the pointer before
    // using it.
    EXPECT_TRUE(apptest::PumpUntil([&] { return main.GetConnector().m_nFetched != 0; }));
    // The pointer is tested first: it may still be null while the loop runs, and IsWindowVisible
    // must not be called on it then.
    EXPECT_TRUE(apptest::PumpUntil([&] { return main.GetLoginDialog() && main.GetLoginDialog()->IsWindowVisible(); }));
    return main.GetLoginDialog();
}

void Type(CDialogLogin* dialog, const char16_t* name, const char16_t* password)
{
    dialog->GetDlgItem(IDC_LOGIN_NAME)->SetWindowText(name);
    dialog->GetDlgItem(IDC_LOGIN_PASSWORD)->SetWindowText(password);
}

// SendMessage returns only after the dialog has handled the click, so whatever the handler reads,
// such as texts and check boxes, has to be set before Press. MAKEWPARAM puts the button's id in
// the low word and BN_CLICKED in the high one.
void Press(CDialogLogin* dialog, int id) { dialog->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }

bool HallShows(CMainFrameDlg& main)
{
    // A login counts as through only when the main window shows and the login dialog is gone. A
    // CDialogLogin pointer taken earlier must not be used after this returns true.
    return apptest::PumpUntil([&] { return main.IsWindowVisible() && main.GetLoginDialog() == nullptr; });
}

// Colours a gradient may round by a step or two.
bool Near(COLORREF got, COLORREF want)
{
    // Each 8-bit channel is compared by itself, with a difference of up to 4 allowed. Against
    // 0xE89B4A, 0xE89F4A passes (0x9F - 0x9B = 4) and 0xE8A04A fails (5). The casts to int keep
    // the subtraction signed.
    for (int shift : {0, 8, 16})
        if (std::abs(static_cast<int>((got >> shift) & 0xFF) - static_cast<int>((want >> shift) & 0xFF)) > 4)
            return false;
    return true;
}

void Quit(CMainFrameDlg& main) { main.SendMessage(WM_COMMAND, ID_MAIN_QUIT, 0); }

// The account login requests the hall received: (id item, name item).
std::vector<std::pair<int32_t, std::string>> AccountLogins(AppHarness& app)
{
    // The list is built anew from all requests since the hall began, so a caller that wants only
    // the latest login compares sizes before and after.
    std::vector<std::pair<int32_t, std::string>> logins;
    for (const fake::ReceivedRequest& r : app.hall().Requests())
        if (r.message.word[1] == kAccountLogin) {
            const fake::HallItem* id = r.message.Item(1);
            const fake::HallItem* name = r.message.Item(2);
            // A missing item becomes 0 or an empty string, so it looks the same as an item sent
            // with that value.
            logins.emplace_back(id ? id->Int() : 0, name ? name->value : std::string());
        }
    return logins;
}

// A run of the client with the fake engine, in a child process.
bool RunScenario(AppHarness& app, const std::function<void(CMainFrameDlg&)>& scenario)
{
    return RunInChild([&] {
        // The engine is declared first so that it is there before the client starts and outlives
        // RunClient.
        FakeWebEngine engine;
        // The ASSERT returns from this lambda only, so the client is not run when the harness
        // fails to start.
        ASSERT_TRUE(app.Start());
        app.RunClient({}, scenario);
    });
}

} // namespace

TEST(LanmoorLogin, ARememberedAccountComesBackOnTheNextStart)
{
    // One harness serves both runs. Each run has its own child process, so the second can know the
    // account only from what the first left stored.
    AppHarness app;
    EXPECT_TRUE(RunScenario(app, [&](CMainFrameDlg& main) {
        CDialogLogin* dialog = ShownDialog(main);
        ASSERT_TRUE(dialog);
        auto* box = static_cast<CComboBox*>(dialog->GetDlgItem(IDC_LOGIN_NAME));
        EXPECT_EQ(box->GetCount(), 0) << "a fresh folder has no saved account";
        EXPECT_EQ(Utf8(TextOf(box)), "");
        EXPECT_EQ(dialog->IsDlgButtonChecked(IDC_LOGIN_AUTOSAVE), BST_UNCHECKED);
        Type(dialog, u"tester", u"ostrel123");
        // The box is ticked before the button is pressed, since the login handler has already run
        // when Press returns.
        dialog->CheckDlgButton(IDC_LOGIN_AUTOSAVE, BST_CHECKED);
        Press(dialog, IDC_LOGIN_BUTTON);
        EXPECT_TRUE(HallShows(main));
        Quit(main);
    }));
    EXPECT_TRUE(RunScenario(app, [&](CMainFrameDlg& main) {
        CDialogLogin* dialog = ShownDialog(main);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(Utf8(TextOf(dialog->GetDlgItem(IDC_LOGIN_NAME))), "tester");
        EXPECT_EQ(Utf8(TextOf(dialog->GetDlgItem(IDC_LOGIN_PASSWORD))), "ostrel123");
        EXPECT_EQ(dialog->IsDlgButtonChecked(IDC_LOGIN_AUTOSAVE), BST_CHECKED);
        EXPECT_EQ(dialog->IsDlgButtonChecked(IDC_LOGIN_AUTOLOGIN), BST_UNCHECKED);
        EXPECT_FALSE(main.IsWindowVisible()) << "no automatic login was asked for";
        Quit(main);
    }));
}

TEST(LanmoorLogin, WaitingTextAndBarShowWhileTheHallHoldsTheAnswer)
{
    AppHarness app;
    EXPECT_TRUE(RunScenario(app, [&](CMainFrameDlg& main) {
        // Only the account login is silenced. The client login that ShownDialog waits for is still
        // answered, and the account login is then pending during every check below.
        app.hall().SetBehaviour(kAccountLogin, fake::Behaviour::Silent);
        app.hall().SetBehaviour(kAccountLogin, fake::Behaviour::Silent, true);
        CDialogLogin* dialog = ShownDialog(main);
        ASSERT_TRUE(dialog);
        Type(dialog, u"tester", u"ostrel123");
        Press(dialog, IDC_LOGIN_BUTTON);
        // The checks below describe the waiting state, so they start once the hall has the
        // request. Nothing after this would mean much without it, hence the ASSERT.
        ASSERT_TRUE(app.hall().WaitFor(kAccountLogin, 1, apptest::ScenarioTimeLeftMs()));
        EXPECT_TRUE(dialog->IsLoggingIn());
        EXPECT_FALSE(dialog->GetDlgItem(IDC_LOGIN_NAME)->IsWindowEnabled());
        EXPECT_FALSE(dialog->GetDlgItem(IDC_LOGIN_BUTTON)->IsWindowVisible());
        // The bar's light moves on its timer.
        EXPECT_TRUE(apptest::PumpUntil([&] { return dialog->GetAnimationOffset() >= 20; }));
        // The light must stand still between painting and reading. With the timer stopped,
        // Invalidate and UpdateWindow repaint at once at the current offset, and the same offset
        // then gives the place to sample: an offset of 20 reads x = 30 + 20 + 42 = 92.
        dialog->KillTimer(CDialogLogin::kAnimationTimer);
        dialog->Invalidate(FALSE);
        dialog->UpdateWindow();
        const int offset = dialog->GetAnimationOffset();
        EXPECT_EQ(uitest::BackingPixel(dialog, 435, 313), 0xF2E6D9u) << "the bar's track";
        EXPECT_TRUE(Near(uitest::BackingPixel(dialog, 30 + offset + 42, 313), 0xE89B4A)) << "its light at the offset";
        // The waiting text's grey is somewhere on its line.
        bool text = false;
        // One pixel of exactly this grey is enough, and both loops stop at it. The exact place
        // depends on how the glyphs are drawn, so the whole box from (183, 289) to (319, 305) is
        // searched.
        for (int y = 289; y < 306 && !text; ++y)
            for (int x = 183; x < 320 && !text; ++x)
                text = uitest::BackingPixel(dialog, x, y) == 0x9B9999u;
        EXPECT_TRUE(text) << "正在登录请稍后……";
        Quit(main);
    }));
}

TEST(LanmoorLogin, AFailureGivesTheControlsBack)
{
    AppHarness app;
    EXPECT_TRUE(RunScenario(app, [&](CMainFrameDlg& main) {
        CDialogLogin* dialog = ShownDialog(main);
        ASSERT_TRUE(dialog);
        CString shown;
        // The handler has to be in place before the button is pressed, because it is what closes
        // the message box. The text is copied out here, as the box is not there any more when it
        // is checked.
        uitest::NextModal<CDialogMsgBox> next([&](CDialogMsgBox& box) {
            shown = box.GetText();
            box.EndDialog(IDOK);
        });
        Type(dialog, u"tester", u"wrong");
        Press(dialog, IDC_LOGIN_BUTTON);
        ASSERT_TRUE(apptest::PumpUntil([&] { return next.Ran(); }));
        EXPECT_EQ(Utf8(shown), "密码错误，请重新输入！");
        EXPECT_FALSE(dialog->IsLoggingIn());
        // Both states are checked for each control, since waiting disables the name box but hides
        // the login button.
        for (int id : {IDC_LOGIN_NAME, IDC_LOGIN_PASSWORD, IDC_LOGIN_AUTOSAVE, IDC_LOGIN_AUTOLOGIN, IDC_LOGIN_BUTTON,
                       IDC_LOGIN_REGISTER}) {
            EXPECT_TRUE(dialog->GetDlgItem(id)->IsWindowEnabled()) << id;
            EXPECT_TRUE(dialog->GetDlgItem(id)->IsWindowVisible()) << id;
        }
        Quit(main);
    }));
}

TEST(LanmoorLogin, DigitsLogInByIdAndAnythingElseByName)
{
    AppHarness app;
    EXPECT_TRUE(RunScenario(app, [&](CMainFrameDlg& main) {
        CDialogLogin* dialog = ShownDialog(main);
        ASSERT_TRUE(dialog);
        // "1 2 3" goes out as id 123, its spaces dropped. "12a" has a letter, so the whole text
        // goes out as the name and the id item reads 0.
        struct Case {
            const char16_t* typed;
            int32_t id;
            std::string name;
        } const cases[] = {{u"1 2 3", 123, ""}, {u"12a", 0, "12a"}};
        for (const Case& c : cases) {
            SCOPED_TRACE(WideToUtf8(c.typed));
            // Earlier cases stay in the list: the first case takes it from 0 to 1, the second from
            // 1 to 2. Requiring exactly one more makes back() the request of this case.
            const size_t before = AccountLogins(app).size();
            // Each case gets its own handler. Closing the box also ends the failed login, so the
            // same dialog can be used for the next case.
            uitest::NextModal<CDialogMsgBox> next([](CDialogMsgBox& box) { box.EndDialog(IDOK); });
            Type(dialog, c.typed, u"x");
            Press(dialog, IDC_LOGIN_BUTTON);
            ASSERT_TRUE(apptest::PumpUntil([&] { return next.Ran(); })) << "no such account";
            const auto logins = AccountLogins(app);
            ASSERT_EQ(logins.size(), before + 1);
            EXPECT_EQ(logins.back().first, c.id);
            // The digits case has an empty name here, and what the request's name item holds is
            // then left unchecked.
            if (!c.name.empty()) {
                EXPECT_EQ(logins.back().second, c.name);
            }
        }
        Quit(main);
    }));
}

TEST(LanmoorLogin, EnterLogsInOnceOnItsRelease)
{
    AppHarness app;
    EXPECT_TRUE(RunScenario(app, [&](CMainFrameDlg& main) {
        CDialogLogin* dialog = ShownDialog(main);
        ASSERT_TRUE(dialog);
        Type(dialog, u"tester", u"ostrel123");
        uitest::Key(dialog->GetDlgItem(IDC_LOGIN_PASSWORD), VK_RETURN);
        EXPECT_TRUE(HallShows(main));
        // Reaching the hall alone would not show a double login, so the requests are counted: a
        // login on the press and another on the release would give 2.
        EXPECT_EQ(AccountLogins(app).size(), 1u) << "the press is swallowed, the release logs in";
        Quit(main);
    }));
}

TEST(LanmoorLogin, ANetcomPickIsSavedAndTheRoomListReconnectsWithIt)
{
    AppHarness app;
    EXPECT_TRUE(RunScenario(app, [&](CMainFrameDlg& main) {
        CDialogLogin* dialog = ShownDialog(main);
        ASSERT_TRUE(dialog);
        Press(dialog, IDC_LOGIN_AREA_NETCOM);
        Type(dialog, u"tester", u"ostrel123");
        Press(dialog, IDC_LOGIN_BUTTON);
        ASSERT_TRUE(HallShows(main)); // the dialog is closed and gone
        // The default of 0 differs from the expected 2, so a setting that was never written fails
        // the check.
        EXPECT_EQ(CSettingsFiles::GetIniInt(CSettingsFiles::kMainFile, u"SETTING", u"NetworkArea", 0), 2);
        // All stream requests are searched from the start, so an earlier opening with another area
        // is simply passed over. It is polled because the new opening may come after the hall
        // shows.
        auto reopenedWithNetcom = [&] {
            for (const fake::HallMessage& m : app.hall().streams().Requests())
                if (m.word[1] == kOpenRoomList && m.word[9] == 2)
                    return true;
            return false;
        };
        EXPECT_TRUE(apptest::PumpUntil(reopenedWithNetcom)) << "the room list opened again with area 2";
        Quit(main);
    }));
}
