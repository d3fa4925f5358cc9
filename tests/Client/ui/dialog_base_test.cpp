// The skinned frame: style values, caption-button rectangles and states,
// border zones, minimum track size, and the painted frame read back as
// pixels from the test skin's one-colour parts.
#include "dialog_popup.h"
#include "test_skin.h"
#include "ui_testing.h"

#include <gtest/gtest.h>

namespace {

using namespace testskin;

// Picks which setters a test calls before the window is created. Failure messages print the style
// as a number, so Popup shows as 0, Resizable as 1 and MainFrame as 2.
enum class Style { Popup, Resizable, MainFrame };

// Records the system commands the frame sends or posts to itself.
template <class Base>
class Recorder : public Base {
public:
    Recorder() : Base(0) {}
    // Full WPARAM values in order of arrival, with the low bits kept, so tests compare against
    // combined values such as SC_SIZE + WMSZ_RIGHT.
    std::vector<WPARAM> sys;
    int CaptionHeight() const { return this->m_nCaptionHeight; }
    // The margin is a member of a template-dependent base, so this-> is needed for the compiler to
    // look the name up at instantiation. The same holds for the other accessors.
    int CloseMargin() const { return this->m_nCloseMargin; }
    CSize MinTrack() const { return {this->m_nMinTrackWidth, this->m_nMinTrackHeight}; }

protected:
    LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override
    {
        // Recording comes before the base call and swallows nothing: the command is in the list
        // even when handling it hides the window, as SC_CLOSE does.
        if (m == WM_SYSCOMMAND)
            sys.push_back(w);
        return Base::WindowProc(m, w, l);
    }
};

using Frame = Recorder<CDialogBase>;
using Popup = Recorder<CDialogPopup>;

// A shown 400 x 300 frame of the style.
template <class D>
void Open(D& d, Style style)
{
    if (style != Style::MainFrame)
        d.SetMainFrameStyle(FALSE);
    if (style == Style::Resizable) {
        d.SetResizableStyle(TRUE);
    } else if (style == Style::MainFrame) {
        d.SetMainFrameStyle(TRUE);
    }
    // ASSERT_TRUE returns from the function it stands in, so this helper must stay void. On
    // failure the move and show are skipped, but the calling test carries on.
    ASSERT_TRUE(d.Create(0));
    // The coordinates in the tests below assume this 400 x 300 size. The popup's close button, for
    // example, ends at 400 - 7 = 393.
    d.MoveWindow(10, 10, 400, 300);
    d.ShowWindow(SW_SHOW);
    uitest::Pump();
}

// Uses the same button numbers as HitTestCaptionButton and GetCaptionButtonState: 1 close, 2
// maximize, 3 minimize. Every other number, 4 included, gives the menu button's rectangle.
CRect Rect(CDialogBase& d, int button)
{
    CRect r;
    switch (button) {
    case 1: d.GetCloseButtonRect(&r); break;
    case 2: d.GetMaxButtonRect(&r); break;
    case 3: d.GetMinButtonRect(&r); break;
    default: d.GetMenuButtonRect(&r); break;
    }
    return r;
}

COLORREF Pixel(CWnd& w, int x, int y) { return uitest::BackingPixel(&w, x, y); }

} // namespace

