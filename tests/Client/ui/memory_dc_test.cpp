// Stretching from one memory DC into another.
#include "memory_dc.h"

#include <gtest/gtest.h>

TEST(MemoryDC, StretchBltFromAnotherMemoryDC)
{
    CMemoryDC source, target;
    ASSERT_TRUE(source.Create(nullptr, 2, 1, FALSE));
    ASSERT_TRUE(target.Create(nullptr, 8, 4, FALSE));
    source.SetPixel(0, 0, RGB(200, 0, 0));
    source.SetPixel(1, 0, RGB(0, 0, 200));
    target.FillSolidRect(0, 0, 8, 4, RGB(1, 1, 1));
    EXPECT_TRUE(target.StretchBltFrom(0, 0, 8, 4, &source, 0, 0, 2, 1, SRCCOPY));
    EXPECT_EQ(target.GetPixel(1, 3), RGB(200, 0, 0));
    EXPECT_EQ(target.GetPixel(6, 0), RGB(0, 0, 200));
    // No source: the raster operation decides, as with a null DC.
    EXPECT_TRUE(target.StretchBltFrom(0, 0, 8, 4, nullptr, 0, 0, 2, 1, BLACKNESS));
    EXPECT_EQ(target.GetPixel(3, 2), RGB(0, 0, 0));
}
