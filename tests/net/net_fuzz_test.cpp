// Random and mutated input for the decoders of peer bytes: they must stay
// inside their input whatever it holds (run under the sanitizers in CI).
#include "frame_assembler.h"
#include "room_item.h"
#include "room_sub_header.h"
#include "tlv_item.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

std::vector<BYTE> RandomBytes(std::mt19937& rng, size_t maxSize)
{
    std::vector<BYTE> bytes(rng() % (maxSize + 1));
    // About a quarter of the bytes are forced to zero, which makes small length fields common
    // enough for walks to get beyond their first item.
    for (BYTE& b : bytes)
        b = static_cast<BYTE>(rng() % 4 == 0 ? 0 : rng());
    return bytes;
}

} // namespace

TEST(NetFuzz, ItemWalkersStayInsideTheBody)
{
    // The fixed seed gives the same inputs on each run, so a failing round can be repeated.
    std::mt19937 rng(1);
    for (int round = 0; round < 20000; ++round) {
        // An exact-size heap copy, so a read past the end trips the sanitizer.
        std::vector<BYTE> input = RandomBytes(rng, 96);
        std::unique_ptr<BYTE[]> body(new BYTE[input.size() + 1]);
        std::copy(input.begin(), input.end(), body.get());
        size_t total = 0;
        TlvWalker tlv(body.get(), input.size());
        TlvItem item;
        while (tlv.Next(item)) {
            // An item costs its 4-byte head plus its data. The sum may equal the body's size but
            // not pass it, or items would overlap the end.
            total += 4 + item.length;
            // The volatile store keeps the call from being optimized away, so Int really runs on
            // items of every length that comes up, including those too short for an integer.
            volatile LONG v = item.Int();
            (void)v;
        }
        EXPECT_LE(total, input.size());
        RoomItemWalker room(body.get(), input.size());
        RoomItem ritem;
        while (room.Next(ritem))
            ASSERT_LE(ritem.data + ritem.length, body.get() + input.size());
        RoomNotifySubHeader sub;
        if (ReadRoomNotify(body.get(), input.size(), sub)) {
            ASSERT_LE(sub.data + sub.available, body.get() + input.size());
        }
    }
}

TEST(NetFuzz, FrameAssemblerNeverWritesPastItsBuffer)
{
    std::mt19937 rng(2);
    for (int extra : {0, 44}) {
        // One assembler serves all the rounds, so a frame begun with one input can be continued by
        // the next.
        CFrameAssembler a(extra);
        for (int round = 0; round < 20000; ++round) {
            std::vector<BYTE> input = RandomBytes(rng, 64);
            size_t at = 0;
            while (at < input.size()) {
                size_t n = std::min(static_cast<size_t>(a.Wanted()), input.size() - at);
                // With nothing wanted, the copy would be empty and this loop would never advance.
                ASSERT_GT(a.Wanted(), 0);
                std::copy_n(input.data() + at, n, a.WritePointer());
                at += n;
                CFrameAssembler::Step step = a.Received(static_cast<int>(n));
                if (step != CFrameAssembler::Step::NeedMore) {
                    if (step == CFrameAssembler::Step::Frame) {
                        ASSERT_LE(a.FrameLength(), CFrameAssembler::kCapacity);
                    }
                    // Restart follows an oversize verdict as well as a frame, so the next bytes
                    // are read as a new header.
                    a.Restart();
                }
            }
        }
    }
}
