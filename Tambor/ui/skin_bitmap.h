// A picture resource cut into equal frames, with a DC to copy from. Frames
// lie left to right, or top to bottom when the picture is taller than wide.
#pragma once

#include "cdc.h"

class CSkinBitmap {
public:
    CSkinBitmap() = default;
    // A frame size of 0 is the whole picture's. secondCopy 1 loads the
    // picture twice and draws from the second copy.
    CSkinBitmap(UINT id, int frameWidth, int frameHeight, int secondCopy);
    ~CSkinBitmap();
    CSkinBitmap(const CSkinBitmap&) = delete;
    CSkinBitmap& operator=(const CSkinBitmap&) = delete;

    bool IsLoaded() const { return m_picture != nullptr; }
    int GetFrameCount() const { return m_frameCount; }
    int GetFrameWidth() const { return m_frameWidth; }
    int GetFrameHeight() const { return m_frameHeight; }
    CSize GetSize() const { return m_size; }

    // w, h of 0: the picture's size. centre: the picture centred in w x h
    // from (x, y) (at x, y when larger). stretch: the whole picture over the
    // rectangle, the picture's own width when x > 0 and height when y > 0.
    void Draw(CDC* target, int x, int y, int w = 0, int h = 0, int sx = 0, int sy = 0, BOOL stretch = FALSE,
              BOOL centre = FALSE);
    CRect GetFrameRect(int n) const;
    // Frame n at the position, or at the offset when none is given; nothing
    // for a frame past the last.
    void DrawFrame(CDC* target, int n, const CPoint* position = nullptr);
    void Release();

    CPoint m_offset{0, 0};

private:
    CDC* Source() { return m_second ? &m_secondDC : &m_dc; }

    int m_frameCount = 0, m_frameWidth = 0, m_frameHeight = 0;
    bool m_vertical = false;
    HBITMAP m_picture = nullptr, m_second = nullptr;
    HGDIOBJ m_oldPicture = nullptr, m_oldSecond = nullptr;
    CDC m_dc, m_secondDC;
    CSize m_size{0, 0};
};
