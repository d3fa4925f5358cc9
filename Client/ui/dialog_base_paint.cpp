// The skinned frame's painting: one memory DC per paint, the caption bar,
// borders, caption buttons and texts from the skin pictures.
#include "dialog_base.h"

#include "dc_scopes.h"
#include "memory_dc.h"
#include "skin_draw.h"
#include "skin_manager.h"

namespace {

// Paints the frame from skin pictures into an off-screen bitmap and copies it to the window in one
// step. OnPaint sets up the bitmap and DrawFrame fills it from back to front: background, caption
// bar, borders, the subclass's content, buttons, caption text. Buttons and texts go through
// virtual methods, so a subclass can replace one part and keep the order. SetCaptionButtonState
// uses DrawCaptionBar and DrawButton as well, outside a paint, so both must work without the rest
// of the frame.
BITMAP SizeOf(HBITMAP b)
{
    // A null bitmap leaves the zeros, so a missing end piece takes no width and the middle part
    // runs on to the edge.
    BITMAP bm{};
    GetObjectW(b, sizeof bm, &bm);
    return bm;
}

// Draws a picture at its own size, or tiles it over an area.
void Blit(HDC dest, int x, int y, HBITMAP picture)
{
    CDC* to = CDC::FromHandle(dest);
    CPictureDC from(to, picture);
    if (from.IsReady())
        to->BitBlt(x, y, from.Width(), from.Height(), &from, 0, 0, SRCCOPY);
}

void Tile(HDC dest, int x, int y, int width, int height, HBITMAP picture)
{
    CPictureDC from(CDC::FromHandle(dest), picture);
    if (from.IsReady())
        TileBlit(dest, x, y, width, height, from, 0, 0, from.Width(), from.Height(), SRCCOPY);
}

// Caption text in the caption font and colour, transparent.
void DrawCaptionLine(CDC* dc, CFont& font, const CString& text, CRect r, UINT format)
{
    CDCSaver saved(dc);
    dc->SelectObject(&font);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(g_SkinManager.CaptionTextColor);
    dc->DrawText(text, &r, format);
}

} // namespace

// Tells the system that erasing is done, which avoids a flash of background before OnPaint covers
// the client area.
BOOL CDialogBase::OnEraseBkgnd(CDC*) { return TRUE; }

void CDialogBase::OnPaint()
{
    // Must exist even on the early returns, since it validates the update region; without that
    // WM_PAINT would keep coming.
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    if (IsIconic()) {
        SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.m_hDC));
        // Centres the icon, with the added 1 rounding up: an area 35 wide and an icon of 32 give
        // (35 - 32 + 1) / 2 = 2.
        dc.DrawIcon((rc.Width() - GetSystemMetrics(SM_CXICON) + 1) / 2, (rc.Height() - GetSystemMetrics(SM_CYICON) + 1) / 2,
                    g_SkinManager.m_hFrameIcon);
        return;
    }
    CMemoryDC mem;
    if (!mem.Create(&dc, rc.Width(), rc.Height(), TRUE))
        return;
    DrawFrame(&mem, rc.left, rc.top, rc.right, rc.bottom);
    // Mode 1 adds a vertical line at x 316 from y 125 to 254, as LineTo leaves out its end point.
    // It is drawn after DrawFrame, which would otherwise paint over it.
    if (m_nPaintMode == 1) {
        CPen pen(PS_SOLID, 1, 0xF5DAB5);
        // Declared after the pen and so destroyed before it.
        CDCSelector selected(mem, &pen);
        mem.MoveTo(316, 125);
        mem.LineTo(316, 255);
    }
    dc.BitBlt(0, 0, rc.Width(), rc.Height(), &mem, 0, 0, SRCCOPY);
}