TEST(DialogBase, StyleValues)
{
    TestSkin skin;
    struct Case {
        Style style;
        int caption, titleBar, left, right, bottom, bottomBand, closeMargin, minW, minH;
    };
    // Popup and Resizable share their frame metrics and differ only in the minimum size. MainFrame
    // alone has a title bar taller than its caption (106 against 32) and a bottom band, which is
    // as high as its bottom border.
    const Case cases[] = {
        {Style::Popup, 27, 27, 4, 4, 4, 0, 7, 1021, 736},
        {Style::Resizable, 27, 27, 4, 4, 4, 0, 7, 320, 270},
        {Style::MainFrame, 32, 106, 6, 6, 27, 27, 9, 1021, 736},
    };
    for (const Case& c : cases) {
        // A new frame for each case keeps the setters of one style from affecting the next. No
        // window is created: the values must follow from the setters alone.
        Frame d;
        if (c.style == Style::Popup)
            d.SetMainFrameStyle(FALSE);
        // Unlike Open, this calls no SetMainFrameStyle(FALSE) first, so SetResizableStyle has to
        // bring the 27-pixel caption and the 4-pixel borders by itself.
        if (c.style == Style::Resizable)
            d.SetResizableStyle(TRUE);
        if (c.style == Style::MainFrame)
            d.SetMainFrameStyle(TRUE);
        EXPECT_EQ(d.GetCaptionHeight(), c.caption);
        EXPECT_EQ(d.GetTitleBarHeight(), c.titleBar);
        EXPECT_EQ(d.GetLeftBorder(), c.left);
        EXPECT_EQ(d.GetRightBorder(), c.right);
        EXPECT_EQ(d.GetBottomBorder(), c.bottom);
        EXPECT_EQ(d.GetBottomBarHeight(), c.bottomBand);
        EXPECT_EQ(d.CloseMargin(), c.closeMargin);
        EXPECT_EQ(d.MinTrack(), CSize(c.minW, c.minH));
    }
}

TEST(DialogBase, CaptionButtonRectanglesAndHits)
{
    TestSkin skin;
    struct Case {
        Style style;
        int button;
        CRect rect;
        int hitAtCentre; // what HitTestCaptionButton says at the centre
    };
    // Rectangles are laid out from the right edge, less the close margin: 400 - 7 = 393 for Popup
    // and Resizable, 400 - 9 = 391 for MainFrame. Maximize ends where close begins, and minimize
    // where maximize begins; the menu button leaves a gap of 2. A rectangle is reported even for a
    // button the style lacks, and then the hit test must give 0.
    const Case cases[] = {
        {Style::Popup, 1, {357, 0, 393, 27}, 1},
        {Style::Popup, 2, {324, 0, 357, 27}, 0}, // no maximize in the popup style
        {Style::Resizable, 1, {355, 0, 393, 27}, 1},
        {Style::Resizable, 2, {322, 0, 355, 27}, 2},
        {Style::Resizable, 3, {290, 0, 322, 27}, 3},
        {Style::Resizable, 4, {222, 0, 288, 21}, 0}, // no menu button
        {Style::MainFrame, 1, {353, 0, 391, 27}, 1},
        {Style::MainFrame, 2, {320, 0, 353, 27}, 2},
        {Style::MainFrame, 3, {288, 0, 320, 27}, 3},
        {Style::MainFrame, 4, {220, 0, 286, 21}, 4},
    };
    for (const Case& c : cases) {
        Frame d;
        Open(d, c.style);
        CRect r = Rect(d, c.button);
        EXPECT_EQ(r, c.rect) << static_cast<int>(c.style) << "/" << c.button << ": " << r.left << "," << r.top << "," << r.right << "," << r.bottom;
        // The probe point comes from the expected rectangle, not the returned one, so the hit test
        // is checked independently of Rect. For {357, 0, 393, 27} it is (375, 13).
        CPoint mid = c.rect.CenterPoint();
        EXPECT_EQ(d.HitTestCaptionButton(mid.x, mid.y), c.hitAtCentre) << c.button;
        d.DestroyWindow();
    }
}

TEST(DialogBase, BorderZones)
{
    TestSkin skin;
    Frame d;
    Open(d, Style::Resizable);
    struct Case {
        CPoint p;
        int zone;
    };
    // Zones 1 to 4 are left, right, top and bottom; 5 to 8 are top left, bottom left, top right
    // and bottom right. They match the WMSZ_ edge values only up to 3, since WMSZ_BOTTOM is 6.
    // Corners reach further in than sides: (4, 4) is still a corner, while (3, 100) is already
    // outside the left zone.
    const Case cases[] = {{{1, 100}, 1},  {{398, 100}, 2}, {{100, 1}, 3},   {{100, 298}, 4}, {{2, 2}, 5},
                          {{2, 297}, 6},  {{397, 2}, 7},   {{397, 297}, 8}, {{3, 100}, 0},   {{100, 3}, 0},
                          {{200, 150}, 0}, {{4, 4}, 5},    {{5, 1}, 3}};
    for (const Case& c : cases)
        EXPECT_EQ(d.HitTestBorderZone(c.p), c.zone) << c.p.x << "," << c.p.y;
}

