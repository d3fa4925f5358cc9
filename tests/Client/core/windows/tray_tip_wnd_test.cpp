// The tray tip: its rectangle over a work area, its shape and buttons for
// tips with and without a command, the command button's message to the main
// window, the off switch, the cut body, and closing on its timer.
#include "fake_timers.h"
#include "polygon_region.h"
#include "tray_fixture.h"
#include "tray_functions.h"

namespace {

RECT WorkArea()
{
    RECT r{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0);
    return r;
}

// Measures the body in the font selected here. The tip's width follows from its text, and a fixed
// number would not hold for every installed font.
int BodyWidth(CTrayTipWnd& tip)
{
    CClientDC dc(&tip);
    dc.SelectObject(&g_SkinManager.NormalFont);
    return dc.GetTextExtent(tip.GetBody()).cx;
}

// GetWindowRect answers in screen coordinates, so the result is moved into the parent's client
// coordinates, which do not depend on where the tip is shown.
CRect ChildRect(CWnd& parent, CWnd& child)
{
    CRect r;
    child.GetWindowRect(&r);
    parent.ScreenToClient(&r);
    return r;
}

} // namespace

TEST(TrayTipLayout, RectangleOverTheTrayOfAWorkArea)
{
    struct Case {
        RECT workArea;
        int textWidth;
        bool iconKnown;
        POINT icon;
        CRect rect;
    };
    // The width is the text width plus 50 and the height is 85, resting on the bottom of the work
    // area. Without an icon the right edge is the work area's: 1024 - 150 = 874 and 738 - 85 =
    // 653. With an icon it is icon.x + 10: 984 + 10 = 994 and 994 - 150 = 844. A text width of 0
    // still gives a tip 50 wide.
    const Case cases[] = {
        {{0, 0, 1024, 738}, 100, false, {}, {874, 653, 1024, 738}},
        {{0, 0, 1024, 738}, 100, true, {984, 748}, {844, 653, 994, 738}}, // right edge 10 right of the icon
        {{0, 30, 1920, 1050}, 310, true, {1700, 1060}, {1350, 965, 1710, 1050}},
        {{100, 0, 800, 600}, 0, false, {}, {750, 515, 800, 600}},
    };
    for (const Case& c : cases) {
        CRect r = CTrayTipWnd::TrayRect(c.workArea, c.textWidth, c.iconKnown ? &c.icon : nullptr);
        EXPECT_EQ(r, c.rect) << r.left << "," << r.top << "," << r.right << "," << r.bottom;
    }
}

