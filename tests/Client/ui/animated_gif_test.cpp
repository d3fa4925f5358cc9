// Animated GIFs as frame pictures, other pictures as one, the skin's badge
// getters and the logo picture.
#include "animated_gif.h"
#include "gif_writer.h"
#include "skin_manager.h"
#include "skin_picture.h"
#include "test_skin.h"

#include <gtest/gtest.h>

namespace {

constexpr DWORD kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF;

// Fills the whole frame with one palette index. The delay is in hundredths of a second, the unit a
// GIF stores.
gifwriter::Frame Solid(int left, int top, int w, int h, uint8_t index, int delay)
{
    gifwriter::Frame f;
    f.left = left, f.top = top, f.width = w, f.height = h, f.delay = delay;
    f.pixels.assign(static_cast<size_t>(w) * h, index);
    return f;
}

// The frames differ in size, place, colour, and delay, so a mixed-up frame shows in the checks.
// Palette entry 0 is used by no frame and serves as the background. The flag removes the control
// extension from the first frame only.
std::string ThreeFrames(bool firstHasControl = true)
{
    gifwriter::Image gif;
    gif.width = 8, gif.height = 6;
    gif.palette = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
    gif.loop = true;
    gif.comment = "test";
    gif.frames = {Solid(0, 0, 8, 6, 1, 10), Solid(4, 2, 3, 3, 2, 20), Solid(1, 1, 2, 2, 3, 30)};
    gif.frames[0].control = firstHasControl;
    gif.frames[1].disposal = 2;
    return gifwriter::Write(gif);
}

BOOL Load(CAnimatedGif& gif, const std::string& bytes)
{
    return gif.LoadFromMemory(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size());
}

} // namespace

TEST(AnimatedGif, FramesKeepTheirDelaysRectanglesAndPixels)
{
    CAnimatedGif gif;
    ASSERT_TRUE(Load(gif, ThreeFrames()));
    EXPECT_TRUE(gif.IsLoaded());
    EXPECT_TRUE(gif.m_bIsGif);
    EXPECT_EQ(gif.m_pSinglePicture, nullptr);
    ASSERT_EQ(gif.GetFrameCount(), 3);
    EXPECT_EQ(gif.m_nScreenWidth, 8);
    EXPECT_EQ(gif.m_nScreenHeight, 6);
    EXPECT_EQ(gif.m_crBackground, 0u); // entry 0 of the table
    const int delays[] = {10, 20, 30};
    const DWORD colours[] = {kRed, kGreen, kBlue};
    for (int i = 0; i < 3; ++i) {
        const GifFrame& f = gif.m_frames[i];
        EXPECT_EQ(f.m_nDelay, delays[i]);
        ASSERT_NE(f.m_pPicture, nullptr);
        // The size must be the frame's own, 3 x 3 for the second one, and not the 8 x 6 of the
        // screen.
        SIZE s = f.m_pPicture->PixelSize();
        EXPECT_EQ(s.cx, f.m_nWidth);
        EXPECT_EQ(s.cy, f.m_nHeight);
        // The frame picture holds the frame's own pixels, not the screen's.
        EXPECT_EQ(f.m_pPicture->PixelArgb(0, 0), colours[i]) << i;
        // Reading the opposite corner as well shows that the colour fills the picture to its last
        // row and column.
        EXPECT_EQ(f.m_pPicture->PixelArgb(s.cx - 1, s.cy - 1), colours[i]) << i;
    }
    EXPECT_EQ(gif.m_frames[1].m_nLeft, 4);
    EXPECT_EQ(gif.m_frames[1].m_nTop, 2);
    EXPECT_EQ(gif.m_frames[1].m_nDisposal, 2);

    gif.Clear();
    EXPECT_FALSE(gif.IsLoaded());
    EXPECT_EQ(gif.GetFrameCount(), 0);
    // Clear puts the background back to white, so the black of the loaded file does not carry over
    // to the next picture.
    EXPECT_EQ(gif.m_crBackground, 0xFFFFFFu);
}

