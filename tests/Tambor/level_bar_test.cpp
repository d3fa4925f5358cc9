// The level bar read back as pixels: how far it fills, the gradient's ends,
// clamping, an empty range and a new size.
#include "level_bar.h"
#include "recording_wnd.h"
#include "ui_testing.h"

#include <gtest/gtest.h>

namespace {

constexpr COLORREF kBackground = RGB(220, 233, 246);

class LevelBarTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_bar.Create(u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, kWidth, 16), &m_parent)); }

    // The first column that shows the background; the width when none does.
    int FilledColumns()
    {
        m_bar.UpdateWindow();
        uitest::Pump();
        for (int x = 0; x < kWidth; ++x)
            if (uitest::BackingPixel(&m_bar, x, 8) == kBackground)
                return x;
        return kWidth;
    }

    static constexpr int kWidth = 600;
    uitest::RecordingWnd m_parent{CRect(20, 20, 660, 80)};
    CLevelBar m_bar;
};

TEST_F(LevelBarTest, FillsWithTheLevelAndClampsToTheRange)
{
    m_bar.SetDefaults();
    struct Case {
        int level, stored, filled;
    };
    const Case cases[] = {
        {64, 64, kWidth / 2},
        {128, 128, kWidth},
        {500, 128, kWidth}, // above the maximum: the maximum
        {-3, 0, 0},         // below the minimum: nothing
        {0, 0, 0},
    };
    for (const Case& c : cases) {
        m_bar.SetLevel(c.level);
        EXPECT_EQ(m_bar.GetLevel(), c.stored) << c.level;
        EXPECT_EQ(FilledColumns(), c.filled) << c.level;
    }
}

TEST_F(LevelBarTest, TheGradientRunsFromGreenThroughYellowToRed)
{
    m_bar.SetDefaults();
    m_bar.SetLevel(128);
    ASSERT_EQ(FilledColumns(), kWidth);
    EXPECT_EQ(uitest::BackingPixel(&m_bar, 0, 0), RGB(50, 170, 0));
    EXPECT_EQ(uitest::BackingPixel(&m_bar, kWidth - 1, 15), RGB(255, 59, 0));
    // Yellow where the two parts meet, two thirds along.
    COLORREF joint = uitest::BackingPixel(&m_bar, kWidth * 2 / 3, 8);
    EXPECT_EQ(GetRValue(joint), 255);
    EXPECT_GE(GetGValue(joint), 250);
    EXPECT_EQ(GetBValue(joint), 0);

    // Level 127 of 128 shows nearly all of it, the red end among it.
    m_bar.SetLevel(127);
    int filled = FilledColumns();
    EXPECT_EQ(filled, 127 * kWidth / 128);
    EXPECT_EQ(GetRValue(uitest::BackingPixel(&m_bar, filled - 1, 8)), 255);
}

TEST_F(LevelBarTest, ARangeTheRightWayRoundAndAnEmptyOne)
{
    m_bar.SetRange(128, 0);
    EXPECT_EQ(m_bar.GetMinimum(), 0);
    EXPECT_EQ(m_bar.GetMaximum(), 128);
    // No range to divide by: nothing fills.
    m_bar.SetRange(5, 5);
    m_bar.SetLevel(5);
    EXPECT_EQ(FilledColumns(), 0);
}

TEST_F(LevelBarTest, ANewSizeRebuildsThePictures)
{
    m_bar.SetDefaults();
    m_bar.SetLevel(128);
    FilledColumns();
    EXPECT_EQ(m_bar.PictureSize(), CSize(kWidth, 16));
    m_bar.MoveWindow(0, 0, 150, 20);
    uitest::Pump();
    EXPECT_EQ(m_bar.PictureSize(), CSize(150, 20));
    m_bar.UpdateWindow();
    uitest::Pump();
    EXPECT_EQ(uitest::BackingPixel(&m_bar, 149, 19), RGB(255, 59, 0));
}

} // namespace
