// Walking the blocks of GIF files: frames with their control extensions,
// extensions that are no frames, and data cut anywhere.
#include "gif_blocks.h"
#include "gif_writer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Every pixel has the same palette index, which must lie inside the image's palette. The delay is
// in hundredths of a second, the unit GIF stores.
gifwriter::Frame Solid(int left, int top, int w, int h, uint8_t index, int delay)
{
    gifwriter::Frame f;
    f.left = left, f.top = top, f.width = w, f.height = h, f.delay = delay;
    // The cast comes before the multiplication, so the product is computed as size_t and not as
    // int.
    f.pixels.assign(static_cast<size_t>(w) * h, index);
    return f;
}

gifwriter::Image ThreeFrames()
{
    gifwriter::Image gif;
    gif.width = 8, gif.height = 6;
    gif.palette = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
    gif.background = 2;
    gif.loop = true;
    gif.comment = "made for a test";
    // The frames differ in size, position, colour and delay, so a value taken from the wrong frame
    // is noticed.
    gif.frames = {Solid(0, 0, 8, 6, 1, 10), Solid(4, 2, 3, 3, 2, 20), Solid(1, 1, 2, 2, 3, 30)};
    gif.frames[1].disposal = 2;
    gif.frames[2].disposal = 3;
    return gif;
}

// Collects frames until Next returns false. The size is separate from the string so that a caller
// can offer less than all of it. The results hold offsets into the bytes, not copies of them.
std::vector<GifGraphicBlock> Walk(const std::string& bytes, size_t size)
{
    GifBlocks blocks(reinterpret_cast<const BYTE*>(bytes.data()), size);
    std::vector<GifGraphicBlock> out;
    GifGraphicBlock b;
    while (blocks.Next(b))
        out.push_back(b);
    return out;
}

} // namespace

TEST(GifBlocks, FramesCarryTheirControlExtensionAndDescriptor)
{
    std::string bytes = gifwriter::Write(ThreeFrames());
    GifBlocks blocks(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size());
    EXPECT_TRUE(blocks.IsGif());
    EXPECT_EQ(blocks.ScreenWidth(), 8);
    EXPECT_EQ(blocks.ScreenHeight(), 6);
    // Four palette entries of three bytes each.
    EXPECT_EQ(blocks.GlobalTableSize(), 12);
    // Background index 2 selects the third entry, 0x00FF00.
    EXPECT_EQ(blocks.Background(), RGB(0, 0xFF, 0));
    // The loop and comment extensions before the first frame are no frames.
    EXPECT_EQ(blocks.CountGraphicBlocks(), 3);

    auto frames = Walk(bytes, bytes.size());
    ASSERT_EQ(frames.size(), 3u);
    const int delays[] = {10, 20, 30}, disposals[] = {0, 2, 3};
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(frames[i].control);
        EXPECT_EQ(frames[i].delay, delays[i]);
        EXPECT_EQ(frames[i].disposal, disposals[i]);
        EXPECT_EQ(bytes[frames[i].start], '\x21'); // the copy starts at the control extension
        EXPECT_EQ(bytes[frames[i].image], '\x2C');
    }
    EXPECT_EQ(frames[1].left, 4);
    EXPECT_EQ(frames[1].top, 2);
    EXPECT_EQ(frames[1].width, 3);
    EXPECT_EQ(frames[1].height, 3);

    // Builds a GIF of one frame: the first 25 bytes (6 signature, 7 screen descriptor, 12 colour
    // table), the frame from its control extension to its end, and the trailer 0x3B.
    std::string alone = blocks.StandAlone(frames[1]);
    EXPECT_EQ(alone.substr(0, 25), bytes.substr(0, 25)); // header, screen, colour table
    EXPECT_EQ(alone.back(), '\x3B');
    EXPECT_EQ(alone.size(), 25 + (frames[1].end - frames[1].start) + 1);
}

TEST(GifBlocks, AFrameWithoutControlExtensionHasNoDelay)
{
    gifwriter::Image gif = ThreeFrames();
    gif.frames[0].control = false;
    std::string bytes = gifwriter::Write(gif);
    auto frames = Walk(bytes, bytes.size());
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_FALSE(frames[0].control);
    // The value -1 keeps a missing delay apart from a stored delay of 0.
    EXPECT_EQ(frames[0].delay, -1);
    EXPECT_EQ(frames[0].disposal, 0);
    // With no control extension in front, the frame begins at its image descriptor.
    EXPECT_EQ(frames[0].start, frames[0].image);
}

