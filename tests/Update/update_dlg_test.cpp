// The update dialog on screen (offscreen here): its controls follow the
// update, failures ask Retry or Cancel, and only Cancel or closing ends it.
#include "update_dlg.h"
#include "about_dlg.h"

#include "cross_process_window.h"
#include "cstring_print.h"
#include "message_box.h"
#include "next_modal.h"
#include "scoped_runtime_folder.h"
#include "system_menu.h"
#include "scratch_program_folder.h"
#include "temp_folder.h"
#include "ui_testing.h"
#include "update_resource.h"
#include "update_site.h"
#include "window_handles.h"
#include "window_icon.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using AnswerList = std::vector<std::pair<UINT, LPARAM>>;

// The program's quit would end every later modal loop of this test program
// too; here the dialog only notes it.
class TestUpdateDlg : public CUpdateDlg {
public:
    using CUpdateDlg::CUpdateDlg;
    void Quit() override { quit = true; }
    // Stays false until the dialog calls Quit(), so a test can check that the dialog asked for the
    // program's end as well as reporting a result.
    bool quit = false;
};

// The dialog runs inside the test's own process, against a fake server on the loopback address.
// What it tells its caller arrives at callerWindow and is kept in answers for the tests to
// compare.
class UpdateDlgTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Points the program folder at the scratch directory, so the dialog finds the Update.ini
        // written below. The site already exists by now, so its port is known.
        SetAppPathOverride(dir.wide());
        dir.write("Update.ini", "[UpdateSrv]\nFtpAddr=127.0.0.1\nPort=" + std::to_string(site.port()) + "\n");
    }
    void TearDown() override
    {
        // The runners must go before the next test: the failure test's runner holds references to
        // locals that are gone once its body returns.
        SetMessageBoxRunner({});
        SetPopupMenuRunner({});
        SetAppPathOverride(u"");
    }
    // A visible stage update that answers the test's window.
    UpdateOptions Options()
    {
        // Goes through the real parser, so the dialog gets what a command line would give it.
        // Leaving out "hide" makes the update visible.
        return ParseCommandLine(
            CString(Utf8ToWide("type=1 message=1725 hwnd=" + std::to_string(WindowHandleNumber(caller)))));
    }
    // Returns void because ASSERT_TRUE can only be used in a function without a return value.
    void Open(CUpdateDlg& dialog)
    {
        ASSERT_TRUE(dialog.CreateUpdateDialog());
        dialog.ShowWindow(SW_SHOW);
    }
    // The dialog needs this thread's messages to make progress, so the wait pumps them instead of
    // sleeping. False means the limit passed first.
    bool RunToEnd(CUpdateDlg& dialog) { return uitest::PumpUntil([&] { return dialog.Finished(); }, 30000); }
    // A manifest that does not come for a long time: the update stays at its first step.
    void StallManifest()
    {
        // A slow answer and not a refusal, since a failed manifest would open the Retry or Cancel
        // box.
        fake::HttpResponse stall;
        stall.delayBeforeHeadersMs = 20000;
        site.Misbehave("/stage/update.xml", -1, stall);
    }

    static CString Text(const CWnd& dialog, int id)
    {
        CString text;
        dialog.GetDlgItemText(id, text);
        return text;
    }
    static int Pos(const CWnd& dialog, int id) { return static_cast<int>(dialog.SendDlgItemMessage(id, PBM_GETPOS)); }
    static int Upper(const CWnd& dialog, int id)
    {
        // With FALSE as its first argument PBM_GETRANGE returns the upper limit; TRUE would return
        // the lower one.
        return static_cast<int>(dialog.SendDlgItemMessage(id, PBM_GETRANGE, FALSE));
    }
    static bool Enabled(const CWnd& dialog, int id) { return dialog.GetDlgItem(id)->IsWindowEnabled(); }

    ScopedRuntimeFolder runtime; // first: what follows registers there
    ScratchProgramFolder dir;
    fake::UpdateSite site;
    HWND caller = AllocateWindowHandle();
    AnswerList answers;
    // Declared after caller, which it is built on, and after answers, which its handler fills.
    // Members are destroyed in reverse order, so the window goes before the list it writes to.
    CCrossProcessWindow callerWindow{caller, u"CZWPeldraFrame", [this](UINT m, WPARAM, LPARAM l) -> LRESULT {
                                         answers.emplace_back(m, l);
                                         return 0;
                                     }};
};

} // namespace

