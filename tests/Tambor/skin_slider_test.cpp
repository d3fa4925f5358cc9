// The skinned slider over the program's own pictures (a 119 x 9 channel and
// three 17 x 9 thumb frames): where the thumb sits, the wheel, dragging the
// thumb, and its frames.
#include "program_resources.h"
#include "recording_wnd.h"
#include "skin_slider.h"
#include "tambor_resources.h"
#include "tambor_test_skin.h"
#include "ui_testing.h"

#include <gtest/gtest.h>

namespace {

constexpr UINT kSliderId = 1005;

class SkinSliderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Made 119 by 14, taller than the 9-pixel pictures, so that taking their size is a visible
        // change. No pictures are set here, because one test needs a slider without a thumb.
        ASSERT_TRUE(m_slider.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 129, 24), &m_parent, kSliderId));
    }

    void Skin(UINT thumbId = IDB_SLIDER_THUMB)
    {
        m_slider.SetThumbBitmap(thumbId, 17, 9);
        m_slider.SetChannelBitmaps(IDB_SLIDER_AFTER, IDB_SLIDER_BEFORE);
    }

    // The thumb window's place in the slider, once a paint has put it there.
    CRect ThumbPlace()
    {
        CRect r;
        m_slider.Thumb().GetWindowRect(&r);
        m_slider.ScreenToClient(&r);
        return r;
    }

    // The thumb moves during painting, so its place is polled with a two-second limit instead of
    // being read right after SetPos.
    bool ThumbAt(int x)
    {
        return uitest::PumpUntil([&] { return ThumbPlace().left == x; }, 2000);
    }

    // Members are destroyed in reverse order: the slider first, then the parent window that holds
    // it, then the folder.
    ProgramFolder m_folder;
    uitest::RecordingWnd m_parent{CRect(20, 20, 220, 120)};
    CSkinSlider m_slider;
};

TEST_F(SkinSliderTest, TheSliderTakesThePicturesSizeAndTheThumbOneFrame)
{
    Skin();
    CRect slider, thumb;
    m_slider.GetWindowRect(&slider);
    m_slider.Thumb().GetWindowRect(&thumb);
    EXPECT_EQ(slider.Size(), CSize(119, 9));
    EXPECT_EQ(thumb.Size(), CSize(17, 9));
    EXPECT_EQ(m_slider.Thumb().GetBitmap()->GetFrameCount(), 3);
}

TEST_F(SkinSliderTest, TheThumbSitsWhereThePositionScales)
{
    Skin();
    struct Case {
        int minimum, maximum, pos, x;
    };
    // The thumb's left edge runs from 4 to 102, a travel of 98, so position 50 of 100 gives 4 + 49
    // = 53. At 102 the 17-pixel thumb ends at 119, the slider's right edge.
    const Case cases[] = {
        {0, 100, 0, 4},
        {0, 100, 50, 53},
        {0, 100, 100, 102},
        // Bounds that scale to one step: no division by zero, the thumb at the start.
        {3, 3, 3, 4},
    };
    for (const Case& c : cases) {
        m_slider.SetRange(c.minimum, c.maximum, TRUE);
        m_slider.SetPos(c.pos);
        m_slider.Invalidate();
        EXPECT_TRUE(ThumbAt(c.x)) << c.minimum << ".." << c.maximum << " at " << c.pos << ": " << ThumbPlace().left;
        EXPECT_EQ(m_slider.GetThumbRect().left, c.x);
    }
}

TEST_F(SkinSliderTest, TheWheelLeavesThePositionAlone)
{
    Skin();
    m_slider.SetRange(0, 100);
    m_slider.SetPos(50);
    uitest::Pump();
    // One notch up and three down: the amounts differ, so a slider that obeyed the wheel couldn't
    // end at 50 by cancelling out.
    uitest::Wheel(&m_slider, CPoint(30, 4), 120);
    uitest::Wheel(&m_slider, CPoint(30, 4), -360);
    uitest::Pump();
    EXPECT_EQ(m_slider.GetPos(), 50);
    EXPECT_TRUE(m_parent.Of(WM_HSCROLL).empty());
}