TEST(AnimatedGif, AFrameWithoutControlExtension)
{
    CAnimatedGif gif;
    ASSERT_TRUE(Load(gif, ThreeFrames(false)));
    ASSERT_EQ(gif.GetFrameCount(), 3);
    // The delay -1 marks a missing control extension and keeps it apart from a stored delay of 0.
    // The frame itself still counts.
    EXPECT_EQ(gif.m_frames[0].m_nDelay, -1);
    EXPECT_EQ(gif.m_frames[0].m_nDisposal, 0);
}

// A picture without animation goes to m_pSinglePicture and leaves the frame list empty. m_bIsGif
// is a separate matter: a GIF with one image sets it, while the BMP, the JPEG and the altered
// version do not.
TEST(AnimatedGif, PicturesThatAreNoAnimationLoadAsOne)
{
    gifwriter::Image one;
    one.width = one.height = 4;
    one.palette = {0xFF0000, 0x00FF00};
    one.frames = {Solid(0, 0, 4, 4, 1, 5)};
    std::string single = gifwriter::Write(one);
    std::string otherVersion = ThreeFrames();
    // Bytes 3 to 5 are the version behind the letters GIF; the rest of the data stays a valid
    // animation with three frames.
    otherVersion.replace(3, 3, "88a"); // read by the picture reader as it can
    std::string bmp;
    {
        // The bitmap is read back into a string while the folder object lives, so the cases below
        // load from memory alone.
        TempFolder folder;
        WriteBmp(folder.file("p.bmp"), 3, 2, [](int, int) { return RGB(0, 0, 255); });
        bmp = folder.read("p.bmp");
    }
    std::string jpeg;
    ASSERT_TRUE(ReadFileBytes(OSTREL_TEST_JPEG, jpeg));
    struct Case {
        const char* name;
        std::string data;
        bool isGif;
    };
    const Case cases[] = {{"one image", single, true}, {"GIF88a", otherVersion, false}, {"BMP", bmp, false}, {"JPEG", jpeg, false}};
    for (const Case& c : cases) {
        CAnimatedGif gif;
        EXPECT_TRUE(Load(gif, c.data)) << c.name;
        EXPECT_EQ(gif.GetFrameCount(), 0) << c.name;
        EXPECT_NE(gif.m_pSinglePicture, nullptr) << c.name;
        EXPECT_EQ(static_cast<bool>(gif.m_bIsGif), c.isGif) << c.name;
        gif.Clear();
    }
}

TEST(AnimatedGif, CutOrBrokenDataKeepsCompleteFramesOrFails)
{
    std::string bytes = ThreeFrames();
    // 5 ends inside the six-byte signature and 13 right after the screen descriptor. Half the data
    // may or may not hold a whole frame, so for that size only the agreement between the result,
    // IsLoaded and the number of pictures is checked.
    for (size_t size : {size_t(0), size_t(5), size_t(13), size_t(40), bytes.size() / 2}) {
        CAnimatedGif gif;
        BOOL ok = Load(gif, bytes.substr(0, size));
        int pictures = gif.GetFrameCount() + (gif.m_pSinglePicture ? 1 : 0);
        EXPECT_EQ(static_cast<bool>(ok), pictures > 0) << size;
        EXPECT_EQ(static_cast<bool>(gif.IsLoaded()), static_cast<bool>(ok)) << size;
        if (size <= 40)
            EXPECT_FALSE(ok) << size; // no frame lies wholly inside
    }
    CAnimatedGif whole;
    EXPECT_TRUE(Load(whole, bytes.substr(0, bytes.size() - 1))); // only the trailer missing
    EXPECT_EQ(whole.GetFrameCount(), 3);
    CAnimatedGif garbage;
    EXPECT_FALSE(Load(garbage, "not a picture at all"));
    EXPECT_FALSE(garbage.LoadFromFile(u"/nowhere/missing.gif"));
    EXPECT_FALSE(garbage.IsLoaded());
}

