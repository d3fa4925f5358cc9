/*
 * Pairs a memory DC with the bitmap selected into it. Create builds the pair, CreateForPaint
 * builds a smaller one for the visible part, and the destructor or Release takes it apart. GDI
 * does not delete a bitmap while it is selected, so the old one goes back first.
 */
#include "memory_dc.h"

#include "skin_manager.h"

CMemoryDC::~CMemoryDC()
{
    if (m_hDC && m_hOldBitmap)
        ::SelectObject(m_hDC, m_hOldBitmap);
    m_bitmap.DeleteObject();
}

int CMemoryDC::Create(CDC* reference, int width, int height, BOOL fill)
{
    if (!CreateCompatibleDC(reference))
        return 0;
    if (!m_bitmap.CreateCompatibleBitmap(reference ? reference : this, width, height)) {
        DeleteDC();
        return 0;
    }
    m_hOldBitmap = ::SelectObject(m_hDC, m_bitmap);
    if (fill)
        FillSolidRect(0, 0, width, height, g_SkinManager.ThemeColor);
    return 1;
}

int CMemoryDC::CreateForPaint(CDC* target, int width, int height, BOOL fill)
{
    CRect shown(0, 0, width, height), box;
    // If the clip box cannot be read, the full area is used.
    if (target && target->GetClipBox(&box) != RGN_ERROR)
        shown.IntersectRect(shown, box);
    if (shown.IsRectEmpty())
        shown = CRect(0, 0, 1, 1); // nothing shows: all drawing falls outside
    if (!Create(target, shown.Width(), shown.Height(), FALSE))
        return 0;
    // For a clip box from (100, 50) to (180, 90) the bitmap is 80 x 40, and client point (100, 50)
    // lands on its pixel (0, 0).
    SetViewportOrg(-shown.left, -shown.top);
    if (fill)
        FillSolidRect(0, 0, width, height, g_SkinManager.ThemeColor);
    return 1;
}

int CMemoryDC::Release()
{
    if (m_hDC) {
        if (m_hOldBitmap)
            ::SelectObject(m_hDC, m_hOldBitmap);
        DeleteDC();
    }
    // Cleared so that the destructor does not select it again.
    m_hOldBitmap = nullptr;
    m_bitmap.DeleteObject();
    return 1;
}

BOOL CMemoryDC::StretchBltFrom(int x, int y, int width, int height, CMemoryDC* source, int srcX, int srcY,
                               int srcWidth, int srcHeight, DWORD rop)
{
    return ::StretchBlt(m_hDC, x, y, width, height, source ? source->m_hDC : nullptr, srcX, srcY, srcWidth, srcHeight,
                        rop);
}
