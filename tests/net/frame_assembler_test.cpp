/*
 * Drives CFrameAssembler with no socket: frames built in memory go into its buffer in bounded
 * pieces, and what it gives back is compared byte for byte. Feed shows the loop a reader must
 * follow: ask Wanted, write at WritePointer, report the count through Received, and call Restart
 * once a frame has been taken. Both length rules are covered, word 0 counting the whole frame and
 * word 0 counting the body with 44 added, as well as the limit at kCapacity.
 */
#include "byte_order.h"
#include "frame_assembler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

std::string Frame(LONG word0, LONG id, size_t bodySize, char fill = 'b')
{
    std::string f(44 + bodySize, fill);
    PutLE32(reinterpret_cast<BYTE*>(f.data()), word0);
    PutLE32(reinterpret_cast<BYTE*>(f.data()) + 4, id);
    // The fill character went into the header too, so words 2 to 10 are zeroed here. Word 0 stays
    // as the caller gave it and may disagree with the real size, which the bad-length cases need.
    std::fill(f.begin() + 8, f.begin() + 44, '\0');
    return f;
}

struct Outcome {
    std::vector<std::string> frames;
    bool oversize = false;
};

// Feeds a stream through the assembler the way the TCP client reads it: never
// more than it wants, and at most `chunk` bytes per read.
Outcome Feed(CFrameAssembler& a, const std::string& stream, size_t chunk)
{
    Outcome out;
    size_t at = 0;
    while (at < stream.size()) {
        size_t n = std::min({chunk, static_cast<size_t>(a.Wanted()), stream.size() - at});
        std::copy_n(stream.data() + at, n, a.WritePointer());
        at += n;
        switch (a.Received(static_cast<int>(n))) {
        case CFrameAssembler::Step::NeedMore:
            break;
        case CFrameAssembler::Step::Frame:
            // The bytes are copied out before Restart, because the pointer leads into the
            // assembler's own storage, which the next frame will use.
            out.frames.emplace_back(reinterpret_cast<const char*>(a.Frame()), a.FrameLength());
            a.Restart();
            break;
        case CFrameAssembler::Step::Oversize:
            out.oversize = true;
            return out;
        }
    }
    return out;
}

} // namespace

TEST(FrameAssembler, CutsStreamsIntoWholeFrames)
{
    const std::string roomA = Frame(44 + 10, 0x2003, 10), roomB = Frame(44, 0x2002, 0);
    const std::string hallA = Frame(5, 8209, 5), hallEmpty = Frame(0, 8215, 0);
    struct Case {
        const char* name;
        int extra;
        std::string stream;
        size_t chunk;
        std::vector<std::string> frames;
    };
    // For example, hallA has word 0 = 5, so with 44 extra the frame is 49 bytes. The truncated
    // case announces 54 bytes but supplies 50, so Received stays at NeedMore and the list is
    // empty.
    const std::vector<Case> cases = {
        {"one frame in one read", 0, roomA, 4096, {roomA}},
        {"split into single bytes", 0, roomA, 1, {roomA}},
        {"two frames joined in the stream", 0, roomA + roomB, 4096, {roomA, roomB}},
        {"header split before word 0 is whole", 0, roomB, 3, {roomB}},
        {"hall length counts the body only", 44, hallA + hallEmpty, 7, {hallA, hallEmpty}},
        {"a length below the header gives the 44 bytes held", 0, Frame(10, 1, 0) + roomB, 4096,
         {Frame(10, 1, 0), roomB}},
        {"a negative length gives the 44 bytes held", 0, Frame(-5, 1, 0), 4096, {Frame(-5, 1, 0)}},
        {"a truncated frame is not delivered", 0, roomA.substr(0, 50), 4096, {}},
    };
    for (const Case& c : cases) {
        CFrameAssembler a(c.extra);
        Outcome out = Feed(a, c.stream, c.chunk);
        EXPECT_FALSE(out.oversize) << c.name;
        EXPECT_EQ(out.frames, c.frames) << c.name;
    }
}

TEST(FrameAssembler, RejectsFramesAboveTheBufferWithoutOverflow)
{
    struct Case {
        int extra;
        LONG word0;
        bool oversize;
    };
    const std::vector<Case> cases = {
        {0, CFrameAssembler::kCapacity, false},
        {0, CFrameAssembler::kCapacity + 1, true},
        {44, CFrameAssembler::kCapacity - 44, false},
        {44, CFrameAssembler::kCapacity - 43, true},
        {44, 0x7FFFFFFF, true}, // 44 + word 0 must not wrap to a small length
    };
    // Only the 44 header bytes are fed, so the verdict must fall as soon as the length is known,
    // before any body byte is accepted.
    for (const Case& c : cases) {
        CFrameAssembler a(c.extra);
        std::string header = Frame(c.word0, 1, 0);
        std::copy_n(header.data(), 44, a.WritePointer());
        CFrameAssembler::Step step = a.Received(44);
        EXPECT_EQ(step == CFrameAssembler::Step::Oversize, c.oversize) << c.word0;
    }
}

TEST(FrameAssembler, LargestFrameFitsExactly)
{
    CFrameAssembler a(0);
    std::string big = Frame(CFrameAssembler::kCapacity, 7, CFrameAssembler::kCapacity - 44);
    Outcome out = Feed(a, big, 65536);
    ASSERT_EQ(out.frames.size(), 1u);
    EXPECT_EQ(out.frames[0].size(), static_cast<size_t>(CFrameAssembler::kCapacity));
}