TEST(DialogBase, MinimumTrackSizeHoldsFromEveryEdge)
{
    TestSkin skin;
    Frame d;
    Open(d, Style::Resizable); // 320 x 270
    struct Case {
        UINT edge;
        CRect proposed, kept;
    };
    // The dragged edge gives way and the opposite one stays put. For WMSZ_LEFT the proposed width
    // is 200, so left becomes 500 - 320 = 180. A corner corrects both axes: WMSZ_TOPLEFT gives 200
    // - 320 = -120 and 200 - 270 = -70, and negative positions are allowed.
    const Case cases[] = {
        {WMSZ_LEFT, {300, 0, 500, 400}, {180, 0, 500, 400}},
        {WMSZ_RIGHT, {300, 0, 400, 400}, {300, 0, 620, 400}},
        {WMSZ_TOP, {0, 200, 400, 300}, {0, 30, 400, 300}},
        {WMSZ_BOTTOM, {0, 200, 400, 300}, {0, 200, 400, 470}},
        {WMSZ_TOPLEFT, {100, 100, 200, 200}, {-120, -70, 200, 200}},
        {WMSZ_BOTTOMRIGHT, {100, 100, 200, 200}, {100, 100, 420, 370}},
        {WMSZ_TOPRIGHT, {100, 100, 200, 200}, {100, -70, 420, 200}},
        {WMSZ_BOTTOMLEFT, {100, 100, 200, 200}, {-120, 100, 200, 370}},
        {WMSZ_RIGHT, {0, 0, 500, 100}, {0, 0, 500, 100}}, // wide enough: only the height edge is not dragged
    };
    for (const Case& c : cases) {
        CRect r = c.proposed;
        // WM_SIZING passes a RECT that the window edits in place, and SendMessage returns only
        // after it is handled, so r then holds the corrected rectangle. The static_cast yields the
        // RECT base of the CRect before the pointer becomes an LPARAM.
        d.SendMessage(WM_SIZING, c.edge, reinterpret_cast<LPARAM>(static_cast<RECT*>(&r)));
        EXPECT_EQ(r, c.kept) << c.edge;
    }
}

TEST(DialogBase, PopupFramePixels)
{
    TestSkin skin;
    Popup d;
    Open(d, Style::Popup);
    d.RedrawWindow();
    struct Case {
        int x, y;
        COLORREF color;
    };
    // The points sit on both sides of the part boundaries. The top corners are 5 wide (x = 4 is
    // corner, 5 is middle, 395 is corner again), the sides 4 wide (x = 3 and 396), and the sides
    // start at row 27 below the caption. The separator's point at x = 1 lies within the left
    // border, so that line is drawn over the side.
    const Case cases[] = {
        {0, 10, kTopLeft},        {4, 26, kTopLeft},         {5, 5, kTopMid},          {394, 10, kTopMid},
        {395, 20, kTopRight},     {357, 5, kTopMid},         // key column of the close picture
        {358, 5, kState[0]},      {392, 26, kState[0]},      {0, 27, kLeft},           {3, 200, kLeft},
        {396, 27, kRight},        {2, 297, kBottomLeft},     {200, 298, kBottomMid},   {397, 297, kBottomRight},
        {200, 297, g_SkinManager.DialogColor}, // the bottom bar reaches into the border
        {200, 100, g_SkinManager.DialogColor},               {1, 262, g_SkinManager.SeparatorColor},
        {10, 263, g_SkinManager.DialogColor},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Pixel(d, c.x, c.y), c.color) << c.x << "," << c.y;
    RECT area;
    // The returned 35 equals the height left below the client area, 300 - 265. The inner area
    // returns the same 35, though its rectangle is the client area shrunk by 5 on each side: 4 + 5
    // = 9, 27 + 5 = 32, 396 - 5 = 391, 265 - 5 = 260.
    EXPECT_EQ(d.GetClientArea(&area), 35);
    EXPECT_EQ(CRect(area), CRect(4, 27, 396, 265));
    EXPECT_EQ(d.GetInnerArea(&area), 35);
    EXPECT_EQ(CRect(area), CRect(9, 32, 391, 260));
}

