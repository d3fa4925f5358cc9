// The bitmap buttons: the state row shown for hover, press, release and
// disabled, toggles and blinking on their timer, transparent drawing over a
// fill or the parent's picture, tooltips and picture resources; the dialog
// buttons' three slices and state order; the flat text button.
#include "program_resources.h"
#include "skin_button_ex.h"
#include "test_parent.h"
#include "test_pictures.h"
#include "test_skin.h"
#include "tran_button.h"
#include "fake_timers.h"
#include "ui_testing.h"
#include "zw_dfl_btn.h"

#include <gtest/gtest.h>

namespace {

// Each picture row has a colour of its own, so one pixel read back tells which row the button
// drew.
constexpr COLORREF kRow[6] = {RGB(200, 0, 0), RGB(0, 200, 0), RGB(0, 0, 200), RGB(200, 200, 0), RGB(0, 200, 200),
                              RGB(200, 0, 200)};
constexpr UINT kButtonId = 300;

// Takes the first n colours of kRow; n must stay at 6 or below, or the copy reads past the array.
std::vector<COLORREF> Rows(int n) { return std::vector<COLORREF>(kRow, kRow + n); }

COLORREF Pixel(CWnd& w, int x, int y) { return uitest::BackingPixel(&w, x, y); }

// Pumps until the button shows the colour at (x, y).
bool Shows(CWnd& w, COLORREF c, int x = 10, int y = 5)
{
    // Painting follows from messages, so the pixel is read again between pumps until it matches. A
    // colour that never comes gives false once the limit runs out. A colour already on the surface
    // passes at once, so this cannot prove that something stayed unchanged.
    return uitest::PumpUntil([&] { return Pixel(w, x, y) == c; }, 2000);
}

} // namespace

TEST(SkinButtonEx, RowsFollowHoverPressReleaseAndDisable)
{
    TestParent parent;
    CSkinButtonEx button;
    ASSERT_TRUE(button.Create(u"", WS_CHILD | WS_VISIBLE, CRect(10, 10, 60, 30), &parent, kButtonId));
    EXPECT_EQ(button.GetStyle() & BS_TYPEMASK, BS_OWNERDRAW); // switched when created

    // A null bitmap is refused with 0; a usable one returns its row count.
    EXPECT_EQ(button.SetBitmap(nullptr, kSkinKey, 4), 0);
    EXPECT_EQ(button.SetBitmap(MakeRows(40, 12, Rows(4)), kSkinKey, 4), 4);
    CRect rc;
    button.GetWindowRect(&rc);
    // The button was created 50 by 20 and takes the size of one picture row: the picture is 40
    // wide and 4 rows of 12 high.
    EXPECT_EQ(rc.Size(), CSize(40, 12));
    EXPECT_TRUE(Shows(button, kRow[0]));

    uitest::MouseMove(&button, CPoint(10, 5));
    EXPECT_TRUE(Shows(button, kRow[1])) << "hover";
    uitest::MouseDown(&button, CPoint(10, 5));
    EXPECT_TRUE(Shows(button, kRow[2])) << "pressed";
    uitest::MouseUp(&button, CPoint(10, 5));
    EXPECT_TRUE(Shows(button, kRow[1])) << "released, still over it";
    // The command has to arrive before commands[0] may be read, hence the ASSERT.
    ASSERT_TRUE(uitest::PumpUntil([&] { return !parent.commands.empty(); }));
    EXPECT_EQ(parent.commands[0], MAKEWPARAM(kButtonId, BN_CLICKED));
    EXPECT_EQ(button.GetToggle(), 0); // a click leaves the toggle to the owner

    uitest::MouseLeave(&button);
    EXPECT_TRUE(Shows(button, kRow[0])) << "left";
    button.EnableWindow(FALSE);
    button.Invalidate();
    EXPECT_TRUE(Shows(button, kRow[3])) << "disabled";
}

