// The block structure of a GIF file: the header and logical screen, then
// graphic blocks (an optional control extension with the image or plain
// text it governs, application and comment extensions skipped on the way)
// up to the trailer. Every read stays inside the data: a block that would
// reach past it ends the walk there. No Qt, no decoding.
#pragma once

#include "wintypes.h"

#include <cstddef>
#include <string>

struct GifGraphicBlock {
    size_t start = 0, end = 0; // bytes from the control extension (or the image) to the block's end
    size_t image = 0;          // the image descriptor; 0 for a plain-text block
    bool control = false;
    int delay = -1;            // hundredths of a second; -1 without a control extension
    int disposal = 0;
    int left = 0, top = 0, width = 0, height = 0;
};

class GifBlocks {
public:
    GifBlocks(const BYTE* data, size_t size);

    // "GIF87a" or "GIF89a".
    bool IsGif() const { return m_isGif; }
    int ScreenWidth() const { return m_width; }
    int ScreenHeight() const { return m_height; }
    int GlobalTableSize() const { return m_tableSize; }
    COLORREF Background() const { return m_background; }

    // Counts the complete graphic blocks from the first one.
    int CountGraphicBlocks();
    // Back to the first graphic block.
    void Rewind() { m_pos = HeadSize(); }
    // The next graphic block; false at the trailer, at anything unknown and
    // at a block that does not lie wholly inside the data.
    bool Next(GifGraphicBlock& block);
    // One graphic block as a GIF of its own: the file's header, screen and
    // colour table, the block, a trailer.
    std::string StandAlone(const GifGraphicBlock& block) const;

private:
    enum class Kind { Application, Comment, Control, PlainText, Image, Trailer, Unknown };
    size_t HeadSize() const { return 13 + static_cast<size_t>(m_tableSize); }
    Kind KindAt(size_t pos) const;
    long Length(size_t pos) const;
    long SubBlocksLength(size_t pos) const;
    bool Skip();
    int Word(size_t pos) const { return m_data[pos] | (m_data[pos + 1] << 8); }

    const BYTE* m_data;
    size_t m_size;
    bool m_isGif = false;
    bool m_headInside = false;
    int m_width = 0, m_height = 0, m_tableSize = 0;
    COLORREF m_background = 0xFFFFFF;
    size_t m_pos = 0;
};
