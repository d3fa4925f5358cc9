/*
 * Paints one hue per pixel column and answers a click with the hue of the column under the
 * pointer, both with the same wrap.
 */
#include "color_static.h"

#include "skin_manager.h"

IMPLEMENT_DYNAMIC(CColorStatic, CStatic)

BEGIN_MESSAGE_MAP(CColorStatic, CStatic)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_CONTROL_REFLECT(STN_CLICKED, OnClicked)
END_MESSAGE_MAP()

void CColorStatic::OnPaint()
{
    CPaintDC dc(this);
    CRect r;
    GetClientRect(&r);
    // Column 139 has i = 255 and so hue 0, as HueAt(139) gives.
    for (int i = 116; i <= 370; ++i)
        dc.FillSolidRect(r.left + (i - 116), r.top, 1, r.Height(), CSkinManager::HslToColor(i % 255, 238, 135));
}

BOOL CColorStatic::OnEraseBkgnd(CDC*) { return TRUE; }

void CColorStatic::OnClicked()
{
    CPoint p;
    GetCursorPos(&p);
    ScreenToClient(&p);
    int hue = HueAt(p.x);
    if (hue == m_nHue)
        return;
    m_nHue = hue;
    if (CWnd* parent = GetParent())
        parent->PostMessage(WM_HUE_PICKED, 0, hue);
}
