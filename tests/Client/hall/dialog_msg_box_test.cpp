// The message box: its results for each button and flag, the icon the flags
// choose, its size from the text's lines, the buttons' places; and a picture
// of a box with a Chinese text for a look by eye.
#include "dialog_msg_box.h"
#include "message_box.h" // the platform's flags are the box's: both headers in one file
#include "next_modal.h"
#include "test_skin.h"
#include "ui_testing.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

// One flat colour per icon lets a single pixel read from the shown box tell which icon was drawn.
constexpr COLORREF kIcon[3] = {RGB(210, 0, 0), RGB(0, 210, 0), RGB(0, 0, 210)};

// The test skin with a dialog-button picture and an icon strip whose three
// icons are one colour each.
class MessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The strip is three icons of 32 pixels, so x / 32 picks the colour: x = 40 gives 1, the
        // second icon.
        WriteBmp(m_skin.skinDir() + "dlg_msg_icon.bmp", 96, 32, [](int x, int) { return kIcon[x / 32]; });
        // The 96 rows fall into four bands of 24, so blue takes the values 0, 60, 120 and 180 from
        // top to bottom.
        WriteBmp(m_skin.skinDir() + "dlg_btn.bmp", 40, 96, [](int, int y) { return RGB(230, 230, 60 * (y / 24)); });
        g_SkinManager.CreateFonts();
        // The reload comes after both bitmaps are written, as the skin manager has to find them in
        // the skin folder.
        g_SkinManager.ReloadSkinBitmaps();
    }
    TestSkin m_skin;
};

enum class Action { Ok, Cancel, CaptionClose };

void Click(CWnd* control) { uitest::Click(control, CPoint(10, 8)); }

} // namespace