TEST(DialogBase, RoundedWindowRegion)
{
    TestSkin skin;
    Popup d;
    Open(d, Style::Popup);
    CRgn rgn;
    // GetWindowRgn copies into a region that must already exist, so an empty one is created first.
    // The copy is relative to the window's top left corner, not to the screen.
    rgn.CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(d.GetWindowRgn(rgn), RGN_ERROR);
    EXPECT_FALSE(rgn.PtInRegion(0, 0));
    EXPECT_TRUE(rgn.PtInRegion(3, 0));
    EXPECT_TRUE(rgn.PtInRegion(200, 150));
    EXPECT_TRUE(rgn.PtInRegion(200, 300)); // to bottom + 1
    EXPECT_FALSE(rgn.PtInRegion(400, 300)); // a rounded corner
}

TEST(DialogBase, CaptionButtonPressAndRelease)
{
    TestSkin skin;
    Frame d;
    Open(d, Style::Resizable);
    d.SetCloseTipText(u"关闭");
    // The close rectangle starts at 355, and its first column is the picture's key colour, so the
    // pixel is read one column further in, at 356.
    CPoint onClose = Rect(d, 1).CenterPoint(), inBody(200, 150), closeBits(356, 5);

    uitest::MouseMove(&d, onClose);
    EXPECT_EQ(d.GetCaptionButtonState(1), 1);
    EXPECT_EQ(Pixel(d, closeBits.x, closeBits.y), kState[1]); // drawn at once, hover row
    CString tip;
    // The 1 is the tool's id, not the button number: the maximize test reads the tip of button 2
    // with the same id.
    d.GetCaptionToolTip().GetText(tip, &d, 1);
    EXPECT_EQ(tip, u"关闭");

    uitest::MouseDown(&d, onClose);
    // The button states double as indexes into kState: 0 normal, 1 hover, 2 pressed.
    EXPECT_EQ(d.GetCaptionButtonState(1), 2);
    EXPECT_EQ(Pixel(d, closeBits.x, closeBits.y), kState[2]);
    uitest::MouseMove(&d, inBody, true); // off the button: drawn normal
    EXPECT_EQ(d.GetCaptionButtonState(1), 0);
    EXPECT_EQ(Pixel(d, closeBits.x, closeBits.y), kState[0]);
    uitest::MouseMove(&d, onClose, true); // back on it: pressed again
    EXPECT_EQ(d.GetCaptionButtonState(1), 2);
    uitest::MouseMove(&d, inBody, true);
    uitest::MouseUp(&d, inBody); // released elsewhere: nothing happens
    // Runs the queue before the check, because a posted SC_CLOSE would otherwise still be waiting
    // and the count of 0 would prove nothing.
    uitest::Pump();
    EXPECT_EQ(d.GetCaptionButtonState(1), 0);
    EXPECT_EQ(std::count(d.sys.begin(), d.sys.end(), SC_CLOSE), 0);
    EXPECT_TRUE(d.IsWindowVisible());

    uitest::MouseMove(&d, onClose);
    uitest::MouseDown(&d, onClose);
    uitest::MouseUp(&d, onClose);
    uitest::Pump();
    EXPECT_EQ(std::count(d.sys.begin(), d.sys.end(), SC_CLOSE), 1);
    EXPECT_FALSE(d.IsWindowVisible()); // closed (a modeless dialog is hidden)
}

