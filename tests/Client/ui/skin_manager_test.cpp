// Loading and recolouring skin pictures, theme switches, the lazy getters,
// and the theme change that must not free a picture a window still uses.
#include "memory_dc.h"
#include "skin_color.h"
#include "skin_manager.h"
#include "test_skin.h"
#include "ui_testing.h"

#include <gtest/gtest.h>

namespace {

COLORREF PixelOf(HBITMAP bitmap, int x, int y)
{
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    COLORREF c = dc.GetPixel(x, y);
    SelectObject(dc, old);
    return c;
}

std::vector<int> g_recorded;

} // namespace

TEST(SkinManager, RecolouringKeepsTheKeyAndTheUntintedTheme)
{
    TestSkin skin;
    std::string file = skin.skinDir() + "mixed.bmp";
    WriteBmp(file, 2, 1, [](int x, int) { return x == 0 ? kSkinKey : RGB(128, 128, 128); });
    CString path = CSkinManager::SkinFolder() + u"mixed.bmp";

    CSkinManager themed;
    themed.SetHue(0, 255);
    HBITMAP b = themed.LoadBitmap(path, kSkinKey);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(PixelOf(b, 0, 0), kSkinKey); // the key stays exactly
    EXPECT_EQ(PixelOf(b, 1, 0), themed.TintColor(RGB(128, 128, 128)));
    DeleteObject(b);

    HBITMAP untinted = themed.LoadBitmap(path, kNoTint);
    EXPECT_EQ(PixelOf(untinted, 1, 0), RGB(128, 128, 128));
    DeleteObject(untinted);

    themed.m_bDefaultTheme = TRUE;
    HBITMAP own = themed.LoadBitmap(path, kSkinKey);
    EXPECT_EQ(PixelOf(own, 1, 0), RGB(128, 128, 128));
    DeleteObject(own);
    EXPECT_EQ(themed.LoadBitmap(CSkinManager::SkinFolder() + u"missing.bmp", kSkinKey), nullptr);
}

TEST(SkinManager, ThemeSwitchesRecordTheDefaultFlagOnce)
{
    TestSkin skin;
    CSkinManager s;
    g_recorded.clear();
    s.m_pfnSaveDefaultColor = [](int flag) { g_recorded.push_back(flag); };
    s.SetDefaultTheme();
    s.SetDefaultTheme(); // already on: nothing
    EXPECT_EQ(g_recorded, std::vector<int>{1});
    EXPECT_EQ(s.ThemeColor, 0u);
    EXPECT_EQ(s.DialogColor, 0xFCF9F1u); // untinted bases
    s.SetThemeColor(RGB(200, 60, 60));
    s.SetThemeColor(RGB(60, 200, 60));
    EXPECT_EQ(g_recorded, (std::vector<int>{1, 0}));
    EXPECT_FALSE(s.m_bDefaultTheme);
    EXPECT_EQ(s.ThemeColor, RGB(60, 200, 60));
    EXPECT_EQ(s.ThemeDarkColor, RGB(30, 100, 30));
    EXPECT_EQ(s.DialogColor, s.TintColor(0xFCF9F1));
    DWORD hsl = RgbToHsl(SwapRedBlue(RGB(60, 200, 60)));
    EXPECT_EQ(s.m_byHue, static_cast<BYTE>(hsl >> 16));
    EXPECT_NE(s.Bitmap(SkinImage::DlgTopMid), nullptr);
}

TEST(SkinManager, LazyGettersTakeOnlyTheirLevels)
{
    TestSkin skin;
    WriteBmp(skin.skinDir() + "zb3.bmp", 2, 2, [](int, int) { return RGB(1, 2, 3); });
    CSkinManager s;
    s.SetThemeColor(RGB(200, 60, 60));
    EXPECT_EQ(s.GetHostLevelImage(0), nullptr);
    EXPECT_EQ(s.GetHostLevelImage(11), nullptr);
    EXPECT_EQ(s.GetHostLevelImage(4), nullptr); // missing file: tried again next time
    HBITMAP three = s.GetHostLevelImage(3);
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(s.GetHostLevelImage(3), three); // kept
    EXPECT_EQ(PixelOf(three, 0, 0), RGB(1, 2, 3)); // untinted
    WriteBmp(skin.skinDir() + "zb4.bmp", 2, 2, [](int, int) { return RGB(4, 4, 4); });
    EXPECT_NE(s.GetHostLevelImage(4), nullptr);
}

