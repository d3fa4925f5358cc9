/*
 * Draws a level as the left part of a ready-made gradient with plain background to its right.
 * SetLevel limits the value and asks for a repaint; OnPaint turns it into a width and copies from
 * two bitmaps, which are rebuilt when the control's size changes. The colours stay fixed to their
 * place in the bar, so a higher level uncovers more of the gradient and does not stretch it.
 */
#include "level_bar.h"

#include "vellum_mem_dc.h"

#include <algorithm>

BEGIN_MESSAGE_MAP(CLevelBar, CStatic)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
END_MESSAGE_MAP()

void CLevelBar::SetRange(int a, int b)
{
    m_minimum = std::min(a, b);
    m_maximum = std::max(a, b);
}

void CLevelBar::SetLevel(int level)
{
    if (level < m_minimum)
        m_level = 0;
    else if (level > m_maximum)
        m_level = m_maximum;
    else
        m_level = level;
    if (m_hWnd)
        Invalidate(TRUE);
}

int CLevelBar::FilledWidth(int width) const
{
    // Avoids dividing by zero.
    if (m_maximum == m_minimum)
        return 0;
    // With range 0 to 128, level 64 fills 100 of 200 pixels. The clamp matters for a range such as
    // 1 to 100, where level 100 gives 100/99 of the width.
    int filled = static_cast<int>(static_cast<double>(m_level) / (m_maximum - m_minimum) * width);
    return std::clamp(filled, 0, width);
}

void CLevelBar::BuildBitmaps()
{
    CRect r;
    GetClientRect(&r);
    const int W = r.Width(), H = r.Height();
    m_gradient.Release();
    m_background.Release();
    m_pictureSize = CSize(W, H);
    if (W <= 0 || H <= 0)
        return;
    m_gradient.Create(nullptr, W, H, FALSE);
    m_background.Create(nullptr, W, H, FALSE);

    // The first two thirds take 205 stripes from RGB(50, 170, 0) to RGB(254, 254, 0). At width 615
    // each is 2 pixels wide and the part ends at 410.
    const double s1 = W * 2.0 / 3.0 / 205.0;
    // The last stripe of each part reaches the next part (the right edge),
    // so no column is left out where the stripe widths round down.
    const int start = static_cast<int>(205 * s1);
    for (int n = 0; n < 205; ++n) {
        int x0 = static_cast<int>(n * s1), x1 = n == 204 ? start : static_cast<int>((n + 1) * s1);
        m_gradient.FillSolidRect(x0, 0, x1 - x0, H, RGB(n + 50, n * 85 / 205 + 170, 0));
    }
    // The last third takes 197 stripes, with green falling from 255 to 59.
    const double s2 = W * 1.0 / 3.0 / 197.0;
    for (int m = 0; m < 197; ++m) {
        int x0 = static_cast<int>(start + m * s2), x1 = m == 196 ? W : static_cast<int>(start + (m + 1) * s2);
        m_gradient.FillSolidRect(x0, 0, x1 - x0, H, RGB(255, 255 - m, 0));
    }
    m_background.FillSolidRect(0, 0, W, H, RGB(220, 233, 246));
}

void CLevelBar::OnPaint()
{
    CPaintDC dc(this);
    GetClientRect(&m_rect);
    // Covers a first paint before any bitmaps exist, as well as a changed size.
    if (!m_gradient.m_hDC || m_pictureSize != m_rect.Size())
        BuildBitmaps();
    const int W = m_rect.Width(), H = m_rect.Height();
    const int filled = FilledWidth(W);
    CMemDC off(&dc, m_rect);
    off.BitBlt(m_rect.left, m_rect.top, filled, H, &m_gradient, 0, 0, SRCCOPY);
    off.BitBlt(m_rect.left + filled, m_rect.top, W - filled, H, &m_background, filled, 0, SRCCOPY);
}

// OnPaint covers the whole client area, so erasing first would only add flicker.
BOOL CLevelBar::OnEraseBkgnd(CDC*) { return TRUE; }

void CLevelBar::OnSize(UINT type, int cx, int cy)
{
    BuildBitmaps();
    CStatic::OnSize(type, cx, cy);
}