TEST_F(TrayTest, TipWithACommandPointsAtTheTray)
{
    CTrayTipWnd& tip = m_main->tip;
    ASSERT_TRUE(tip.Create());
    EXPECT_FALSE(tip.IsWindowVisible());
    EXPECT_TRUE(tip.GetExStyle() & WS_EX_TOPMOST);
    EXPECT_TRUE(tip.GetExStyle() & WS_EX_TOOLWINDOW);
    CRect rc;
    tip.GetWindowRect(&rc);
    EXPECT_EQ(rc.Size(), CSize(200, 40));
    EXPECT_EQ(ChildRect(tip, tip.CloseButton()), CRect(180, 4, 196, 20));
    EXPECT_EQ(ChildRect(tip, tip.CommandButton()), CRect(145, 19, 195, 35));
    EXPECT_EQ(tip.CloseButton().m_nRows, 4) << "its picture resource";

    ShowTrayBalloon(u"发现新版本，是否升级？", 2, ID_MAIN_UPDATE); // only type 3 shows
    EXPECT_FALSE(tip.IsWindowVisible());
    ShowTrayBalloon(u"发现新版本，是否升级？", 3, ID_MAIN_UPDATE);
    ASSERT_TRUE(tip.IsWindowVisible());
    EXPECT_EQ(tip.GetTitle(), Text(u"STRINGS", u"IDS_TIP_TITLE"));
    EXPECT_EQ(tip.GetBody(), u"发现新版本，是否升级？");
    // GetHideTimer gives the timer's id while the tip is due to close, and 0 once the timer is
    // stopped.
    EXPECT_EQ(tip.GetHideTimer(), CTrayTipWnd::kHideTimer);

    POINT icon{};
    m_main->tray.GetIconPos(&icon);
    // The expected rectangle is worked out from the same inputs, as the icon position, work area
    // and font vary by machine.
    CRect expected = CTrayTipWnd::TrayRect(WorkArea(), BodyWidth(tip), &icon);
    tip.GetWindowRect(&rc);
    EXPECT_EQ(rc, expected);

    // The tail at the bottom right; the buttons over the body.
    CRgn shape;
    // GetWindowRgn copies into a region that must already exist, so an empty one is created first.
    shape.CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(tip.GetWindowRgn(shape), 0);
    int w = rc.Width(), h = rc.Height();
    EXPECT_TRUE(shape.PtInRegion(w - 11, h - 2)) << "the tail's tip";
    // The strip along the bottom belongs to the tail alone: near the right edge it is inside the
    // shape, at x = 20 it is outside.
    EXPECT_FALSE(shape.PtInRegion(20, h - 2));
    EXPECT_TRUE(shape.PtInRegion(20, 5));
    EXPECT_EQ(ChildRect(tip, tip.CloseButton()).TopLeft(), CPoint(w - 20, 2));
    EXPECT_EQ(ChildRect(tip, tip.CommandButton()).TopLeft(), CPoint(w - 55, h - 38));
    EXPECT_TRUE(tip.CommandButton().IsWindowVisible());
    CString label;
    tip.CommandButton().GetWindowText(label);
    EXPECT_EQ(label, Text(u"STRINGS", u"IDS_BUTTON_UPDATE"));

    uitest::Click(&tip.CommandButton(), CPoint(10, 8));
    // The click takes effect through the message queue, so the test pumps until the tip hides. The
    // command is then checked without further pumping, so it must have arrived by that time.
    ASSERT_TRUE(uitest::PumpUntil([&] { return !tip.IsWindowVisible(); }));
    ASSERT_FALSE(m_main->Of(WM_COMMAND).empty());
    EXPECT_EQ(m_main->Of(WM_COMMAND).back().wParam, ID_MAIN_UPDATE);
    EXPECT_EQ(tip.GetHideTimer(), 0u);

    // The settings command is posted as its own message.
    m_main->Clear();
    tip.ShowTip(u"请检查您的视频设置", ID_MAIN_SETTING);
    tip.CommandButton().GetWindowText(label);
    EXPECT_EQ(label, Text(u"STRINGS", u"IDS_BUTTON_SETTING"));
    uitest::Click(&tip.CommandButton(), CPoint(10, 8));
    ASSERT_TRUE(uitest::PumpUntil([&] { return !m_main->Of(WM_SHOW_SETTINGS).empty(); }));
    EXPECT_EQ(m_main->Of(WM_SHOW_SETTINGS)[0].wParam, 1u);
    EXPECT_EQ(m_main->Of(WM_SHOW_SETTINGS)[0].lParam, 1);
    EXPECT_TRUE(m_main->Of(WM_COMMAND).empty()) << "posted as its own message, no command";
    EXPECT_FALSE(tip.IsWindowVisible());
}

TEST_F(TrayTest, PlainTipAtAPointHasItsTailAtTheTop)
{
    CTrayTipWnd& tip = m_main->tip;
    ASSERT_TRUE(tip.Create());
    ShowTrayText(u"好友上线了", 100, 200);
    ASSERT_TRUE(tip.IsWindowVisible());
    EXPECT_EQ(tip.GetCommand(), 0u);
    EXPECT_FALSE(tip.CommandButton().IsWindowVisible());
    CRect rc;
    tip.GetWindowRect(&rc);
    // The point given is the window's top left corner; the width is again the text plus 50, and
    // the height is 285 - 200 = 85.
    EXPECT_EQ(rc, CRect(100, 200, 100 + BodyWidth(tip) + 50, 285));
    CRgn shape;
    shape.CreateRectRgn(0, 0, 0, 0);
    tip.GetWindowRgn(shape);
    EXPECT_TRUE(shape.PtInRegion(11, 2)) << "the tail's tip";
    EXPECT_FALSE(shape.PtInRegion(rc.Width() - 20, 2));
    // The tail takes the strip at the top, so the close button sits at y = 17 instead of the 2 of
    // a tip whose tail is at the bottom.
    EXPECT_EQ(ChildRect(tip, tip.CloseButton()).TopLeft(), CPoint(rc.Width() - 20, 17));

    // An empty text closes the tip that is showing and stops its timer.
    ShowTrayText(u"", 0, 0);
    EXPECT_FALSE(tip.IsWindowVisible());
    EXPECT_EQ(tip.GetHideTimer(), 0u);
    ShowTrayText(u"好友上线了", 100, 200);
    uitest::Click(&tip.CloseButton(), CPoint(5, 5));
    EXPECT_TRUE(uitest::PumpUntil([&] { return !tip.IsWindowVisible(); }));
}