TEST_F(MessageBoxTest, ResultForEachButtonAndFlag)
{
    struct Case {
        UINT flags;
        Action action;
        int result;
        int icon;
    };
    // MB_OK is 0, so the rows that give just an icon flag are one-button boxes too. The caption's
    // close box gives IDCANCEL there but IDNO in a yes/no box. Exclamation shares icon 1 with
    // hand, and information shares icon 2 with question.
    const Case cases[] = {
        {MB_OK, Action::Ok, IDOK, 0},
        {MB_OK, Action::CaptionClose, IDCANCEL, 0},
        {MB_YESNO, Action::Ok, IDYES, 0},
        {MB_YESNO | MB_ICONQUESTION, Action::Cancel, IDNO, 2},
        {MB_YESNO | MB_ICONHAND, Action::CaptionClose, IDNO, 1},
        {MB_ICONEXCLAMATION, Action::Ok, IDOK, 1},
        {MB_ICONINFORMATION, Action::Ok, IDOK, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flags " << c.flags << " action " << static_cast<int>(c.action));
        // ShowMessageBox does not return until the box is closed, so the checks and the click wait
        // in this callback, which must be set up before the call.
        uitest::NextModal<CDialogMsgBox> next([&](CDialogMsgBox& dialog) {
            CDialogMsgBox* msg = &dialog;
            CWnd* box = msg;
            CWnd* ok = box->GetDlgItem(IDOK);
            CWnd* cancel = box->GetDlgItem(IDCANCEL);
            // MB_YESNO is 4 and the icon flags use higher bits, so the mask is nonzero just for
            // the boxes that need a second button.
            EXPECT_EQ(cancel->IsWindowVisible() != FALSE, (c.flags & MB_YESNO) != 0);
            CString text;
            box->GetDlgItemText(IDC_MSG_TEXT, text);
            EXPECT_EQ(text, u"确定要退出吗？");
            CRect body;
            msg->GetClientArea(&body);
            // The box may not have painted yet when the callback starts, so the pixel is polled
            // for up to two seconds. The point lies 16 pixels in, half an icon's width, and
            // halfway down the body.
            EXPECT_TRUE(uitest::PumpUntil([&] {
                return uitest::BackingPixel(box, body.left + 16, body.top + body.Height() / 2) == kIcon[c.icon];
            }, 2000)) << "icon " << c.icon;
            if (c.action == Action::Ok) {
                Click(ok);
            } else if (c.action == Action::Cancel) {
                Click(cancel);
            } else {
                CRect close;
                msg->GetCloseButtonRect(&close);
                // The close box is a rectangle of the box itself, so the click goes to the box and
                // not to a child control.
                uitest::Click(box, close.CenterPoint());
            }
        });
        EXPECT_EQ(ShowMessageBox(u"确定要退出吗？", c.flags, nullptr), c.result);
        // The expectations above sit in the callback and count only if it ran.
        EXPECT_TRUE(next.Ran());
    }
}

// The expected sizes come from the same device context that MeasureText is given, so they hold for
// whatever font NormalFont turns out to be.
TEST_F(MessageBoxTest, TextLinesDecideTheHeight)
{
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    dc.SelectObject(&g_SkinManager.NormalFont);
    CSize line = dc.GetTextExtent(CString(u"第一行文字"));
    const CString tall = u"第一行文字\n第二行\n第三行的文字最长一些\n第四行";
    CSize four = CDialogMsgBox::MeasureText(&dc, tall);
    // A line takes its text height plus one pixel: with text 14 pixels high, four lines need 4 *
    // 15 = 60.
    EXPECT_EQ(four.cy, 4 * (line.cy + 1));
    // The widest line sets the width, wherever it stands in the text.
    EXPECT_EQ(four.cx, dc.GetTextExtent(CString(u"第三行的文字最长一些")).cx);
    // An empty line between two others is expected to add no height.
    EXPECT_EQ(CDialogMsgBox::MeasureText(&dc, u"甲\n\n乙").cy, CDialogMsgBox::MeasureText(&dc, u"甲\n乙").cy);
    // One line, or none, is raised to the minimum height.
    EXPECT_EQ(CDialogMsgBox::MeasureText(&dc, u"一行").cy, CDialogMsgBox::kMinTextHeight);
    EXPECT_EQ(CDialogMsgBox::MeasureText(&dc, u"").cy, CDialogMsgBox::kMinTextHeight);
}

TEST_F(MessageBoxTest, BoxIsSizedToItsTextWithTheButtonsBottomRight)
{
    const CString text = u"网络连接已断开，请检查您的网络设置后重新登录。\n如果问题仍然存在，请联系客服。\n\n谢谢！";
    uitest::NextModal<CDialogMsgBox> next([&](CDialogMsgBox& dialog) {
        CDialogMsgBox* msg = &dialog;
        CWnd* box = msg;
        CSize size = msg->GetTextSize();
        CRect client, body, ok, cancel, label;
        box->GetClientRect(&client);
        msg->GetClientArea(&body);
        EXPECT_EQ(body.Width(), CDialogMsgBox::kIconColumn + size.cx);
        EXPECT_EQ(body.Height(), size.cy);
        box->GetDlgItem(IDC_MSG_TEXT)->GetWindowRect(&label);
        // GetWindowRect answers in screen coordinates, while the body is in the box's client
        // coordinates, so the label must be converted before the two are compared.
        box->ScreenToClient(&label);
        EXPECT_EQ(label.left, body.left + CDialogMsgBox::kIconColumn);
        EXPECT_EQ(label.right, body.right);
        EXPECT_EQ(label.Height(), size.cy);
        box->GetDlgItem(IDCANCEL)->GetWindowRect(&cancel);
        box->GetDlgItem(IDOK)->GetWindowRect(&ok);
        box->ScreenToClient(&cancel);
        box->ScreenToClient(&ok);
        // The buttons are laid out from the right edge. In a client area 300 wide, cancel ends at
        // 292; were it 60 wide, it would start at 232 and OK would end at 224.
        EXPECT_EQ(cancel.right, client.right - 8);
        EXPECT_EQ(cancel.bottom, client.bottom - 6);
        EXPECT_EQ(ok.right, cancel.left - 8);
        CRect window;
        box->GetWindowRect(&window);
        // Halving an odd width drops half a pixel, hence the tolerance of one.
        EXPECT_NEAR(window.CenterPoint().x, GetSystemMetrics(SM_CXSCREEN) / 2, 1) << "centred on the screen";
        Click(box->GetDlgItem(IDOK));
    });
    EXPECT_EQ(ShowMessageBox(text, MB_YESNO, nullptr), IDYES);
    EXPECT_TRUE(next.Ran());
}

// One character is far narrower than two buttons, so the box must be wider than its text asks for.
// A left edge of at least 8 shows that the first button was not pushed out of the box.
TEST_F(MessageBoxTest, ShortTextStillHoldsItsButtons)
{
    uitest::NextModal<CDialogMsgBox> next([&](CDialogMsgBox& dialog) {
        CWnd* box = &dialog;
        CRect ok;
        box->GetDlgItem(IDOK)->GetWindowRect(&ok);
        box->ScreenToClient(&ok);
        EXPECT_GE(ok.left, 8);
        Click(box->GetDlgItem(IDCANCEL));
    });
    EXPECT_EQ(ShowMessageBox(u"好", MB_YESNO, nullptr), IDNO);
    EXPECT_TRUE(next.Ran());
}

// A picture of the box as a user sees it, with the default skin: offscreen
// the window's own drawing, under a real display (xvfb-run) the screen.
TEST(MessageBoxPicture, ChineseTextWithItsButtons)
{
    // The empty u"" literal joins with the macro's string literal and makes the whole path a
    // UTF-16 literal.
    SetAppPathOverride(u"" OSTREL_PROGRAM_DIR);
    g_SkinManager.CreateFonts();
    g_SkinManager.SetDefaultTheme();
    g_SkinManager.ReloadSkinBitmaps();
    std::filesystem::create_directories(OSTREL_TEST_OUTPUT_DIR);
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    // getenv returns null for an unset variable, so the pointer is tested before a string is built
    // from it.
    bool screen = platform && std::string(platform) == "xcb";
    std::string file = std::string(OSTREL_TEST_OUTPUT_DIR) + "message_box.png";
    uitest::NextModal<CDialogMsgBox> next([&](CDialogMsgBox& dialog) {
        CWnd* box = &dialog;
        if (screen)
            uitest::PumpFor(600); // the display server shows it
        EXPECT_TRUE(screen ? uitest::SaveScreenGrab(box, file) : uitest::SaveScreenshot(box, file));
        Click(box->GetDlgItem(IDOK));
    });
    EXPECT_EQ(ShowMessageBox(u"您的账号在另一台电脑上登录，当前连接已断开。\n是否重新登录？", MB_YESNO | MB_ICONQUESTION,
                             nullptr),
              IDYES);
    EXPECT_TRUE(next.Ran());
    // The path override and the skin manager are shared by the whole program, so both are put back
    // for the tests that follow.
    SetAppPathOverride(u"");
    g_SkinManager.ReloadSkinBitmaps();
}
