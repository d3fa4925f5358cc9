// Cuts a TCP byte stream into frames by the length word of the packet
// header. It takes what a read brings: either reads sized by Wanted(), which
// hold exactly one frame at a time, or reads of up to Room() bytes, after
// which every whole frame held is handed over in turn (Consume).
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

    // Where the next read goes; Wanted() bytes complete the header or the
    // frame begun, Room() bytes fit at most.
    BYTE* WritePointer() { return m_buffer.get() + m_held; }
    int Wanted() const;
    int Room() const { return kCapacity - m_held; }

    enum class Step { NeedMore, Frame, Oversize };
    // Accounts for bytes just read into WritePointer() and tells about the
    // first frame held. Frame: Frame() is one whole frame. Oversize: its
    // header announces more than kCapacity bytes.
    Step Received(int bytes);
    // Drops the frame handed over and tells about the next one held.
    Step Consume();

    const BYTE* Frame() const { return m_buffer.get() + m_start; }
    int FrameLength() const { return m_frameLength; }
    LONG FrameId() const;

private:
    Step Check();

    std::unique_ptr<BYTE[]> m_buffer;
    int m_extraLength;
    int m_start = 0; // where the current frame begins
    int m_held = 0;  // end of the bytes held
    int m_frameLength = 0;
};