TEST(DialogBase, MaximizeButtonTurnsIntoRestore)
{
    TestSkin skin;
    Frame d;
    Open(d, Style::Resizable);
    d.SetMaximizeTipText(u"最大化");
    d.SetRestoreTipText(u"还原");
    CPoint onMax = Rect(d, 2).CenterPoint();
    uitest::MouseMove(&d, onMax);
    CString tip;
    d.GetCaptionToolTip().GetText(tip, &d, 1);
    EXPECT_EQ(tip, u"最大化");
    uitest::MouseDown(&d, onMax);
    uitest::MouseUp(&d, onMax);
    // The click only starts the change, so messages are pumped until the window reports itself
    // maximized. The lines below depend on that state.
    ASSERT_TRUE(uitest::PumpUntil([&] { return d.IsZoomed() != FALSE; }));
    EXPECT_NE(std::find(d.sys.begin(), d.sys.end(), SC_MAXIMIZE), d.sys.end());
    d.RedrawWindow();
    // The rectangle is fetched again because the buttons are placed from the right edge, and the
    // maximized frame has another width.
    CRect max = Rect(d, 2);
    EXPECT_EQ(Pixel(d, max.left + 1, 3), kRestoreMark); // restore.bmp while maximized
    // Leaves the button for the body first, so that the next move enters it anew and the tip is
    // read for the maximized state.
    uitest::MouseMove(&d, CPoint(max.left + 1, 200));
    uitest::MouseMove(&d, max.CenterPoint());
    d.GetCaptionToolTip().GetText(tip, &d, 1);
    EXPECT_EQ(tip, u"还原");
}

TEST(DialogBase, PopupMovesByItsCaptionAndHasNoSizingZones)
{
    TestSkin skin;
    Popup d;
    Open(d, Style::Popup);
    uitest::MouseMove(&d, CPoint(1, 100)); // a border zone of the resizable styles
    uitest::MouseDown(&d, CPoint(1, 100));
    uitest::MouseUp(&d, CPoint(1, 100));
    uitest::MouseDown(&d, CPoint(100, 20)); // the caption band
    uitest::MouseUp(&d, CPoint(100, 20));
    uitest::MouseMove(&d, Rect(d, 1).CenterPoint());
    uitest::MouseDown(&d, Rect(d, 1).CenterPoint()); // the close button: no move
    // Comparing the whole list shows that the caption press gave exactly one command and that the
    // presses on the border and on the close button gave none. The close button is never released
    // here, so no SC_CLOSE is due either.
    EXPECT_EQ(d.sys, std::vector<WPARAM>{SC_MOVE | HTCAPTION});
    // Rect still returns a place for button 2 in this style, which makes it possible to point
    // there and see the state stay 0.
    uitest::MouseMove(&d, Rect(d, 2).CenterPoint(), true); // the maximize place: nothing there
    EXPECT_EQ(d.GetCaptionButtonState(2), 0);
}

TEST(DialogBase, DraggingABorderResizesNoSmallerThanTheMinimum)
{
    TestSkin skin;
    Frame d;
    Open(d, Style::Resizable);
    uitest::MouseMove(&d, CPoint(398, 150));
    uitest::MouseDown(&d, CPoint(398, 150));
    // From x = 398 to 100 the edge would move 298 pixels and leave a width of 102. The minimum
    // stops it at 320, while the height of 300 is not touched.
    uitest::MouseMove(&d, CPoint(100, 150), true); // drag the right edge far left
    uitest::MouseUp(&d, CPoint(100, 150));
    uitest::Pump();
    CRect r;
    d.GetWindowRect(&r);
    EXPECT_EQ(r.Width(), 320);
    EXPECT_EQ(r.Height(), 300);
    EXPECT_NE(std::find(d.sys.begin(), d.sys.end(), SC_SIZE + WMSZ_RIGHT), d.sys.end());
}