TEST_F(UpdateDlgTest, TheControlsFollowTheUpdateToItsEnd)
{
    std::string big(40000, 'b');
    site.Publish("/stage/update.xml", {{1, "", "", {{"/a.png", "A"}, {"/b.png", big}}}}, "/stage");
    fake::HttpResponse trickle = fake::HttpResponse::Text(big, "image/png");
    // 40000 bytes in chunks of 4000 make ten chunks, 40 ms apart. The second file so takes some
    // 400 ms, long enough to catch its bar between 0 and 100.
    trickle.chunkBytes = 4000;
    trickle.chunkDelayMs = 40;
    site.Misbehave("/stage/b.png", 1, trickle);

    TestUpdateDlg dialog(Options());
    Open(dialog);
    // Halfway through the second file.
    ASSERT_TRUE(uitest::PumpUntil(
        [&] { return Text(dialog, IDC_STATUS) == u"/b.png" && Pos(dialog, IDC_FILE_PROGRESS) > 0; }, 20000));
    EXPECT_LT(Pos(dialog, IDC_FILE_PROGRESS), 100);
    // The total bar counts files, not bytes: two files in the manifest give the range 2, and a.png
    // being done gives the position 1.
    EXPECT_EQ(Upper(dialog, IDC_TOTAL_PROGRESS), 2);
    EXPECT_EQ(Pos(dialog, IDC_TOTAL_PROGRESS), 1);

    ASSERT_TRUE(RunToEnd(dialog));
    EXPECT_TRUE(dialog.quit);
    EXPECT_EQ(dialog.Result(), 1);
    EXPECT_EQ(answers, (AnswerList{{1725, 1}}));
    // The window outlives the update, so the last state of its controls can still be read after
    // the end.
    EXPECT_EQ(Text(dialog, IDC_STATUS), u"/b.png");
    EXPECT_EQ(Pos(dialog, IDC_FILE_PROGRESS), 100);
    EXPECT_EQ(Pos(dialog, IDC_TOTAL_PROGRESS), 2);
    EXPECT_EQ(dir.read("Item/b.png"), big);
}

struct FailureCase {
    const char* name;
    bool manifestFails;
    int fileRefusals; // -1: always
    // Buttons pressed in turn, one for each box that opens.
    std::vector<int> answers;
    std::vector<CString> asked;
    // How often a.png is asked for over all rounds, counting the refused requests.
    int fileRequests;
    // Expected both as the dialog's Result() and as the LPARAM sent to the caller: 1 for success,
    // 0 for failure or Cancel.
    LPARAM answer;
    // GoogleTest finds this through the argument's type and prints the case's name instead of its
    // raw bytes.
    friend void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }
};

class UpdateDlgFailureTest : public UpdateDlgTest, public testing::WithParamInterface<FailureCase> {};

TEST_P(UpdateDlgFailureTest, AFailureAsksRetryOrCancel)
{
    const FailureCase& c = GetParam();
    // An unpublished manifest is what makes the download of the version information fail.
    if (!c.manifestFails)
        site.Publish("/stage/update.xml", {{1, "", "", {{"/a.png", "A"}}}}, "/stage");
    if (c.fileRefusals)
        site.Refuse("/stage/a.png", c.fileRefusals);

    TestUpdateDlg dialog(Options());
    std::vector<CString> asked;
    std::vector<CString> statusMeanwhile;
    size_t next = 0;
    // Takes the place of the real message box, which would wait for a user. It runs while the
    // update is held up by the question, so the status it reads is the one shown behind the box.
    SetMessageBoxRunner([&](HWND owner, const CString& text, const CString& caption, UINT type) {
        EXPECT_EQ(owner, dialog.m_hWnd);
        EXPECT_EQ(caption, u"自动升级");
        EXPECT_EQ(type & MB_TYPEMASK, MB_RETRYCANCEL);
        asked.push_back(text);
        statusMeanwhile.push_back(Text(dialog, IDC_STATUS));
        // Once the listed answers are used up it cancels, so an unexpected extra box ends the run
        // and shows up as a difference in asked instead of looping.
        return next < c.answers.size() ? c.answers[next++] : IDCANCEL;
    });
    Open(dialog);
    ASSERT_TRUE(RunToEnd(dialog));
    EXPECT_EQ(asked, c.asked);
    EXPECT_EQ(site.Requests("/stage/a.png"), c.fileRequests);
    EXPECT_EQ(answers, (AnswerList{{1725, c.answer}}));
    EXPECT_EQ(dialog.Result(), c.answer);
    EXPECT_EQ(dir.read("Item/a.png"), c.answer ? "A" : "");
    EXPECT_FALSE(DirectoryExists(dir.wideFile("Item/$Temp$")));
    for (const CString& status : statusMeanwhile)
        EXPECT_EQ(status, c.manifestFails ? u"正在下载版本信息..." : u"/a.png");
}

const CString kFileFailed = u"下载文件：'/a.png' 失败\n";