TEST(SkinBadges, GettersLoadOnFirstUseAndRetryAMissingFile)
{
    TestSkin skin;
    CSkinManager s;
    // The getter hands out its object even while the file is missing. The next call tries again
    // and loads into the same object, so a pointer kept from the first call remains usable.
    CAnimatedGif* red = s.GetRedCapGif();
    ASSERT_NE(red, nullptr);
    EXPECT_FALSE(red->IsLoaded()); // no file yet
    skin.folder().write("Skins/CorvixClient/Main/RedCap.gif", ThreeFrames());
    EXPECT_EQ(s.GetRedCapGif(), red);
    EXPECT_TRUE(red->IsLoaded());
    EXPECT_EQ(red->GetFrameCount(), 3);

    skin.folder().write("Skins/CorvixClient/Main/zb11.gif", ThreeFrames());
    skin.folder().write("Skins/CorvixClient/Main/0.gif", ThreeFrames());
    // Host levels outside 11 to 31 give null. Inside the range a missing file gives an object that
    // is not loaded, so callers have to check both.
    EXPECT_EQ(s.GetHostLevelGif(10), nullptr);
    EXPECT_EQ(s.GetHostLevelGif(32), nullptr);
    EXPECT_TRUE(s.GetHostLevelGif(11)->IsLoaded());
    EXPECT_FALSE(s.GetHostLevelGif(31)->IsLoaded());
    // Wealth levels start at 0, so 0 must not be taken for "no level"; -1 and 27 lie outside and
    // give null.
    EXPECT_EQ(s.GetWealthLevelGif(-1), nullptr);
    EXPECT_EQ(s.GetWealthLevelGif(27), nullptr);
    EXPECT_TRUE(s.GetWealthLevelGif(0)->IsLoaded());
    EXPECT_EQ(s.GetWealthLevelGif(0), s.GetWealthLevelGif(0));
}

TEST(SkinBadges, LogoPictureFromTheBrandingFile)
{
    TestSkin skin;
    // Width and height differ so that swapping them would show.
    WriteBmp(skin.folder().file("logo.bmp"), 6, 4, [](int, int) { return RGB(0, 128, 0); });
    skin.folder().write("diy.ini", "[FRAME]\nFrameLogo=logo.bmp\n");
    CSkinManager s;
    s.LoadFrameIcons();
    ASSERT_TRUE(s.m_logoPicture.IsLoaded());
    int w = 0, h = 0;
    s.m_logoPicture.GetSize(w, h);
    EXPECT_EQ(w, 6);
    EXPECT_EQ(h, 4);

    // Rendered scaled and upright into a DC.
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap b;
    b.CreateBitmap(12, 8, 1, 32, nullptr);
    CBitmap* old = dc.SelectObject(&b);
    // The white ground makes any pixel the picture does not reach stand out. The target is twice
    // the picture's size, so (11, 7) is green only if the scaling fills it to the corner.
    dc.FillSolidRect(0, 0, 12, 8, RGB(255, 255, 255));
    EXPECT_TRUE(s.m_logoPicture.Render(&dc, 0, 0, 12, 8));
    EXPECT_EQ(dc.GetPixel(1, 1), RGB(0, 128, 0));
    EXPECT_EQ(dc.GetPixel(11, 7), RGB(0, 128, 0));
    // The bitmap is destroyed before the DC, and GDI does not delete a bitmap that is still
    // selected.
    dc.SelectObject(old);

    skin.folder().write("diy.ini", "[FRAME]\nFrameLogo=missing.png\n");
    s.LoadFrameIcons();
    // Loading again with a missing file must drop the earlier logo and not keep showing it.
    EXPECT_FALSE(s.m_logoPicture.IsLoaded());
}