TEST(SkinButtonEx, RowForEachModeAndState)
{
    struct Case {
        int toggleMode, extended, toggle, hover;
        UINT itemState;
        int rows, row;
    };
    // Without toggle mode the rows are normal, hover, pressed, disabled. With it, toggle on starts
    // at row 2, or at row 3 with extended rows, where hover adds 1 and pressed adds 2: toggle on
    // and hovered gives 3 + 1 = 4. Disabled takes the last row whatever else is set, so 5 rows
    // give row 4.
    const Case cases[] = {
        {0, 0, 0, 0, 0, 4, 0},
        {0, 0, 0, 1, 0, 4, 1},
        {0, 0, 0, 1, ODS_SELECTED, 4, 2},
        {0, 0, 0, 1, ODS_DISABLED, 4, 3},
        {1, 0, 1, 0, 0, 4, 2},            // toggle on
        {1, 0, 1, 1, 0, 4, 3},
        {1, 0, 1, 0, ODS_SELECTED, 4, 2}, // pressing changes nothing
        {1, 0, 0, 1, 0, 4, 1},
        {1, 1, 1, 0, ODS_SELECTED, 6, 5},
        {1, 1, 0, 0, ODS_SELECTED, 6, 2},
        {1, 1, 1, 1, 0, 6, 4},
        {1, 1, 1, 0, 0, 6, 3},
        {1, 1, 1, 1, ODS_DISABLED | ODS_SELECTED, 6, 5}, // disabled: the last row
        {1, 0, 1, 1, ODS_DISABLED, 5, 4},
    };
    for (const Case& c : cases) {
        // No window is created: ChooseRow works from these members and the item state alone, so
        // each case starts from a fresh object without messages or painting.
        CSkinButtonEx b;
        b.m_nToggleMode = c.toggleMode;
        b.m_bExtendedRows = c.extended;
        b.m_nToggle = c.toggle;
        b.m_bHover = c.hover;
        b.m_nRows = c.rows;
        EXPECT_EQ(b.ChooseRow(c.itemState), c.row)
            << c.toggleMode << c.extended << c.toggle << c.hover << " state " << c.itemState;
    }
}

TEST(SkinButtonEx, ToggleRowsAndAPictureTooShortForTheRow)
{
    TestParent parent;
    CSkinButtonEx button;
    button.Create(u"", WS_CHILD | WS_VISIBLE, CRect(10, 10, 60, 30), &parent, kButtonId);
    button.SetBitmap(MakeRows(40, 12, Rows(4)), kSkinKey, 4);
    button.m_crBk = RGB(1, 2, 3);
    button.SetToggleMode(1);
    // Toggle on without hover is row 2 while extended rows are off; the same toggle moves to row 3
    // once they are on.
    button.SetToggle(1);
    EXPECT_TRUE(Shows(button, kRow[2]));
    button.m_bExtendedRows = 1; // now six rows are asked for: pressed-on is row 5, not in the picture
    button.Invalidate();
    EXPECT_TRUE(Shows(button, kRow[3])) << "row 3: toggle on, not pressed in extended rows";
    button.SetState(1);
    EXPECT_EQ(button.GetState(), 1);
    // The pixel is read after a plain pump and not through Shows, because row 3's colour is
    // already there and Shows would pass before the pressed repaint had run.
    uitest::Pump();
    EXPECT_EQ(Pixel(button, 10, 5), kRow[3]) << "the missing row 5 leaves the face as it was";
    button.SetState(0);
}

