/*
 * Loads a picture resource into a memory DC and copies all of it, a part or one frame to a target.
 * The constructor settles the frame size, direction and count that GetFrameRect and DrawFrame use.
 * If loading fails there is no picture and both drawing methods do nothing. The object owns its
 * bitmaps and DCs until Release, which the destructor also calls.
 */
#include "skin_bitmap.h"

#include "program_resources.h"

CSkinBitmap::CSkinBitmap(UINT id, int frameWidth, int frameHeight, int secondCopy)
{
    m_picture = LoadBitmapW(nullptr, MAKEINTRESOURCE(id));
    if (!m_picture)
        return;
    BITMAP bm{};
    GetObjectW(m_picture, sizeof bm, &bm);
    m_size = CSize(bm.bmWidth, bm.bmHeight);
    m_dc.CreateCompatibleDC(nullptr);
    m_oldPicture = m_dc.SelectObject(m_picture);
    // The second copy needs its own DC; if it fails to load, Source falls back to the first.
    if (secondCopy == 1 && (m_second = LoadBitmapW(nullptr, MAKEINTRESOURCE(id)))) {
        m_secondDC.CreateCompatibleDC(nullptr);
        m_oldSecond = m_secondDC.SelectObject(m_second);
    }
    m_frameWidth = frameWidth > 0 ? frameWidth : bm.bmWidth;
    m_frameHeight = frameHeight > 0 ? frameHeight : bm.bmHeight;
    // A square picture counts as left to right. A 400 by 100 picture with frame width 100 has four
    // frames, and a remainder too small for a frame is ignored.
    m_vertical = bm.bmHeight > bm.bmWidth;
    m_frameCount = m_vertical ? bm.bmHeight / m_frameHeight : bm.bmWidth / m_frameWidth;
}

CSkinBitmap::~CSkinBitmap() { Release(); }

void CSkinBitmap::Release()
{
    // The old bitmap is selected back first, because GDI does not delete a bitmap that is still
    // selected into a DC.
    if (m_dc.m_hDC) {
        m_dc.SelectObject(m_oldPicture);
        m_dc.DeleteDC();
    }
    if (m_secondDC.m_hDC) {
        m_secondDC.SelectObject(m_oldSecond);
        m_secondDC.DeleteDC();
    }
    if (m_picture)
        DeleteObject(m_picture);
    if (m_second)
        DeleteObject(m_second);
    // Cleared handles keep a later Release, such as the destructor's, from deleting the bitmaps
    // twice.
    m_picture = m_second = nullptr;
    m_oldPicture = m_oldSecond = nullptr;
    m_frameCount = 0;
}

void CSkinBitmap::Draw(CDC* target, int x, int y, int w, int h, int sx, int sy, BOOL stretch, BOOL centre)
{
    if (!m_picture || !target)
        return;
    if (w == 0)
        w = m_size.cx;
    if (h == 0)
        h = m_size.cy;
    if (centre) {
        // A picture 100 wide in a width of 160 moves right by 30; a larger one stays at x.
        x += m_size.cx < w ? (w - m_size.cx) / 2 : 0;
        y += m_size.cy < h ? (h - m_size.cy) / 2 : 0;
        w = m_size.cx;
        h = m_size.cy;
    }
    if (!stretch) {
        target->BitBlt(x, y, w, h, Source(), sx, sy, SRCCOPY);
        return;
    }
    if (x > 0)
        w = m_size.cx;
    if (y > 0)
        h = m_size.cy;
    target->SetStretchBltMode(COLORONCOLOR);
    // The source is the whole picture, so sx and sy have no effect when stretching.
    target->StretchBlt(x, y, w, h, Source(), 0, 0, m_size.cx, m_size.cy, SRCCOPY);
}

CRect CSkinBitmap::GetFrameRect(int n) const
{
    // Does not check n; DrawFrame does that before calling. Frame 2 of width 50 spans 100 to 150.
    if (m_vertical)
        return CRect(0, n * m_frameHeight, m_frameWidth, (n + 1) * m_frameHeight);
    return CRect(n * m_frameWidth, 0, (n + 1) * m_frameWidth, m_frameHeight);
}

void CSkinBitmap::DrawFrame(CDC* target, int n, const CPoint* position)
{
    if (!m_picture || !target || n < 0 || n >= m_frameCount)
        return;
    CRect f = GetFrameRect(n);
    CPoint at = position ? *position : m_offset;
    target->BitBlt(at.x, at.y, f.Width(), f.Height(), Source(), f.left, f.top, SRCCOPY);
}
