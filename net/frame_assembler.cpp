#include "frame_assembler.h"

#include "byte_order.h"

#include <algorithm>
#include <cstring>

namespace {
// Below this much room behind the bytes held, what is left of them moves to
// the front; small frames then cost no copy at all.
constexpr int kCompactBelow = 65536;
} // namespace

CFrameAssembler::CFrameAssembler(int extraLength)
    : m_buffer(new BYTE[kCapacity]()), m_extraLength(extraLength)
{
}

void CFrameAssembler::Restart()
{
    m_start = 0;
    m_held = 0;
    m_frameLength = 0;
}

int CFrameAssembler::Wanted() const
{
    int have = m_held - m_start;
    if (have < kPacketHeaderSize)
        return kPacketHeaderSize - have;
    long long frameLength = static_cast<long long>(m_extraLength) + GetLE32(m_buffer.get() + m_start);
    return frameLength > have ? static_cast<int>(std::min<long long>(frameLength - have, Room())) : 0;
}

CFrameAssembler::Step CFrameAssembler::Received(int bytes)
{
    m_held += std::clamp(bytes, 0, Room());
    return Check();
}

CFrameAssembler::Step CFrameAssembler::Consume()
{
    m_start += m_frameLength;
    m_frameLength = 0;
    if (m_start == m_held) {
        m_start = m_held = 0;
        return Step::NeedMore;
    }
    Step step = Check();
    if (step == Step::NeedMore && m_start > 0) {
        // The frame begun must fit behind its start, and reads need room.
        int have = m_held - m_start;
        long long needed = have < kPacketHeaderSize
                               ? kPacketHeaderSize
                               : static_cast<long long>(m_extraLength) + GetLE32(m_buffer.get() + m_start);
        if (Room() < kCompactBelow || m_start + needed > kCapacity) {
            std::memmove(m_buffer.get(), m_buffer.get() + m_start, static_cast<size_t>(have));
            m_start = 0;
            m_held = have;
        }
    }
    return step;
}

CFrameAssembler::Step CFrameAssembler::Check()
{
    int have = m_held - m_start;
    if (have < kPacketHeaderSize)
        return Step::NeedMore; // complete the header before trusting word 0
    long long frameLength = static_cast<long long>(m_extraLength) + GetLE32(m_buffer.get() + m_start);
    if (frameLength > kCapacity)
        return Step::Oversize;
    if (have < frameLength)
        return Step::NeedMore;
    // A frame announcing less than a header is handed over as its header.
    m_frameLength = static_cast<int>(std::max<long long>(frameLength, kPacketHeaderSize));
    return Step::Frame;
}

LONG CFrameAssembler::FrameId() const { return GetLE32(m_buffer.get() + m_start + 4); }
