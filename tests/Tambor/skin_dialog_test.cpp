// The skinned dialog frame over a copy of the default skin: its caption
// buttons, closing, dragging from the client area, the private corner and a
// skin without frame pictures; and the caption button's frame choice.
#include "hover_button.h"
#include "next_modal.h"
#include "skin_dialog.h"
#include "tambor_test_skin.h"
#include "ui_testing.h"

#include <gtest/gtest.h>

namespace {

constexpr int IDD_FRAME_TEST = 9400, IDC_CHILD = 1001;
// The tests take 402 by 300 as the size of the client area when they choose points near its edges.
// The button covers 300 to 370 across and 250 to 272 down, clear of the points used for dragging
// and for reading pixels.
const DialogResource kFrameTemplate({IDD_FRAME_TEST, 402, 300, WS_POPUP, u"",
                                     {{WC_BUTTON, IDC_CHILD, u"按钮", 300, 250, 70, 22}}});

class SkinDialogTest : public ::testing::Test {
protected:
    // Both folder arguments are the test's own folder, so a test that adds or removes pictures
    // does so before calling this. The frame is described before Create. A failed ASSERT here
    // leaves only this helper, not the calling test.
    void Open(CSkinDialog& d, BOOL showClose, BOOL showMinimize, LPCWSTR corner = u"")
    {
        d.SetFrameInfo(u"高级调节", m_folder.Path(), m_folder.Path(), FALSE, FALSE, corner);
        d.SetFrameOptions(showClose, showMinimize);
        ASSERT_TRUE(d.Create(IDD_FRAME_TEST));
        d.ShowWindow(SW_SHOW);
        d.UpdateWindow();
        uitest::Pump();
    }

    CRect ScreenRect(CWnd& w)
    {
        CRect r;
        w.GetWindowRect(&r);
        return r;
    }