TEST(SkinButtonEx, BlinkFlipsOnItsTimerAndRestoresTheToggle)
{
    // Declared before the button so that it is destroyed after it, and the fake clock is in place
    // before any blink timer starts.
    uitest::FakeTimers timers;
    TestParent parent;
    CSkinButtonEx button;
    button.Create(u"", WS_CHILD | WS_VISIBLE, CRect(10, 10, 60, 30), &parent, kButtonId);
    // Six rows, because blinking needs the extended rows: 0 to 2 with the toggle off and 3 to 5
    // with it on.
    button.SetBitmap(MakeRows(40, 12, Rows(6)), kSkinKey, 6);
    button.SetToggleMode(1);

    button.SetBlink(1); // extended rows off: nothing
    EXPECT_EQ(button.m_nBlinkTimer, 0u);

    button.m_bExtendedRows = 1;
    button.SetToggle(1);
    button.SetBlink(1);
    EXPECT_EQ(button.m_nBlinkTimer, CSkinButtonEx::kBlinkTimer);
    // Stopping one unit short of the period and then adding that unit pins the flip to exactly
    // kBlinkPeriod.
    timers.Advance(CSkinButtonEx::kBlinkPeriod - 1);
    EXPECT_EQ(button.m_nToggle, 1);
    timers.Advance(1);
    EXPECT_EQ(button.m_nToggle, 0);
    EXPECT_EQ(button.GetToggle(), 1) << "owners see the state blinking started from";
    EXPECT_TRUE(Shows(button, kRow[0]));
    // The shown toggle is 0 at this moment while the saved one is 1. Saving the shown value again
    // would make GetToggle return 0 and the button would end up off after blinking.
    button.SetBlink(1); // again while blinking: the saved state stays the logical one
    timers.Advance(CSkinButtonEx::kBlinkPeriod);
    EXPECT_EQ(button.m_nToggle, 1);
    timers.Advance(CSkinButtonEx::kBlinkPeriod);
    EXPECT_EQ(button.m_nToggle, 0);
    button.SetBlink(1);
    EXPECT_EQ(button.GetToggle(), 1);

    // Blinking is stopped in its off phase, so the 1 checked below can only come from the saved
    // state; toggle on without hover is then row 3.
    button.SetBlink(0);
    EXPECT_EQ(button.m_nBlinkTimer, 0u);
    EXPECT_EQ(button.m_nToggle, 1);
    EXPECT_TRUE(Shows(button, kRow[3]));

    // A click stops blinking too.
    button.SetBlink(1);
    uitest::Click(&button, CPoint(10, 5));
    EXPECT_EQ(button.m_nBlinkTimer, 0u);
    EXPECT_EQ(button.m_nToggle, 1);
    // And a new toggle value.
    button.SetBlink(1);
    // Sending WM_TIMER with the blink id flips the toggle at once, without moving the fake clock.
    button.SendMessage(WM_TIMER, CSkinButtonEx::kBlinkTimer);
    EXPECT_EQ(button.m_nToggle, 0);
    // The value equals the saved state, yet setting it still ends the blinking and leaves the
    // button showing 1 instead of the flipped 0.
    button.SetToggle(1);
    EXPECT_EQ(button.m_nBlinkTimer, 0u);
    EXPECT_EQ(button.GetToggle(), 1);
}

TEST(SkinButtonEx, KeyColourShowsTheFillOrTheParentsPicture)
{
    constexpr COLORREF kFill = RGB(9, 8, 7);
    TestParent parent;
    CSkinButtonEx button;
    button.Create(u"", WS_CHILD | WS_VISIBLE, CRect(10, 20, 60, 40), &parent, kButtonId);
    // The last argument puts the key colour into the picture: the pixel at x 0 is key and shows
    // what lies behind, while x 10 holds the row's colour.
    button.SetBitmap(MakeRows(40, 12, Rows(4), true), kSkinKey, 4);
    button.SetBkColor(kFill);
    EXPECT_TRUE(Shows(button, kFill, 0, 5));
    EXPECT_EQ(Pixel(button, 10, 5), kRow[0]);

    // The parent's picture: each line has its own colour, tiles of 8 pixels.
    CBitmap background;
    background.Attach(CreateBitmap(8, 60, 1, 32, nullptr));
    // The red part is the line number, so a pixel tells which line of the parent's picture was
    // used. The button's top is at 20 in the parent, so its first line must show red 20 and not
    // red 0.
    for (int y = 0; y < 60; ++y)
        FillPicture(background, {0, y, 8, y + 1}, RGB(y, 100, 50));
    button.m_pParentBk = &background;
    button.Invalidate();
    EXPECT_TRUE(Shows(button, RGB(20, 100, 50), 0, 0)) << "the line at the button's top in the parent";

    // With transparency off the key colour is no longer left out, so neither the fill nor the
    // parent's picture can show through.
    button.m_bTransparent = 0;
    button.Invalidate();
    EXPECT_TRUE(Shows(button, kSkinKey, 0, 0)) << "opaque: the key colour as it is";
    // The button holds a bare pointer to the background. That bitmap was declared later and is
    // destroyed first, so the pointer is cleared before the scope ends.
    button.m_pParentBk = nullptr;
}

