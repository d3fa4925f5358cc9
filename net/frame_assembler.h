// Cuts a TCP byte stream into frames by the length word of the packet
// header. Reads are sized so that exactly one frame is held at a time: first
// the 44 header bytes, then exactly the rest of the frame, so no byte of the
// next frame is ever consumed.
#pragma once

#include "packet_header.h"

#include <memory>

class CFrameAssembler {
public:
    static constexpr int kCapacity = 512000;

    // extraLength is added to header word 0 to give the frame length: 0 when
    // word 0 counts the whole frame, 44 when it counts the body only.
    explicit CFrameAssembler(int extraLength = 0);

    void SetExtraLength(int extraLength) { m_extraLength = extraLength; }
    // Back to a frame boundary: nothing held, 44 bytes wanted.
    void Restart();

    // Where the next read goes, and how many bytes it may take.
    BYTE* WritePointer() { return m_buffer.get() + m_held; }
    int Wanted() const { return m_wanted; }

    enum class Step { NeedMore, Frame, Oversize };
    // Accounts for bytes just read into WritePointer(). Frame: Frame() holds
    // one whole frame, and the caller restarts after handling it. Oversize:
    // the header announces more than kCapacity bytes.
    Step Received(int bytes);

    const BYTE* Frame() const { return m_buffer.get(); }
    int FrameLength() const { return m_held; }
    LONG FrameId() const;

private:
    std::unique_ptr<BYTE[]> m_buffer;
    int m_extraLength;
    int m_held = 0;
    int m_wanted = kPacketHeaderSize;
};