namespace {

constexpr UINT WM_END_TEST = WM_USER + 77;

// A modal popup that drives itself: it presses Escape and Enter during initialisation, then ends
// itself through a message of its own. The result of DoModal tells which of them closed it.
class KeyPopup : public CDialogPopup {
public:
    KeyPopup() : CDialogPopup(0) {}

protected:
    BOOL OnInitDialog() override
    {
        CDialogPopup::OnInitDialog();
        ShowWindow(SW_SHOW);
        uitest::Key(this, VK_ESCAPE);
        uitest::Key(this, VK_RETURN);
        // Posted rather than sent, so it is handled only in the modal loop, after OnInitDialog has
        // returned.
        PostMessage(WM_END_TEST);
        return TRUE;
    }
    LRESULT OnEnd(WPARAM, LPARAM)
    {
        // 42 differs from IDOK (1) and IDCANCEL (2), so a dialog ended by either key could not
        // pass for this one.
        EndDialog(42);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(KeyPopup, CDialogPopup)
    ON_MESSAGE(WM_END_TEST, OnEnd)
END_MESSAGE_MAP()

} // namespace

TEST(DialogPopup, EscapeAndEnterNeitherCancelNorConfirm)
{
    TestSkin skin;
    KeyPopup d;
    EXPECT_EQ(d.DoModal(), 42);
}

namespace {

// A popup in the short form: its own template, OK and Cancel from the base.
class ShortPopup : public CDialogPopup {
public:
    static const DialogResource kTemplate;
    ShortPopup() : CDialogPopup(kTemplate, nullptr, kOkCancelButtons) {}
};

const DialogResource ShortPopup::kTemplate({9301, 300, 140, WS_POPUP, u"系统提示", {}});

// Child rectangle in the parent's client coordinates. It also works for a hidden child, which the
// last case of the layout test relies on.
CRect ChildRect(CWnd& parent, CWnd& child)
{
    CRect r;
    child.GetWindowRect(&r);
    parent.ScreenToClient(&r);
    return r;
}

} // namespace

TEST(DialogPopup, ShortFormTakesItsCaptionAndKeepsOkAndCancelBottomRight)
{
    TestSkin skin;
    ShortPopup d;
    // Read before Create, so the title must already be known from the constructor's template and
    // not from a window.
    EXPECT_EQ(d.GetTitleText(), u"系统提示") << "from the template";
    ASSERT_TRUE(d.Create(ShortPopup::kTemplate.Id()));
    CString caption, ok, cancel;
    d.GetWindowText(caption);
    EXPECT_EQ(caption, u"系统提示");
    // Comparing addresses shows that the child window is attached to the dialog's own button
    // member, not merely that some control has this id.
    ASSERT_EQ(d.GetDlgItem(IDOK), &d.OkButton());
    ASSERT_EQ(d.GetDlgItem(IDCANCEL), &d.CancelButton());
    d.OkButton().GetWindowText(ok);
    d.CancelButton().GetWindowText(cancel);
    EXPECT_EQ(ok, u"确定");
    EXPECT_EQ(cancel, u"取消");
    // The button type is a number in the low style bits, not a set of flags, so it has to be
    // masked out and compared whole.
    EXPECT_EQ(d.OkButton().GetStyle() & BS_TYPEMASK, BS_OWNERDRAW);
    d.ShowWindow(SW_SHOW);

    struct Case {
        CSize size;
        bool cancelShown;
    };
    for (const Case& c : {Case{{300, 140}, true}, Case{{420, 200}, true}, Case{{360, 180}, false}}) {
        // Visibility changes before the move, so that the layout for the new size already finds
        // Cancel shown or hidden.
        d.CancelButton().ShowWindow(c.cancelShown ? SW_SHOW : SW_HIDE);
        d.MoveWindow(0, 0, c.size.cx, c.size.cy);
        uitest::Pump();
        CRect client, okRect = ChildRect(d, d.OkButton()), cancelRect = ChildRect(d, d.CancelButton());
        d.GetClientRect(&client);
        // The last visible button takes the corner, 8 from the right and 6 from the bottom. In a
        // client area 420 wide Cancel ends at 412 and OK ends 8 before Cancel's left edge; with
        // Cancel hidden, OK moves into the corner itself.
        CRect rightmost = c.cancelShown ? cancelRect : okRect;
        EXPECT_EQ(rightmost.right, client.right - 8) << c.size.cx << " cancel " << c.cancelShown;
        EXPECT_EQ(rightmost.bottom, client.bottom - 6);
        if (c.cancelShown) {
            EXPECT_EQ(okRect.right, cancelRect.left - 8);
        }
        EXPECT_EQ(okRect.bottom, client.bottom - 6);
    }
    d.DestroyWindow();
}
