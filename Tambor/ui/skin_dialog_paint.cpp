// The frame: top edge and corners, the sides, the bottom edge and the
// caption, drawn over white when the window's background is erased.
#include "skin_dialog.h"

#include "dc_scopes.h"

namespace {

constexpr COLORREF kKey = RGB(255, 0, 255);
constexpr int kTopEdgeHeight = 35;

// A picture that is not loaded counts as 0 by 0, so the layout sums in PaintFrame still work:
// without a top-left corner the left side simply starts at row 0.
CSize SizeOf(const CBitmap& picture)
{
    BITMAP bm{};
    if (!picture.m_hObject || !GetObjectW(picture.m_hObject, sizeof bm, &bm))
        return CSize(0, 0);
    return CSize(bm.bmWidth, bm.bmHeight);
}

HBITMAP Handle(const CBitmap& picture) { return static_cast<HBITMAP>(picture.m_hObject); }

} // namespace

void CSkinDialog::DrawTransparent(CDC* target, int x, int y, int w, int h, CDC* source, int sx, int sy, int sw,
                                  int sh, COLORREF key)
{
    if (!target || !source || w <= 0 || h <= 0)
        return;
    target->TransparentBlt(x, y, w, h, source, sx, sy, sw, sh, key);
}

BOOL CSkinDialog::OnEraseBkgnd(CDC* dc)
{
    // The whole frame is painted in the erase step; TRUE tells Windows that no background brush is
    // needed.
    PaintFrame(dc);
    return TRUE;
}

void CSkinDialog::PaintFrame(CDC* dc)
{
    // One of these two pictures is enough to go on; each later part checks its own picture and is
    // left out if that one is missing.
    if (!m_topLeft.m_hObject && !m_left.m_hObject)
        return;
    CDCSaver saved(dc);
    CRect client;
    GetClientRect(&client);
    const int W = client.Width(), H = client.Height();
    dc->FillSolidRect(&client, RGB(255, 255, 255));
    // This mode copies pixels without blending them, so the key colour stays exact and can still
    // be matched.
    dc->SetStretchBltMode(COLORONCOLOR);

    CSize tl = SizeOf(m_topLeft), tr = SizeOf(m_topRight), bl = SizeOf(m_bottomLeft), br = SizeOf(m_bottomRight);
    CSize left = SizeOf(m_left), right = SizeOf(m_right);
    if (CPictureDC p(dc, Handle(m_topLeft)); p.IsReady()) {
        // The corner's last column is stretched to 30 pixels before the right edge. The corners go
        // on afterwards, so their key-coloured pixels let this strip or the white show through.
        dc->StretchBlt(tl.cx, 0, W - 30 - tl.cx, kTopEdgeHeight, &p, tl.cx - 1, 0, 1, kTopEdgeHeight, SRCCOPY);
        DrawTransparent(dc, 0, 0, tl.cx, tl.cy, &p, 0, 0, tl.cx, tl.cy, kKey);
    }
    if (CPictureDC p(dc, Handle(m_topRight)); p.IsReady())
        DrawTransparent(dc, W - tr.cx, 0, tr.cx, tr.cy, &p, 0, 0, tr.cx, tr.cy, kKey);

    // A side: its first 20 rows, one row stretched, its last 10 rows.
    const int stretched = m_fullHeightSides ? H - 40 : H - 95;
    // For H = 400 the last rows start at 380 with full-height sides, otherwise at 325, which
    // leaves 10 or 65 rows below them for the bottom edge.
    const int lastAt = m_fullHeightSides ? H - 20 : H - 75;
    auto side = [&](const CBitmap& picture, CSize size, int x, int top) {
        CPictureDC p(dc, Handle(picture));
        // Fewer than 20 rows would make the source row of the stretch below negative.
        if (!p.IsReady() || size.cy < 20)
            return;
        dc->BitBlt(x, top, size.cx, 20, &p, 0, 0, SRCCOPY);
        // The stretched part runs past lastAt by the value of top: with H = 400, top = 35 and
        // short sides it covers 55 to 360, while lastAt is 325. The last rows and the bottom
        // pictures must therefore be drawn after it.
        dc->StretchBlt(x, top + 20, size.cx, stretched, &p, 0, size.cy - 20, size.cx, 1, SRCCOPY);
        dc->BitBlt(x, lastAt, size.cx, 10, &p, 0, size.cy - 10, SRCCOPY);
    };
    side(m_left, left, 0, tl.cy);
    side(m_right, right, W - right.cx, tr.cy);

    CPictureDC lb(dc, Handle(m_bottomLeft));
    CPictureDC rb(dc, Handle(m_bottomRight));
    if (m_fullHeightSides) {
        if (lb.IsReady()) {
            // Full-height sides leave room for only the lowest 10 rows of the bottom pictures; the
            // other branch uses their whole height.
            dc->StretchBlt(bl.cx, H - 10, W - 15 - bl.cx, 10, &lb, bl.cx - 1, bl.cy - 10, 1, 10, SRCCOPY);
            DrawTransparent(dc, 0, H - 10, bl.cx, 10, &lb, 0, bl.cy - 10, bl.cx, 10, kKey);
        }
        if (rb.IsReady())
            DrawTransparent(dc, W - br.cx, H - 10, br.cx, 10, &rb, 0, br.cy - 10, br.cx, 10, kKey);
    } else {
        if (lb.IsReady()) {
            dc->StretchBlt(bl.cx, H - bl.cy, W - 15 - bl.cx, bl.cy, &lb, bl.cx - 1, 0, 1, bl.cy, SRCCOPY);
            DrawTransparent(dc, 0, H - bl.cy, bl.cx, bl.cy, &lb, 0, 0, bl.cx, bl.cy, kKey);
        }
        if (rb.IsReady())
            DrawTransparent(dc, W - br.cx, H - br.cy, br.cx, br.cy, &rb, 0, 0, br.cx, br.cy, kKey);
    }

    CFont font;
    font.CreateFont(13, 0, 0, 0, FW_HEAVY, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, u"宋体");
    // Declared after the font, so it is destroyed before it.
    CDCSelector selected(dc, &font);
    dc->SetTextColor(m_captionColour);
    dc->SetBkMode(TRANSPARENT);
    // The rectangle is 12 rows high and the font 13, so DT_NOCLIP keeps the glyphs whole and lets
    // a long caption run past column 180.
    CRect caption(40, 8, 180, 20);
    dc->DrawText(m_caption, &caption, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
}