// One round makes five requests before it asks. Refused for good, with one Retry, that is 2 x 5 =
// 10; with five refusals the Retry succeeds at request 6. Without a manifest the file is not
// requested at all.
INSTANTIATE_TEST_SUITE_P(
    Answers, UpdateDlgFailureTest,
    testing::Values(FailureCase{"RetryThenCancel", false, -1, {IDRETRY, IDCANCEL}, {kFileFailed, kFileFailed}, 10, 0},
                    FailureCase{"RetryThatSucceeds", false, 5, {IDRETRY}, {kFileFailed}, 6, 1},
                    FailureCase{"CancelAtTheManifest", true, 0, {IDCANCEL}, {u"下载版本信息失败，可能网络有问题！"}, 0, 0}),
    [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST_F(UpdateDlgTest, EscapeAndEnterDoNotEndItButCancelAnswersZero)
{
    StallManifest();
    TestUpdateDlg dialog(Options());
    Open(dialog);
    ASSERT_TRUE(uitest::PumpUntil([&] { return Text(dialog, IDC_STATUS) == u"正在下载版本信息..."; }));
    EXPECT_FALSE(Enabled(dialog, IDOK));
    EXPECT_TRUE(Enabled(dialog, IDCANCEL));
    uitest::Key(&dialog, VK_ESCAPE);
    dialog.SetFocus(); // away from the buttons: Enter would press the disabled OK
    uitest::Key(&dialog, VK_RETURN);
    // Lets whatever the keys set off be handled first; otherwise the checks below could pass too
    // early.
    uitest::Pump();
    EXPECT_FALSE(dialog.Finished());
    EXPECT_TRUE(dialog.IsWindowVisible());
    EXPECT_TRUE(answers.empty());

    // The manifest is still outstanding here, so Cancel has to work in the middle of a download.
    uitest::Click(dialog.GetDlgItem(IDCANCEL), CPoint(10, 10));
    ASSERT_TRUE(RunToEnd(dialog));
    EXPECT_EQ(dialog.Result(), 0);
    EXPECT_EQ(answers, (AnswerList{{1725, 0}}));
}

TEST_F(UpdateDlgTest, TheSystemMenuShowsTheAboutBox)
{
    StallManifest();
    TestUpdateDlg dialog(Options());
    Open(dialog);
    HMENU menu = GetSystemMenu(dialog.m_hWnd, FALSE);
    ASSERT_NE(menu, nullptr);
    int count = GetMenuItemCount(menu);
    // Has to hold before going on, because the separator is looked up at position count - 2.
    ASSERT_GE(count, 2);
    EXPECT_TRUE(GetMenuState(menu, count - 2, MF_BYPOSITION) & MF_SEPARATOR);
    EXPECT_EQ(GetMenuItemID(menu, count - 1), IDM_ABOUTBOX);
    CString label;
    CMenu::FromHandle(menu)->GetMenuString(IDM_ABOUTBOX, label, MF_BYCOMMAND);
    EXPECT_EQ(label, u"关于 update(&A)...");

    SetPopupMenuRunner([](HMENU, POINT) -> UINT { return IDM_ABOUTBOX; });
    // Reads the open about box and closes it, from inside its modal loop.
    std::vector<CString> texts;
    CString caption;
    // Must be in place before the menu command runs, since the about box keeps control in its own
    // modal loop until it is closed.
    uitest::NextModal<CAboutDlg> about([&](CAboutDlg& box) {
        box.GetWindowText(caption);
        for (CWnd* c = box.GetWindow(GW_CHILD); c; c = c->GetNextWindow()) {
            CString text;
            c->GetWindowText(text);
            texts.push_back(text);
        }
        // Posted and not sent, so the box closes after this function has returned and not while it
        // is still being read.
        box.PostMessage(WM_COMMAND, IDOK, 0);
    });
    ASSERT_TRUE(TrackSystemMenu(dialog.m_hWnd));
    // Ran() alone does not show that the box has left the screen, so the wait also looks for its
    // title among the windows.
    ASSERT_TRUE(uitest::PumpUntil([&] { return about.Ran() && !FindWindowW(nullptr, u"关于 update"); }));
    EXPECT_EQ(caption, u"关于 update");
    EXPECT_EQ(texts, (std::vector<CString>{u"update 1.0 版", u"自动升级程序", u"确定"}));
    EXPECT_FALSE(dialog.Finished()); // the update goes on

    // Close ends the update as the close box does.
    SetPopupMenuRunner([](HMENU, POINT) -> UINT { return SC_CLOSE; });
    ASSERT_TRUE(TrackSystemMenu(dialog.m_hWnd));
    ASSERT_TRUE(RunToEnd(dialog));
    EXPECT_EQ(answers, (AnswerList{{1725, 0}}));
}

TEST_F(UpdateDlgTest, PaintsItsOwnBackgroundAndCarriesTheProgramIcon)
{
    StallManifest();
    TestUpdateDlg dialog(Options());
    Open(dialog);
    uitest::Pump();
    // One point near the corner and one far inside show that the colour covers more than the edge.
    EXPECT_EQ(uitest::BackingPixel(&dialog, 4, 4), CUpdateDlg::kBackground);
    EXPECT_EQ(uitest::BackingPixel(&dialog, 350, 150), CUpdateDlg::kBackground);
    EXPECT_NE(GetWindowIcon(dialog.m_hWnd, ICON_BIG), nullptr);
    EXPECT_NE(GetWindowIcon(dialog.m_hWnd, ICON_SMALL), nullptr);
}