    // gtest builds a new fixture, and so a new ProgramFolder, for each test.
    ProgramFolder m_folder;
};

TEST_F(SkinDialogTest, TheCaptionButtonsSitTopRightMinimiseThirtyPixelsLeftOfClose)
{
    CSkinDialog d(kFrameTemplate);
    Open(d, TRUE, TRUE);
    CRect client = ScreenRect(d), close = ScreenRect(d.m_closeButton), minimize = ScreenRect(d.m_minimizeButton);
    EXPECT_EQ(close.left - minimize.left, 30);
    // The close button starts 33 pixels from the right edge and is 26 wide, which leaves 7 pixels,
    // the same as above it. The minimise button starts 63 from the edge, so 4 pixels lie between
    // the two.
    EXPECT_EQ(close.right, client.right - 33 + 26);
    EXPECT_EQ(close.top - client.top, 7);
    EXPECT_EQ(close.Size(), CSize(26, 18));
    EXPECT_TRUE(d.m_closeButton.IsWindowVisible());
    EXPECT_TRUE(d.m_minimizeButton.IsWindowVisible());
    d.DestroyWindow();

    CSkinDialog closeOnly(kFrameTemplate);
    Open(closeOnly, TRUE, FALSE);
    EXPECT_TRUE(closeOnly.m_closeButton.IsWindowVisible());
    EXPECT_FALSE(closeOnly.m_minimizeButton.IsWindowVisible());
    closeOnly.DestroyWindow();
}

TEST_F(SkinDialogTest, ClosingAModalDialogFromItsCloseButtonEndsItWithEight)
{
    CSkinDialog d(kFrameTemplate);
    d.SetFrameInfo(u"高级调节", m_folder.Path(), m_folder.Path(), FALSE, FALSE, u"");
    d.SetFrameOptions(TRUE, FALSE);
    // Set up before DoModal, which doesn't return until the dialog ends; the click has to come
    // from inside its message loop. The point is the middle of the 26 by 18 button.
    uitest::NextModal<CSkinDialog> next([](CSkinDialog& dialog) { uitest::Click(&dialog.m_closeButton, CPoint(13, 9)); });
    // IDCLOSE is the eight of the test's name.
    EXPECT_EQ(d.DoModal(), IDCLOSE);
    EXPECT_TRUE(next.Ran());
}

TEST_F(SkinDialogTest, DraggingAnyPointOfTheClientAreaMovesTheWindow)
{
    CSkinDialog d(kFrameTemplate);
    Open(d, TRUE, FALSE);
    CRect before = ScreenRect(d);
    // The press is on bare client area, and the pointer then travels 60 right and 40 down, which
    // the window has to follow exactly.
    uitest::MouseDown(&d, CPoint(200, 150));
    uitest::MouseMove(&d, CPoint(260, 190), true);
    uitest::MouseUp(&d, CPoint(260, 190));
    uitest::Pump();
    CRect after = ScreenRect(d);
    EXPECT_EQ(after.left - before.left, 60);
    EXPECT_EQ(after.top - before.top, 40);
    EXPECT_EQ(after.Size(), before.Size());

    // A child control keeps its own clicks.
    CWnd* child = d.GetDlgItem(IDC_CHILD);
    // The same gesture on the button, 40 by 30 pixels, has to leave the window where the first
    // drag put it.
    uitest::MouseDown(child, CPoint(10, 10));
    uitest::MouseMove(child, CPoint(50, 40), true);
    uitest::MouseUp(child, CPoint(50, 40));
    uitest::Pump();
    EXPECT_EQ(ScreenRect(d).TopLeft(), after.TopLeft());
    d.DestroyWindow();
}

TEST_F(SkinDialogTest, APrivateCornerNameReplacesTheTopLeftPicture)
{
    const COLORREF corner = RGB(12, 34, 56);
    // Both dialogs find this file in their folder, but only the one given its name may show it. At
    // 40 by 35 it covers the point (20, 20), while (200, 20) lies beyond it on the top edge.
    m_folder.Bitmap("NewSkinRes/PriSkin/corner.bmp", 40, 35, corner);
    CSkinDialog plain(kFrameTemplate), privateCorner(kFrameTemplate);
    Open(plain, FALSE, FALSE);
    Open(privateCorner, FALSE, FALSE, u"corner.bmp");
    EXPECT_NE(uitest::BackingPixel(&plain, 20, 20), corner);
    EXPECT_EQ(uitest::BackingPixel(&privateCorner, 20, 20), corner);
    // The top edge is the corner picture's last column, stretched.
    EXPECT_EQ(uitest::BackingPixel(&privateCorner, 200, 20), corner);
    plain.DestroyWindow();
    privateCorner.DestroyWindow();
}

TEST_F(SkinDialogTest, WithoutTheTopLeftAndLeftPicturesTheFrameIsNotPainted)
{
    // The top-right corner and the bottom edge, which have pictures of their own.
    const CPoint topRight(402 - 20, 20), bottom(200, 300 - 1);
    CSkinDialog painted(kFrameTemplate);
    Open(painted, FALSE, FALSE);
    // The reference colours are read while the skin is still whole, since the pictures are removed
    // further down.
    COLORREF corner = uitest::BackingPixel(&painted, topRight.x, topRight.y);
    COLORREF edge = uitest::BackingPixel(&painted, bottom.x, bottom.y);
    EXPECT_NE(corner, RGB(255, 255, 255));
    EXPECT_NE(edge, RGB(255, 255, 255));
    painted.DestroyWindow();

    // Neither picture belongs to the two points read, so a changed colour there shows that the
    // whole frame was skipped, not just the parts that lost their pictures.
    m_folder.Remove("NewSkinRes/PriSkin/BackgroundLT.bmp");
    m_folder.Remove("NewSkinRes/leftBackground.bmp");
    CSkinDialog bare(kFrameTemplate);
    Open(bare, FALSE, FALSE);
    EXPECT_NE(uitest::BackingPixel(&bare, topRight.x, topRight.y), corner);
    EXPECT_NE(uitest::BackingPixel(&bare, bottom.x, bottom.y), edge);
    bare.DestroyWindow();
}

TEST(HoverButton, PressedComesBeforeDisabledBeforeHover)
{
    struct Case {
        UINT state;
        bool hover;
        int frame;
    };
    // Frame 0 is normal, 1 pressed, 2 hover and 3 disabled. The fourth row sets all three
    // conditions at once and still gets 1.
    const Case cases[] = {
        {0, false, 0},
        {0, true, 2},
        {ODS_DISABLED, true, 3},
        {ODS_SELECTED | ODS_DISABLED, true, 1},
        {ODS_SELECTED, false, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CHoverButton::ChooseFrame(c.state, c.hover), c.frame) << c.state << " " << c.hover;
}

TEST_F(SkinDialogTest, TheCloseButtonIsCutToItsPictureAndShowsItsFrames)
{
    CSkinDialog d(kFrameTemplate);
    Open(d, TRUE, FALSE);
    CHoverButton& close = d.m_closeButton;
    // The strip's key colour (its top-left pixel) is outside the region.
    CRgn region;
    // GetWindowRgn copies into a region that must already exist, so an empty one is made first. It
    // returns RGN_ERROR for a window that has no region.
    region.CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(close.GetWindowRgn(region), RGN_ERROR);
    EXPECT_FALSE(PtInRegion(static_cast<HRGN>(region.m_hObject), 0, 0));
    EXPECT_TRUE(PtInRegion(static_cast<HRGN>(region.m_hObject), 13, 9));

    COLORREF normal = uitest::BackingPixel(&close, 4, 9);
    uitest::MouseMove(&close, CPoint(5, 9));
    // The new frame shows only after messages have been handled, so the pixel is polled for up to
    // two seconds instead of being read once.
    EXPECT_TRUE(uitest::PumpUntil([&] { return uitest::BackingPixel(&close, 4, 9) != normal; }, 2000));
    uitest::MouseLeave(&close);
    EXPECT_TRUE(uitest::PumpUntil([&] { return uitest::BackingPixel(&close, 4, 9) == normal; }, 2000));
    d.DestroyWindow();
}

} // namespace