TEST(SkinButtonEx, ToolTipAndPictureResources)
{
    TestSkin skin;
    TestParent parent;
    CSkinButtonEx button;
    button.Create(u"", WS_CHILD | WS_VISIBLE, CRect(10, 10, 60, 30), &parent, kButtonId);
    button.SetToolTipText(u"关闭");
    ASSERT_NE(button.m_tooltip.m_hWnd, nullptr);
    EXPECT_EQ(button.m_tooltip.GetToolCount(), 1);
    EXPECT_TRUE(button.m_tooltip.IsActive());
    // A second text replaces that of the existing tool, so the count stays 1 and tool id 1 returns
    // the new words.
    button.SetToolTipText(u"最小化");
    EXPECT_EQ(button.m_tooltip.GetToolCount(), 1);
    CString tip;
    button.m_tooltip.GetText(tip, &button, 1);
    EXPECT_EQ(tip, u"最小化");

    WriteBmp(skin.folder().path() + "res_9301.bmp", 16, 64, [](int, int y) { return kRow[y / 16]; });
    RegisterResourceFile(ResourceKind::Bitmap, 9301, u"res_9301.bmp");
    EXPECT_EQ(button.SetBitmapResource(9301, kSkinKey, 4), 4);
    EXPECT_EQ(button.m_nRowHeight, 16);
    EXPECT_TRUE(Shows(button, kRow[0], 5, 5));
    // A failed load returns 0 and also drops the picture loaded before, so the button is left
    // without a bitmap.
    EXPECT_EQ(button.SetBitmapResource(9302, kSkinKey, 4), 0) << "no such resource";
    EXPECT_EQ(button.m_bitmap.m_hObject, nullptr);
}

namespace {

// The dialog buttons' pictures: each row is its state's colour, the caps
// (15 pixels for dlg_btn.bmp, 10 for btns_default.bmp) darker.
COLORREF Face(int state, int part) { return RGB(60 * state + 20, part * 70, 90); } // part 0 left, 1 middle, 2 right

// Writes four state rows of 24 pixels each. With width 40 and cap 15, x 0 to 14 is the left cap,
// 15 to 24 the middle and 25 to 39 the right cap.
void WriteButtonPicture(const std::string& path, int width, int cap)
{
    WriteBmp(path, width, 4 * 24, [=](int x, int y) { return Face(y / 24, x < cap ? 0 : x >= width - cap ? 2 : 1); });
}

class DialogButtons : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both pictures have to be on disk before ReloadSkinBitmaps, so that the shared skin
        // manager picks up these and nothing it held earlier.
        WriteButtonPicture(m_skin.skinDir() + "dlg_btn.bmp", 40, 15);
        WriteButtonPicture(m_skin.skinDir() + "btns_default.bmp", 30, 10);
        g_SkinManager.ReloadSkinBitmaps();
    }
    TestSkin m_skin;
    TestParent m_parent;
};

} // namespace

