// A small GIF writer: a global colour table and frames with optional control
// extensions, the loop and comment extensions, and LZW codes written at a
// fixed width (a clear code before the table would grow), which every
// reader decodes. Used for the default badges and by tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace gifwriter {

struct Frame {
    int left = 0, top = 0, width = 0, height = 0;
    bool control = true;  // write a graphic control extension
    int delay = 10;       // hundredths of a second
    int disposal = 0;
    int transparent = -1; // colour index, or -1
    std::vector<uint8_t> pixels; // width x height colour indexes, rows top-down
};

struct Image {
    int width = 0, height = 0;
    std::vector<uint32_t> palette; // 0xRRGGBB; padded to a power of two
    int background = 0;
    bool loop = false;            // the application extension that repeats the frames
    std::string comment;          // a comment extension before the first frame
    std::vector<Frame> frames;
};

namespace detail {

inline void Put16(std::string& out, int v)
{
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

inline void SubBlocks(std::string& out, const std::string& data)
{
    for (size_t at = 0; at < data.size(); at += 255) {
        size_t n = std::min<size_t>(255, data.size() - at);
        out += static_cast<char>(n);
        out.append(data, at, n);
    }
    out += '\0';
}

class BitWriter {
public:
    void Put(int code, int width)
    {
        m_acc |= static_cast<uint32_t>(code) << m_bits;
        m_bits += width;
        while (m_bits >= 8) {
            m_bytes += static_cast<char>(m_acc & 0xFF);
            m_acc >>= 8;
            m_bits -= 8;
        }
    }
    std::string Finish()
    {
        if (m_bits > 0)
            m_bytes += static_cast<char>(m_acc & 0xFF);
        return m_bytes;
    }

private:
    uint32_t m_acc = 0;
    int m_bits = 0;
    std::string m_bytes;
};

inline int TableBits(size_t colours)
{
    int n = 1;
    while ((size_t(1) << n) < colours && n < 8)
        ++n;
    return n;
}

} // namespace detail

inline std::string Write(const Image& image)
{
    using namespace detail;
    std::string out = "GIF89a";
    int bits = TableBits(image.palette.size());
    Put16(out, image.width);
    Put16(out, image.height);
    out += static_cast<char>(0x80 | (bits - 1));
    out += static_cast<char>(image.background);
    out += '\0';
    for (int i = 0; i < (1 << bits); ++i) {
        uint32_t c = i < static_cast<int>(image.palette.size()) ? image.palette[i] : 0;
        out += static_cast<char>((c >> 16) & 0xFF);
        out += static_cast<char>((c >> 8) & 0xFF);
        out += static_cast<char>(c & 0xFF);
    }
    if (image.loop) {
        out += "\x21\xFF\x0B" "NETSCAPE2.0";
        out += "\x03\x01";
        Put16(out, 0);
        out += '\0';
    }
    if (!image.comment.empty()) {
        out += "\x21\xFE";
        SubBlocks(out, image.comment);
    }
    int minCode = bits < 2 ? 2 : bits;
    for (const Frame& f : image.frames) {
        if (f.control) {
            out += "\x21\xF9\x04";
            out += static_cast<char>(((f.disposal & 7) << 2) | (f.transparent >= 0 ? 1 : 0));
            Put16(out, f.delay);
            out += static_cast<char>(f.transparent >= 0 ? f.transparent : 0);
            out += '\0';
        }
        out += '\x2C';
        Put16(out, f.left);
        Put16(out, f.top);
        Put16(out, f.width);
        Put16(out, f.height);
        out += '\0';
        out += static_cast<char>(minCode);
        // Each pixel is one code; a clear code comes back before the
        // decoder's table reaches the next code width.
        int clear = 1 << minCode, width = minCode + 1;
        int run = (1 << minCode) - 3;
        BitWriter w;
        w.Put(clear, width);
        int inRun = 0;
        for (uint8_t p : f.pixels) {
            if (inRun == run) {
                w.Put(clear, width);
                inRun = 0;
            }
            w.Put(p, width);
            ++inRun;
        }
        w.Put(clear + 1, width);
        SubBlocks(out, w.Finish());
    }
    out += '\x3B';
    return out;
}

} // namespace gifwriter