TEST_F(TrayTest, TheFirstTipMakesItsWindow)
{
    CTrayTipWnd& tip = m_main->tip;
    ASSERT_FALSE(tip.GetSafeHwnd());
    ShowTrayText(u"好友上线了", 100, 200);
    ASSERT_TRUE(tip.GetSafeHwnd());
    EXPECT_TRUE(tip.IsWindowVisible());
    EXPECT_TRUE(tip.GetExStyle() & WS_EX_TOPMOST);
}

TEST_F(TrayTest, SwitchedOffTipsOnlyKeepTheirTexts)
{
    CTrayTipWnd& tip = m_main->tip;
    ASSERT_TRUE(tip.Create());
    // SetUp sets this back to 1 for each test, so it need not be restored here.
    g_GlobalData.PopTipMsg = 0;
    EXPECT_EQ(tip.ShowTip(u"新消息", ID_MAIN_UPDATE), 0);
    EXPECT_EQ(tip.ShowPlainTip(u"新消息二", 10, 10), 0);
    EXPECT_FALSE(tip.IsWindowVisible());
    EXPECT_EQ(tip.GetBody(), u"新消息二");
    EXPECT_EQ(tip.GetTitle(), Text(u"STRINGS", u"IDS_TIP_TITLE"));
}

TEST_F(TrayTest, LongBodyIsCutToTheWidestTip)
{
    CTrayTipWnd& tip = m_main->tip;
    ASSERT_TRUE(tip.Create());
    // Sixty wide characters are more than the widest tip can hold. The body is shortened to end in
    // three dots, and the width measured below is that of the cut text.
    const CString longText(u'通', 60);
    tip.ShowPlainTip(longText, 0, 0);
    EXPECT_EQ(tip.GetBody().Right(3), u"...");
    EXPECT_LE(BodyWidth(tip) + 40, CTrayTipWnd::kMaxWidth);
    CRect rc;
    tip.GetWindowRect(&rc);
    EXPECT_LE(rc.Width(), 360);
    tip.ShowPlainTip(u"短", 0, 0);
    EXPECT_EQ(tip.GetBody(), u"短");
}

TEST_F(TrayTest, TipClosesOnItsTimerUnlessThePointerIsOverIt)
{
    uitest::FakeTimers timers;
    CTrayTipWnd& tip = m_main->tip;
    ASSERT_TRUE(tip.Create());
    tip.ShowPlainTip(u"新消息", 100, 100);
    timers.Advance(CTrayTipWnd::kShowMs - 1);
    EXPECT_TRUE(tip.IsWindowVisible());
    timers.Advance(1);
    EXPECT_FALSE(tip.IsWindowVisible()) << "five seconds after it showed";

    tip.ShowPlainTip(u"新消息", 100, 100);
    timers.Advance(1000);
    uitest::MouseMove(&tip, CPoint(100, 50));
    ASSERT_TRUE(uitest::PumpUntil([&] { return tip.GetHideTimer() == 0; })) << "hovering stops the timer";
    // Far more time passes than the tip had left, and it stays open: hovering cancels the closing
    // rather than delaying it a little.
    timers.Advance(10000);
    EXPECT_TRUE(tip.IsWindowVisible());
    uitest::MouseLeave(&tip);
    ASSERT_TRUE(uitest::PumpUntil([&] { return tip.GetHideTimer() != 0; })) << "leaving starts it again";
    // The delay is counted from the moment the pointer left and is kAfterLeaveMs, whatever
    // remained of kShowMs when the hovering began.
    timers.Advance(CTrayTipWnd::kAfterLeaveMs - 1);
    EXPECT_TRUE(tip.IsWindowVisible());
    timers.Advance(1);
    EXPECT_FALSE(tip.IsWindowVisible()) << "three seconds after the pointer left";
}
