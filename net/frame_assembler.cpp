#include "frame_assembler.h"

#include "byte_order.h"

CFrameAssembler::CFrameAssembler(int extraLength)
    : m_buffer(new BYTE[kCapacity]()), m_extraLength(extraLength)
{
}

void CFrameAssembler::Restart()
{
    m_held = 0;
    m_wanted = kPacketHeaderSize;
}

CFrameAssembler::Step CFrameAssembler::Received(int bytes)
{
    if (bytes <= 0 || bytes > m_wanted)
        bytes = bytes <= 0 ? 0 : m_wanted;
    m_held += bytes;
    if (m_held < kPacketHeaderSize) {
        // A short first read: complete the header before trusting word 0.
        m_wanted = kPacketHeaderSize - m_held;
        return Step::NeedMore;
    }
    long long frameLength = static_cast<long long>(m_extraLength) + GetLE32(m_buffer.get());
    if (frameLength > kCapacity)
        return Step::Oversize;
    if (m_held < frameLength) {
        m_wanted = static_cast<int>(frameLength - m_held);
        return Step::NeedMore;
    }
    // A frame announcing no more than is held (even less than a header) is
    // handed over with the bytes held.
    m_wanted = 0;
    return Step::Frame;
}

LONG CFrameAssembler::FrameId() const { return m_held >= 8 ? GetLE32(m_buffer.get() + 4) : 0; }
