// The theme colour rules: RGB to HSL and back, and the tint.
#include "skin_color.h"
#include "skin_manager.h"

#include <gtest/gtest.h>

TEST(SkinColor, RgbToHslTable)
{
    struct Case {
        DWORD rgb, hsl;
    };
    const Case cases[] = {
        {0x000000, 0xAA0000}, // grey: hue 170, saturation 0
        {0xFFFFFF, 0xAA00FF},
        {0x808080, 0xAA0080},
        {0xFF0000, 0x00FF80}, // red: hue 0
        {0x00FF00, 0x55FF80}, // green: hue 85
        {0x0000FF, 0xAAFF80}, // blue: hue 170
        {0xFF00FF, 0xD6FF80}, // magenta
        {0xFF0080, 0xEBFF80}, // red as the largest, hue below 0 wraps: 0 - 21 = 235
        {0x1F578A, 0x94A155},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RgbToHsl(c.rgb), c.hsl) << std::hex << c.rgb;
}

TEST(SkinColor, HslToRgbTable)
{
    struct Case {
        DWORD hsl, rgb;
    };
    const Case cases[] = {
        {0xAA0000, 0x000000}, {0xAA00FF, 0xFFFFFF}, {0x00FF80, 0xFE0101}, {0x55FF80, 0x01FE01},
        {0xAAFF80, 0x0101FE}, {0x0000FF, 0xFFFFFF}, {0x2A8080, 0xBFBE40},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HslToRgb(c.hsl), c.rgb) << std::hex << c.hsl;
}

TEST(SkinColor, TintKeepsLightnessAndTakesTheThemeHue)
{
    CSkinManager skin;
    skin.SetHue(0, 255); // pure red theme
    EXPECT_EQ(skin.TintColor(0xFFFFFF), 0xFFFFFFu); // white stays white
    EXPECT_EQ(skin.TintColor(0x000000), 0x000000u); // black stays black
    COLORREF grey = skin.TintColor(RGB(128, 128, 128));
    EXPECT_GT(GetRValue(grey), GetGValue(grey));
    EXPECT_EQ(GetGValue(grey), GetBValue(grey));
    EXPECT_EQ(RgbToHsl(SwapRedBlue(grey)) & 0xFF, RgbToHsl(0x808080) & 0xFF);
    skin.m_bDefaultTheme = TRUE;
    EXPECT_EQ(skin.TintColor(RGB(12, 34, 56)), RGB(12, 34, 56));
    EXPECT_EQ(CSkinManager::HslToColor(0, 255, 128), RGB(254, 1, 1));
}