TEST_F(DialogButtons, DlgButtonStretchesInThreeSlices)
{
    CZWDlgBtn wide, narrow;
    wide.Create(u"确定", WS_CHILD | WS_VISIBLE, CRect(10, 10, 110, 40), &m_parent, 1);
    narrow.Create(u"", WS_CHILD | WS_VISIBLE, CRect(10, 50, 36, 80), &m_parent, 2);
    ASSERT_TRUE(Shows(wide, Face(0, 0), 2, 12));
    CRect rc;
    wide.GetWindowRect(&rc);
    // The height of 30 asked for gives way to one picture row, 96 / 4 = 24, while the width of 100
    // is kept.
    EXPECT_EQ(rc.Size(), CSize(100, 24)) << "the default skin's row height";
    EXPECT_EQ(Pixel(wide, 14, 2), Face(0, 0));
    // The caps keep their 15 pixels: the left one ends at 14, the right one starts at 100 - 15 =
    // 85, and the middle fills 15 to 84.
    EXPECT_EQ(Pixel(wide, 15, 2), Face(0, 1));
    EXPECT_EQ(Pixel(wide, 84, 2), Face(0, 1));
    EXPECT_EQ(Pixel(wide, 85, 2), Face(0, 2));
    EXPECT_EQ(wide.m_crBk, g_SkinManager.ButtonBackColor);

    // Narrower than both caps: only the caps, the right one over the left.
    ASSERT_TRUE(Shows(narrow, Face(0, 0), 2, 12));
    // At 26 wide the right cap starts at 26 - 15 = 11. The left cap alone would reach x 14, so
    // finding the right colour at 12 shows which one is drawn last.
    EXPECT_EQ(Pixel(narrow, 10, 2), Face(0, 0));
    EXPECT_EQ(Pixel(narrow, 12, 2), Face(0, 2));

    uitest::MouseMove(&wide, CPoint(50, 10));
    EXPECT_TRUE(Shows(wide, Face(1, 1), 50, 2)) << "hover";
    uitest::MouseDown(&wide, CPoint(50, 10));
    // Read without pumping first, so a face that waited for a later paint message would fail here.
    EXPECT_EQ(Pixel(wide, 50, 2), Face(2, 1)) << "the pressed face is drawn at once";
    uitest::MouseUp(&wide, CPoint(50, 10));
    ASSERT_TRUE(uitest::PumpUntil([&] { return !m_parent.commands.empty(); }));
    EXPECT_EQ(m_parent.commands[0], MAKEWPARAM(1, BN_CLICKED));
}