TEST(GifBlocks, CommentsBetweenFramesAreSkipped)
{
    gifwriter::Image gif = ThreeFrames();
    std::string bytes = gifwriter::Write(gif);
    // A comment after the first frame's control extension and one after the frame.
    auto frames = Walk(bytes, bytes.size());
    // A whole comment extension: introducer, label, a sub-block of 3 bytes and the closing zero.
    // The literal is split because "\x03abc" would be read as one long hex escape.
    std::string comment = std::string("\x21\xFE\x03" "abc", 6) + '\0';
    // A control extension is 8 bytes long, so the first comment lands between it and the image it
    // belongs to.
    std::string edited = bytes.substr(0, frames[0].start + 8) + comment + bytes.substr(frames[0].start + 8, frames[0].end - frames[0].start - 8) +
                         comment + bytes.substr(frames[0].end);
    auto walked = Walk(edited, edited.size());
    ASSERT_EQ(walked.size(), 3u);
    // The delay must survive the comment that now stands between the control extension and its
    // image.
    EXPECT_EQ(walked[0].delay, 10);
    EXPECT_EQ(walked[1].delay, 20);
}

TEST(GifBlocks, CutDataKeepsTheFramesWhollyInside)
{
    std::string bytes = gifwriter::Write(ThreeFrames());
    auto whole = Walk(bytes, bytes.size());
    for (size_t size = 0; size <= bytes.size(); ++size) {
        // A frame counts once its end offset is within the cut. The expected number therefore
        // rises by one exactly where a frame's last byte is included.
        size_t complete = 0;
        for (const GifGraphicBlock& b : whole)
            complete += b.end <= size ? 1 : 0;
        // A copy of exactly the cut length, so reading past it is caught.
        std::string cut = bytes.substr(0, size);
        std::vector<BYTE> exact(cut.begin(), cut.end());
        GifBlocks blocks(exact.data(), exact.size());
        EXPECT_EQ(static_cast<size_t>(blocks.CountGraphicBlocks()), complete) << "cut at " << size;
    }
}

TEST(GifBlocks, OtherSignaturesAndBrokenBlocks)
{
    std::string bytes = gifwriter::Write(ThreeFrames());
    struct Case {
        const char* name;
        std::string data;
        bool gif;
        int blocks;
    };
    std::string other = bytes;
    // Only GIF87a and GIF89a are known signatures.
    other.replace(0, 6, "GIF88a");
    std::string unknown = bytes;
    // The loop extension after the 25-byte head takes 19 bytes. The value 0x55 starts no GIF
    // block, and without a known length the walk cannot step over it.
    unknown[25 + 19] = '\x55'; // the byte where the comment extension starts
    std::string noTable = bytes.substr(0, 13);
    // Byte 10 holds the flags of the screen descriptor, whose top bit announces a global colour
    // table. It has to be cleared when the 12 table bytes are left out, or the walk would skip the
    // first blocks as if they were the table.
    noTable[10] = 0;
    noTable += bytes.substr(25);
    const Case cases[] = {
        {"another version", other, false, 0},
        {"an unknown block ends the walk", unknown, true, 0},
        {"no global colour table", noTable, true, 3},
        {"only a header", bytes.substr(0, 6), true, 0},
    };
    for (const Case& c : cases) {
        std::vector<BYTE> exact(c.data.begin(), c.data.end());
        GifBlocks blocks(exact.data(), exact.size());
        EXPECT_EQ(blocks.IsGif(), c.gif) << c.name;
        EXPECT_EQ(blocks.CountGraphicBlocks(), c.blocks) << c.name;
    }
    // A null pointer counts as no data even when a size comes with it.
    GifBlocks none(nullptr, 10);
    EXPECT_FALSE(none.IsGif());
    EXPECT_EQ(none.CountGraphicBlocks(), 0);
}

TEST(GifBlocks, BackgroundIndexOutsideTheTableKeepsWhite)
{
    gifwriter::Image gif = ThreeFrames();
    gif.background = 200; // the table has 4 entries
    std::string bytes = gifwriter::Write(gif);
    GifBlocks blocks(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size());
    // The index would point past the 12 table bytes, so it is not looked up and the colour stays
    // white.
    EXPECT_EQ(blocks.Background(), 0xFFFFFFu);
}