TEST_F(SkinSliderTest, DraggingTheThumbDragsTheTrackBar)
{
    Skin();
    m_slider.SetRange(0, 100);
    m_slider.SetPos(0);
    // Waits for the first paint, since the mouse points below are relative to the thumb window.
    ASSERT_TRUE(ThumbAt(4));
    CSkinSliderThumb& thumb = m_slider.Thumb();
    uitest::MouseDown(&thumb, CPoint(8, 4));
    EXPECT_EQ(thumb.GetFrame(), 2);
    // 50 pixels of the 98-pixel travel are about 51 of 100; the bounds below leave room for
    // rounding and for where the thumb was gripped.
    uitest::MouseMove(&thumb, CPoint(8 + 50, 4), true);
    uitest::MouseUp(&thumb, CPoint(8 + 50, 4));
    uitest::Pump();
    // Half the channel's travel moves the position about half its range.
    EXPECT_GT(m_slider.GetPos(), 30);
    EXPECT_LT(m_slider.GetPos(), 70);
    EXPECT_TRUE(ThumbAt(m_slider.GetThumbRect().left));
    EXPECT_GT(ThumbPlace().left, 30);
    std::vector<uitest::Received> scrolls = m_parent.Of(WM_HSCROLL);
    ASSERT_FALSE(scrolls.empty());
    // The parent has to hear the end of the drag as its last scroll message; the code sits in the
    // low word of wParam.
    EXPECT_EQ(LOWORD(scrolls.back().wParam), SB_ENDSCROLL);
}

TEST_F(SkinSliderTest, TheThumbShowsHoverAndPressedFramesWhenItHasThem)
{
    // One 17 x 9 frame: frame 0 in every state.
    m_folder.Bitmap("one_frame.bmp", 17, 9, RGB(1, 2, 3));
    // Registered before the loop, because SetThumbBitmap is given this id in the second row.
    RegisterResourceFile(ResourceKind::Bitmap, kOneFrameThumb, u"one_frame.bmp");
    struct Case {
        UINT picture;
        int hover, pressed, released;
    };
    // After the release the pointer is still over the thumb, so the full strip goes back to hover
    // frame 1, and to 0 only once the mouse leaves.
    const Case cases[] = {{IDB_SLIDER_THUMB, 1, 2, 1}, {kOneFrameThumb, 0, 0, 0}};
    for (const Case& c : cases) {
        CSkinSlider slider;
        // Placed below the fixture's slider, which ends at 24, and given an id of its own, as both
        // share one parent.
        ASSERT_TRUE(slider.Create(WS_CHILD | WS_VISIBLE, CRect(10, 40, 129, 54), &m_parent, kSliderId + 1));
        slider.SetThumbBitmap(c.picture, 17, 9);
        slider.SetChannelBitmaps(IDB_SLIDER_AFTER, IDB_SLIDER_BEFORE);
        CSkinSliderThumb& thumb = slider.Thumb();
        uitest::MouseMove(&thumb, CPoint(5, 4));
        EXPECT_TRUE(uitest::PumpUntil([&] { return thumb.GetFrame() == c.hover; }, 2000)) << c.picture;
        uitest::MouseDown(&thumb, CPoint(5, 4));
        // Pressing and releasing are checked at once, without pumping; hovering and leaving are
        // waited for.
        EXPECT_EQ(thumb.GetFrame(), c.pressed) << c.picture;
        uitest::MouseUp(&thumb, CPoint(5, 4));
        EXPECT_EQ(thumb.GetFrame(), c.released) << c.picture;
        uitest::MouseLeave(&thumb);
        EXPECT_TRUE(uitest::PumpUntil([&] { return thumb.GetFrame() == 0; }, 2000)) << c.picture;
        slider.DestroyWindow();
    }
}

TEST_F(SkinSliderTest, WithoutAThumbPictureNothingIsPainted)
{
    m_slider.SetChannelBitmaps(IDB_SLIDER_AFTER, IDB_SLIDER_BEFORE);
    m_slider.SetRange(0, 100);
    m_slider.SetPos(50);
    m_slider.Invalidate();
    uitest::Pump();
    // The channel pictures' groove is never drawn.
    COLORREF before = ResourcePixel(IDB_SLIDER_BEFORE, 10, 4), after = ResourcePixel(IDB_SLIDER_AFTER, 110, 4);
    EXPECT_NE(uitest::BackingPixel(&m_slider, 10, 4), before);
    EXPECT_NE(uitest::BackingPixel(&m_slider, 110, 4), after);
    // The thumb window doesn't exist until a thumb picture is set.
    EXPECT_EQ(m_slider.Thumb().m_hWnd, nullptr);

    // The same slider with a thumb picture has to show both grooves at the same points, which
    // proves that the points were well chosen. At position 50 the thumb covers 53 to 69 and hides
    // neither.
    Skin();
    m_slider.Invalidate();
    EXPECT_TRUE(uitest::PumpUntil([&] {
        return uitest::BackingPixel(&m_slider, 10, 4) == before && uitest::BackingPixel(&m_slider, 110, 4) == after;
    }));
}

} // namespace