TEST(SkinManager, PicturesLoadWhenFirstAskedForInTheCurrentTheme)
{
    TestSkin skin;
    const std::string grey = skin.skinDir() + "listctrl_item.bmp";
    WriteBmp(grey, 2, 1, [](int x, int) { return x == 0 ? kSkinKey : RGB(128, 128, 128); });
    CSkinManager s;
    HBITMAP untinted = s.LoadBitmap(CSkinManager::SkinFolder() + u"listctrl_item.bmp", kNoTint);
    PixelOf(untinted, 0, 0); // DCs and their stock bitmap exist from here on
    long live = uitest::LiveBitmaps();
    s.SetThemeColor(RGB(200, 60, 60));
    EXPECT_EQ(uitest::LiveBitmaps(), live); // a theme alone loads nothing

    HBITMAP item = s.Bitmap(SkinImage::ListItem);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(s.Bitmap(SkinImage::ListItem), item); // kept
    EXPECT_EQ(uitest::LiveBitmaps(), live + 1);    // only the one asked for
    EXPECT_EQ(PixelOf(item, 0, 0), kSkinKey);
    EXPECT_EQ(PixelOf(item, 1, 0), s.TintColor(RGB(128, 128, 128))); // as loading it at the theme change gave
    EXPECT_EQ(s.Bitmap(SkinImage::HeadListBox), nullptr);             // no file
    const COLORREF red = PixelOf(item, 1, 0);

    s.SetThemeColor(RGB(60, 60, 200));
    EXPECT_EQ(uitest::LiveBitmaps(), live); // the old colour's picture is dropped
    HBITMAP blue = s.Bitmap(SkinImage::ListItem);
    ASSERT_NE(blue, nullptr);
    EXPECT_EQ(PixelOf(blue, 1, 0), s.TintColor(RGB(128, 128, 128)));
    EXPECT_NE(PixelOf(blue, 1, 0), red);
    s.SetDefaultTheme();
    EXPECT_EQ(PixelOf(s.Bitmap(SkinImage::ListItem), 1, 0), PixelOf(untinted, 1, 0));
    DeleteObject(untinted);
}

TEST(SkinManager, ThemeChangeKeepsAPictureAWindowStillDrawsWith)
{
    TestSkin skin;
    CSkinManager s;
    s.SetDefaultTheme();
    s.ReloadSkinBitmaps();
    HBITMAP skinHandle = s.Bitmap(SkinImage::DlgTopMid);
    ASSERT_NE(skinHandle, nullptr);
    // A button keeps the skin's picture as its own share.
    HBITMAP buttonShare = ShareBitmap(skinHandle);
    PixelOf(buttonShare, 0, 0); // DCs and their stock bitmap exist from here on
    long live = uitest::LiveBitmaps();
    s.SetThemeColor(RGB(200, 60, 60));
    EXPECT_NE(s.Bitmap(SkinImage::DlgTopMid), skinHandle);
    BITMAP bm{};
    EXPECT_EQ(GetObjectW(skinHandle, sizeof bm, &bm), 0); // the skin let go of the old one
    EXPECT_EQ(PixelOf(buttonShare, 0, 0), testskin::kTopMid); // the button still draws it
    EXPECT_EQ(uitest::LiveBitmaps(), live + 1);
    DeleteObject(buttonShare);
    EXPECT_EQ(uitest::LiveBitmaps(), live); // freed with the last handle
}

TEST(SkinManager, FontsAndFrameIcon)
{
    TestSkin skin;
    CSkinManager s;
    ASSERT_EQ(s.CreateFonts(), 1);
    LOGFONTW lf{};
    s.YaHeiBoldFont20.GetLogFont(&lf);
    EXPECT_EQ(lf.lfHeight, -20);
    EXPECT_EQ(lf.lfWeight, 700);
    EXPECT_EQ(CString(lf.lfFaceName), u"微软雅黑");
    s.LinkFont.GetLogFont(&lf);
    EXPECT_EQ(lf.lfUnderline, 1);
    LOGFONTW stock{};
    GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof stock, &stock);
    EXPECT_EQ(lf.lfHeight, stock.lfHeight);
    ASSERT_EQ(s.LoadFrameIcons(), 1);
    EXPECT_NE(s.m_hFrameIcon, nullptr); // no branding icon: the program's own
    EXPECT_EQ(s.m_nFrameIconWidth, 32);
    EXPECT_EQ(s.m_hLogoBitmap, nullptr);
}