void CDialogBase::DrawFrame(CDC* dc, int left, int top, int right, int bottom)
{
    CSkinManager& s = g_SkinManager;
    HDC h = dc->m_hDC;
    const int width = right - left;
    // The area inside the borders and below the title bar. With borders of 4 and a title bar of
    // 27, a 400 by 300 window fills 392 by 269 from (4, 27).
    dc->FillSolidRect(left + m_nLeftBorder, m_nTitleBarHeight, width - m_nLeftBorder - m_nRightBorder,
                      bottom - m_nBottomBorder - m_nTitleBarHeight, m_crBackground);
    DrawCaptionBar(h, 0, 0, width, m_nTitleBarHeight);

    HBITMAP leftBorder = m_bMainFrame ? s.Bitmap(SkinImage::MainLeft) : s.Bitmap(SkinImage::DlgLeft);
    HBITMAP rightBorder = m_bMainFrame ? s.Bitmap(SkinImage::MainRight) : s.Bitmap(SkinImage::DlgRight);
    int sideHeight = bottom - m_nBottomBorder - m_nTitleBarHeight;
    auto side = [&](HBITMAP picture, int x, int w) {
        if (picture) {
            Tile(h, x, m_nTitleBarHeight, w, sideHeight, picture);
        } else if (m_bMainFrame) {
            // Without a side picture, the main frame fills the strip with the background colour.
            dc->FillSolidRect(x, m_nTitleBarHeight, w, sideHeight, m_crBackground);
        }
    };
    side(leftBorder, 0, m_nLeftBorder);
    side(rightBorder, width - m_nRightBorder, m_nRightBorder);

    HBITMAP bl = m_bMainFrame ? s.Bitmap(SkinImage::MainBottomLeft) : s.Bitmap(SkinImage::DlgBottomLeft);
    HBITMAP bm = m_bMainFrame ? s.Bitmap(SkinImage::MainBottomMid) : s.Bitmap(SkinImage::DlgBottomMid);
    HBITMAP br = m_bMainFrame ? s.Bitmap(SkinImage::MainBottomRight) : s.Bitmap(SkinImage::DlgBottomRight);
    // Each piece is placed by its own height, so pieces of unequal height still share the bottom
    // edge. In a width of 400, caps 12 wide leave 376 for the middle, starting at 12.
    BITMAP l = SizeOf(bl), m = SizeOf(bm), r = SizeOf(br);
    // Caps and middle stand on the bottom edge.
    Tile(h, l.bmWidth, bottom - m.bmHeight, width - l.bmWidth - r.bmWidth, m.bmHeight, bm);
    Blit(h, 0, bottom - l.bmHeight, bl);
    Blit(h, width - r.bmWidth, bottom - r.bmHeight, br);

    OnPaintBackground(dc);
    DrawButton(h, 1, m_nCloseState);
    if (m_bMainFrame || m_bResizable) {
        DrawButton(h, 2, m_nMaxState);
        DrawButton(h, 3, m_nMinState);
        // Also reached by resizable windows, where DrawMenuButton draws nothing because it tests
        // for the main frame.
        DrawButton(h, 4, m_nMenuState);
    }
    DrawCaptionText(dc, m_nLeftBorder, 5);
}

void CDialogBase::DrawButton(HDC dc, int button, int state)
{
    CRect r;
    switch (button) {
    // The comma makes the rectangle call finish before its result is passed on. Both calls are
    // virtual, so an overridden position moves the picture too.
    case 1: GetCloseButtonRect(&r), DrawCloseButton(dc, r.left, r.top, r.right, r.bottom, state); break;
    case 2: GetMaxButtonRect(&r), DrawMaxButton(dc, r.left, r.top, r.right, r.bottom, state); break;
    case 3: GetMinButtonRect(&r), DrawMinButton(dc, r.left, r.top, r.right, r.bottom, state); break;
    case 4: GetMenuButtonRect(&r), DrawMenuButton(dc, r.left, r.top, r.right, r.bottom, state); break;
    }
}

