/*
 * Loads a strip of equal frames, shapes the window after the first one and draws the frame that
 * fits the button's state. LoadStripBitmap sets the frame sizes that the region and the drawing
 * both rely on. Pointer arrival and departure only ask for a repaint; DrawItem then reads the
 * hover state itself.
 */
#include "hover_button.h"

#include "dc_scopes.h"

IMPLEMENT_DYNAMIC(CHoverButton, CButton)

BEGIN_MESSAGE_MAP(CHoverButton, CButton)
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

BOOL CHoverButton::LoadStripBitmap(const CString& path, int frames)
{
    // The old strip goes first, so after a failed load the button has no picture and draws
    // nothing.
    m_strip.DeleteObject();
    m_frameWidth = m_frameHeight = m_frames = 0;
    HBITMAP strip = static_cast<HBITMAP>(LoadImageW(nullptr, path, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    if (!strip || frames <= 0) {
        // Not yet attached to m_strip, so the handle must be freed here.
        if (strip)
            DeleteObject(strip);
        return FALSE;
    }
    m_strip.Attach(strip);
    BITMAP bm{};
    m_strip.GetBitmap(&bm);
    m_frames = frames;
    m_frameWidth = bm.bmWidth / frames;
    m_frameHeight = bm.bmHeight;
    // Resizing comes before the region, which starts from the window's current size. Without a
    // window yet, neither is done, and SetRegionFromBitmap has to be called later.
    if (m_hWnd) {
        SetWindowPos(nullptr, 0, 0, m_frameWidth, m_frameHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        SetRegionFromBitmap();
    }
    return TRUE;
}

void CHoverButton::SetRegionFromBitmap()
{
    if (!m_strip.m_hObject || !m_hWnd)
        return;
    CPictureDC strip(nullptr, static_cast<HBITMAP>(m_strip.m_hObject));
    if (!strip.IsReady())
        return;
    COLORREF key = strip.GetPixel(0, 0);
    CRect r;
    GetWindowRect(&r);
    HRGN region = CreateRectRgn(0, 0, r.Width(), r.Height());
    // Runs of key pixels come out a row at a time.
    for (int y = 0; y < m_frameHeight; ++y)
        for (int x = 0; x < m_frameWidth;) {
            if (strip.GetPixel(x, y) != key) {
                ++x;
                continue;
            }
            int start = x;
            while (x < m_frameWidth && strip.GetPixel(x, y) == key)
                ++x;
            // The right and bottom edges are exclusive: key pixels 0 to 4 in row 0 cut out the
            // rectangle (0, 0, 5, 1).
            HRGN run = CreateRectRgn(start, y, x, y + 1);
            CombineRgn(region, region, run, RGN_DIFF);
            DeleteObject(run);
        }
    // Once set, the region belongs to the system and must not be deleted or used here.
    SetWindowRgn(region, TRUE);
}

int CHoverButton::ChooseFrame(UINT itemState, bool hover)
{
    // Pressed wins over disabled, and both win over hover.
    if (itemState & ODS_SELECTED)
        return 1;
    if (itemState & ODS_DISABLED)
        return 3;
    return hover ? 2 : 0;
}

void CHoverButton::DrawItem(LPDRAWITEMSTRUCT item)
{
    if (!m_strip.m_hObject)
        return;
    int frame = ChooseFrame(item->itemState, IsHovering());
    // A strip with three frames has no frame 3, so a disabled button then draws nothing.
    if (frame >= m_frames)
        return;
    CDC* dc = CDC::FromHandle(item->hDC);
    CPictureDC strip(dc, static_cast<HBITMAP>(m_strip.m_hObject));
    if (!strip.IsReady())
        return;
    dc->TransparentBlt(0, 0, m_frameWidth, m_frameHeight, &strip, frame * m_frameWidth, 0, m_frameWidth, m_frameHeight,
                       strip.GetPixel(0, 0));
}

void CHoverButton::OnPointerArrived(UINT, CPoint) { Invalidate(FALSE); }

void CHoverButton::OnPointerLeft() { Invalidate(FALSE); }

BOOL CHoverButton::OnEraseBkgnd(CDC*) { return TRUE; }