TEST_F(DialogButtons, StateOrderOfTheTwoDialogButtons)
{
    struct Case {
        bool dfl;
        int hover, pressedState;
        UINT itemState;
        int state;
    };
    // States number the picture rows: 0 normal, 1 hover, 2 pressed, 3 disabled. The plain button
    // lets hover win over the rest; the default one asks for disabled, then pressed, then hover.
    const Case cases[] = {
        {false, 1, 0, ODS_DISABLED, 1}, // hover comes first
        {false, 0, 0, ODS_DISABLED, 3},
        {false, 0, 0, ODS_SELECTED, 2},
        {false, 1, 0, ODS_SELECTED, 1},
        {true, 1, 0, ODS_DISABLED, 3},  // disabled comes first
        {true, 1, 1, 0, 2},             // the remembered pressed state
        {true, 1, 0, ODS_SELECTED, 2},
        {true, 1, 0, 0, 1},
        {true, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        CZWDlgBtn dlg;
        CZWDflBtn dfl;
        // Both buttons are used through the base class, so the differing results also show that
        // the default button's own order is reached through a base reference.
        CZWDlgBtn& b = c.dfl ? dfl : dlg;
        b.m_bHover = c.hover;
        b.m_nPressedState = c.pressedState;
        EXPECT_EQ(b.ChooseState(c.itemState), c.state) << c.dfl << c.hover << c.pressedState << " " << c.itemState;
    }
}

TEST_F(DialogButtons, DefaultButtonCopiesItsFaceOpaque)
{
    CZWDflBtn button;
    button.Create(u"取消", WS_CHILD | WS_VISIBLE, CRect(10, 10, 90, 40), &m_parent, 2);
    ASSERT_TRUE(Shows(button, Face(0, 0), 2, 12));
    EXPECT_EQ(button.m_bTransparent, 0);
    EXPECT_EQ(button.m_crBk, g_SkinManager.GreyBorderColor);
    EXPECT_EQ(Pixel(button, 9, 2), Face(0, 0));
    // The button is 80 wide with caps of 10: the left one covers 0 to 9, the middle 10 to 69 and
    // the right one starts at 70.
    EXPECT_EQ(Pixel(button, 10, 2), Face(0, 1));
    EXPECT_EQ(Pixel(button, 70, 2), Face(0, 2));
    EXPECT_EQ(button.m_crPressedText, g_SkinManager.DarkGreenTextColor);
    button.SetState(1);
    button.Invalidate();
    EXPECT_TRUE(Shows(button, Face(2, 1), 40, 2)) << "the remembered pressed state";
    // The pressed state set above is still on, so row 3 here proves that disabled is asked first.
    button.EnableWindow(FALSE);
    button.Invalidate();
    EXPECT_TRUE(Shows(button, Face(3, 1), 40, 2)) << "disabled before pressed";
}

TEST(TranButton, HoverFillAndFrame)
{
    TestParent parent;
    CTranButton button;
    button.Create(u"", WS_CHILD | WS_VISIBLE, CRect(10, 10, 60, 30), &parent, kButtonId);
    button.SetBkColor(RGB(4, 5, 6));
    EXPECT_TRUE(Shows(button, RGB(4, 5, 6), 5, 5));
    uitest::MouseMove(&button, CPoint(5, 5));
    EXPECT_TRUE(Shows(button, CTranButton::kHoverFill, 5, 5));
    EXPECT_EQ(Pixel(button, 0, 0), CTranButton::kHoverFrame);
    // The control is 50 by 20, so (0, 0) and (49, 19) are its opposite corners and the frame has
    // to lie inside the client area.
    EXPECT_EQ(Pixel(button, 49, 19), CTranButton::kHoverFrame);
    uitest::MouseLeave(&button);
    EXPECT_TRUE(Shows(button, RGB(4, 5, 6), 5, 5));
}

namespace {

// A hover-tracking button that maps WM_MOUSEHOVER itself as well.
class MappedHoverButton : public CHoverTrackButton {
public:
    int handlerCalls = 0, hookCalls = 0;
    void OnPointerArrived(UINT, CPoint) override { ++hookCalls; }

protected:
    // Does not call the base class, so the hook has to be reached without this handler's help.
    afx_msg void OnMouseHover(UINT, CPoint) { ++handlerCalls; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(MappedHoverButton, CHoverTrackButton)
    ON_WM_MOUSEHOVER()
END_MESSAGE_MAP()

} // namespace

TEST(HoverTrack, MappedHoverHandlerAndHookRunOncePerHover)
{
    TestParent parent;
    MappedHoverButton button;
    button.Create(u"", WS_CHILD | WS_VISIBLE, CRect(10, 10, 60, 30), &parent, kButtonId);
    // The second round shows that hover tracking starts afresh after the pointer has left, and not
    // just the first time.
    for (int hover = 1; hover <= 2; ++hover) {
        uitest::MouseMove(&button, CPoint(5, 5));
        ASSERT_TRUE(uitest::PumpUntil([&] { return button.hookCalls == hover; }));
        // Gives a surplus hover message the chance to arrive, so that a double call would show in
        // the counts.
        uitest::Pump();
        EXPECT_EQ(button.handlerCalls, hover);
        EXPECT_EQ(button.hookCalls, hover);
        uitest::MouseLeave(&button);
        // The next move may only come once tracking has ended; otherwise it would count as part of
        // the same stay and bring no new hover.
        ASSERT_TRUE(uitest::PumpUntil([&] { return !button.IsTracking(); }));
    }
}