// The last argument, a bottom, is ignored: the pictures' own heights decide how far down the bar
// reaches. The two corners keep their size and the middle is tiled between them.
void CDialogBase::DrawCaptionBar(HDC dc, int x, int y, int right, int)
{
    CSkinManager& s = g_SkinManager;
    HBITMAP l = m_bMainFrame ? s.Bitmap(SkinImage::MainTopLeft) : s.Bitmap(SkinImage::DlgTopLeft);
    HBITMAP m = m_bMainFrame ? s.Bitmap(SkinImage::MainTopMid) : s.Bitmap(SkinImage::DlgTopMid);
    HBITMAP r = m_bMainFrame ? s.Bitmap(SkinImage::MainTopRight) : s.Bitmap(SkinImage::DlgTopRight);
    BITMAP lb = SizeOf(l), mb = SizeOf(m), rb = SizeOf(r);
    Blit(dc, x, y, l);
    Blit(dc, right - rb.bmWidth, y, r);
    Tile(dc, x + lb.bmWidth, y, right - x - lb.bmWidth - rb.bmWidth, mb.bmHeight, m);
}

void CDialogBase::DrawCaptionText(CDC* dc, int x, int y)
{
    if (g_SkinManager.m_hFrameIcon && m_bMainFrame) {
        DrawIconEx(dc->m_hDC, x, y, g_SkinManager.m_hFrameIcon, 16, 16, 0, nullptr, DI_NORMAL);
        // Makes room for the icon, 16 wide, and a gap of 2: with a left border of 12 the text
        // starts at 30. Only the icon follows y; the text keeps its fixed band from 2 to 24.
        x += 18;
    }
    if (!m_strTitle.IsEmpty())
        DrawCaptionLine(dc, m_captionFont, m_strTitle, CRect(x, 2, 700, 24), DT_SINGLELINE | DT_VCENTER);
}

void CDialogBase::DrawTitleText(CDC* dc, int left, int top, int right, int bottom)
{
    if (!m_strTitle2.IsEmpty())
        DrawCaptionLine(dc, m_captionFont, m_strTitle2, CRect(left, top, right - 10, bottom + 2),
                        DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void CDialogBase::DrawCloseButton(HDC dc, int left, int top, int, int, int state)
{
    // The same test as in GetCloseButtonRect, so the picture and the rectangle belong to the same
    // kind of button.
    bool large = m_bMainFrame || m_bResizable;
    DrawStripRow(CDC::FromHandle(dc), left, top, large ? g_SkinManager.Bitmap(SkinImage::CloseButton) : g_SkinManager.Bitmap(SkinImage::PopupCloseButton), 4,
                 state, kSkinKey);
}

void CDialogBase::DrawMaxButton(HDC dc, int left, int top, int, int, int state)
{
    // The picture follows IsZoomed, as do the tip in SetCaptionButtonState and the command in
    // OnLButtonUp, so all three agree.
    DrawStripRow(CDC::FromHandle(dc), left, top, IsZoomed() ? g_SkinManager.Bitmap(SkinImage::RestoreButton) : g_SkinManager.Bitmap(SkinImage::MaxButton), 4,
                 state, kSkinKey);
}

void CDialogBase::DrawMinButton(HDC dc, int left, int top, int, int, int state)
{
    DrawStripRow(CDC::FromHandle(dc), left, top, g_SkinManager.Bitmap(SkinImage::MinButton), 4, state, kSkinKey);
}

void CDialogBase::DrawMenuButton(HDC dc, int left, int top, int, int, int state)
{
    if (m_bMainFrame)
        DrawStripRow(CDC::FromHandle(dc), left, top, g_SkinManager.Bitmap(SkinImage::MenuButton), 4, state, kSkinKey);
}

void CDialogBase::UpdateWindowRegion()
{
    CRect rc;
    GetClientRect(&rc);
    // The right and bottom edges of a region are exclusive, hence the 1 added to each. The system
    // owns the region once it is set, so it must not be deleted or used again here.
    SetWindowRgn(CreateRoundRectRgn(rc.left, rc.top, rc.right + 1, rc.bottom + 1, 6, 6), TRUE);
}
