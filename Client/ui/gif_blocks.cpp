/*
 * Walks the blocks of a GIF held in memory and cuts out single frames without decoding pixels. The
 * constructor checks the signature and finds the first block after the colour table; Next then
 * moves the shared m_pos forward through Skip, which relies on KindAt and Length to measure a
 * block. CountGraphicBlocks uses the same position and rewinds it, so counting in the middle of a
 * walk restarts the walk. The data is not copied and must outlive the object.
 */
#include "gif_blocks.h"

#include <cstring>

GifBlocks::GifBlocks(const BYTE* data, size_t size) : m_data(data), m_size(data ? size : 0)
{
    m_isGif = m_size >= 6 && std::memcmp(data, "GIF", 3) == 0 &&
              (std::memcmp(data + 3, "87a", 3) == 0 || std::memcmp(data + 3, "89a", 3) == 0);
    if (!m_isGif || m_size < 13)
        return;
    BYTE packed = data[10];
    // The low three bits give the table size as a power of two: 7 means 256 colours, 3 * 256 = 768
    // bytes.
    if (packed & 0x80)
        m_tableSize = 3 * (1 << ((packed & 7) + 1));
    m_width = Word(6);
    m_height = Word(8);
    m_headInside = HeadSize() <= m_size;
    size_t entry = 13 + static_cast<size_t>(data[11]) * 3;
    if (m_tableSize && m_headInside && entry + 3 <= HeadSize())
        m_background = RGB(data[entry], data[entry + 1], data[entry + 2]);
    m_pos = HeadSize();
}

GifBlocks::Kind GifBlocks::KindAt(size_t pos) const
{
    if (pos >= m_size)
        return Kind::Unknown;
    switch (m_data[pos]) {
    case 0x21:
        if (pos + 1 >= m_size)
            return Kind::Unknown;
        switch (m_data[pos + 1]) {
        case 0xFF: return Kind::Application;
        case 0xFE: return Kind::Comment;
        case 0xF9: return Kind::Control;
        case 0x01: return Kind::PlainText;
        default: return Kind::Unknown;
        }
    case 0x2C: return Kind::Image;
    case 0x3B: return Kind::Trailer;
    default: return Kind::Unknown;
    }
}

// Adds up length-prefixed sub-blocks up to the zero byte, counting that byte too: 02 aa bb 00
// gives 4.
long GifBlocks::SubBlocksLength(size_t pos) const
{
    size_t at = pos;
    while (at < m_size) {
        size_t n = m_data[at];
        at += n + 1;
        if (n == 0)
            return static_cast<long>(at - pos);
    }
    return -1; // the chain runs past the data
}

long GifBlocks::Length(size_t pos) const
{
    auto chain = [this](size_t at, long head) {
        long n = SubBlocksLength(at);
        return n < 0 ? -1 : n + head;
    };
    switch (KindAt(pos)) {
    case Kind::Application: return chain(pos + 14, 14);
    case Kind::Comment: return chain(pos + 2, 2);
    case Kind::Control: return 8;
    case Kind::PlainText: return chain(pos + 15, 15);
    case Kind::Image: {
        if (pos + 10 > m_size)
            return -1;
        BYTE packed = m_data[pos + 9];
        // A local colour table sits between the 10-byte descriptor and the code-size byte, hence
        // the 11. With packed 0x81 the table is 3 * 4 = 12 bytes and the chain starts at pos + 23.
        long local = (packed & 0x80) ? 3 * (1 << ((packed & 7) + 1)) : 0;
        return chain(pos + local + 11, local + 11);
    }
    case Kind::Trailer: return 1;
    default: return -1;
    }
}

bool GifBlocks::Skip()
{
    if (m_pos >= m_size)
        return false;
    long length = Length(m_pos);
    // A block that ends exactly at the data's end is accepted. On failure m_pos stays on the
    // block, so a repeated call fails again.
    if (length <= 0 || m_pos + static_cast<size_t>(length) > m_size)
        return false;
    m_pos += static_cast<size_t>(length);
    return true;
}

int GifBlocks::CountGraphicBlocks()
{
    Rewind();
    int count = 0;
    GifGraphicBlock block;
    while (Next(block))
        ++count;
    Rewind();
    return count;
}

bool GifBlocks::Next(GifGraphicBlock& block)
{
    block = GifGraphicBlock{};
    if (!m_isGif || !m_headInside)
        return false;
    bool afterControl = false;
    for (;;) {
        size_t at = m_pos;
        Kind kind = KindAt(at);
        switch (kind) {
        case Kind::Application:
        case Kind::Comment:
            if (!Skip())
                return false;
            break;
        case Kind::Control:
            // Skip comes first because it proves that all 8 bytes are present before disposal and
            // delay are read.
            if (!Skip())
                return false;
            // When several control extensions precede one image, start stays at the first, but
            // delay and disposal come from the last.
            if (!afterControl)
                block.start = at;
            afterControl = block.control = true;
            block.disposal = (m_data[at + 3] >> 2) & 7;
            block.delay = Word(at + 4);
            break;
        case Kind::PlainText:
        case Kind::Image:
            if (!Skip())
                return false;
            if (!afterControl)
                block.start = at;
            block.end = m_pos;
            if (kind == Kind::Image) {
                block.image = at;
                block.left = Word(at + 1);
                block.top = Word(at + 3);
                block.width = Word(at + 5);
                block.height = Word(at + 7);
            }
            return true;
        default:
            return false; // the trailer or an unrecognised block
        }
    }
}

// Needs a block from a successful Next, which guarantees that the head and the block lie within
// the data.
std::string GifBlocks::StandAlone(const GifGraphicBlock& block) const
{
    std::string gif(reinterpret_cast<const char*>(m_data), HeadSize());
    gif.append(reinterpret_cast<const char*>(m_data) + block.start, block.end - block.start);
    gif += '\x3B';
    return gif;
}
