// The frame under the mouse: border zones with their cursors and sizing
// commands, moving by the caption band, pressing and releasing the caption
// buttons, double clicks, and the minimum track size while sizing.
#include "dialog_base.h"

namespace {

// Turns mouse input into sizing, moving and caption button actions. A move sets the sizing cursor
// and the hover state, a press starts a system sizing or move loop or marks a button as pressed,
// and a release on that same button carries out its command. Border sizing needs a main frame or
// resizable style, m_bBorderSizing and a window that is not maximized. The hot and pressed buttons
// are shared with SetCaptionButtonState, so the order of changes to them matters.
struct Zone {
    LPCWSTR cursor;
    UINT command;
};

// Border zones 1 to 8: their cursor and the sizing command a press sends.
const Zone kZones[9] = {{nullptr, 0},
                        {IDC_SIZEWE, SC_SIZE + WMSZ_LEFT},
                        {IDC_SIZEWE, SC_SIZE + WMSZ_RIGHT},
                        {IDC_SIZENS, SC_SIZE + WMSZ_TOP},
                        {IDC_SIZENS, SC_SIZE + WMSZ_BOTTOM},
                        {IDC_SIZENWSE, SC_SIZE + WMSZ_TOPLEFT},
                        {IDC_SIZENESW, SC_SIZE + WMSZ_BOTTOMLEFT},
                        {IDC_SIZENESW, SC_SIZE + WMSZ_TOPRIGHT},
                        {IDC_SIZENWSE, SC_SIZE + WMSZ_BOTTOMRIGHT}};

} // namespace

int CDialogBase::HitTestBorderZone(CPoint p) const
{
    CRect rc;
    GetClientRect(&rc);
    int w = rc.Width(), h = rc.Height();
    // The order must match kZones, since the index picks the cursor and command there. Edges are 3
    // pixels deep and corners 5 by 5: in a 400 by 300 client, (2, 100) is zone 1, the left edge,
    // and (4, 2) is zone 5, the top left corner.
    const CRect zones[9] = {{},
                            {0, 5, 3, h - 5},
                            {w - 3, 5, w, h - 5},
                            {5, 0, w - 5, 3},
                            {5, h - 3, w - 5, h},
                            {0, 0, 5, 5},
                            {0, h - 5, 5, h},
                            {w - 5, 0, w, 5},
                            {w - 5, h - 5, w, h}};
    for (int z = 1; z <= 8; ++z)
        if (zones[z].PtInRect(p))
            return z;
    return 0;
}

void CDialogBase::OnSizing(UINT side, RECT* r)
{
    // Only the dragged side is corrected, so the opposite side stays still; a corner passes
    // through two of these blocks. With a minimum width of 320 and the right side at 500, a left
    // side dragged to 250 is put back to 180.
    if (side == WMSZ_LEFT || side == WMSZ_TOPLEFT || side == WMSZ_BOTTOMLEFT) {
        if (r->left > r->right - m_nMinTrackWidth)
            r->left = r->right - m_nMinTrackWidth;
    }
    if (side == WMSZ_RIGHT || side == WMSZ_TOPRIGHT || side == WMSZ_BOTTOMRIGHT) {
        if (r->right < r->left + m_nMinTrackWidth)
            r->right = r->left + m_nMinTrackWidth;
    }
    if (side == WMSZ_TOP || side == WMSZ_TOPLEFT || side == WMSZ_TOPRIGHT) {
        if (r->top > r->bottom - m_nMinTrackHeight)
            r->top = r->bottom - m_nMinTrackHeight;
    }
    if (side == WMSZ_BOTTOM || side == WMSZ_BOTTOMLEFT || side == WMSZ_BOTTOMRIGHT) {
        if (r->bottom < r->top + m_nMinTrackHeight)
            r->bottom = r->top + m_nMinTrackHeight;
    }
    CDialog::OnSizing(side, r);
}

void CDialogBase::OnMouseMove(UINT flags, CPoint point)
{
    CDialog::OnMouseMove(flags, point);
    if ((m_bMainFrame || m_bResizable) && m_bBorderSizing && !IsZoomed()) {
        int zone = HitTestBorderZone(point);
        if (zone) {
            m_nSizingZone = zone;
            ::SetCursor(LoadCursorW(nullptr, kZones[zone].cursor));
        } else if (m_nSizingZone) {
            m_nSizingZone = 0;
            ::SetCursor(LoadCursorW(nullptr, IDC_ARROW));
        }
    }
    int h = HitTestCaptionButton(point.x, point.y);
    // The button already shows its state, so further moves over it cause no repaint.
    if (h > 0 && h == m_nHotButton)
        return;
    // With no button held, the old hover ends before the new one starts, as ending it releases the
    // capture that the new one then takes.
    if (h > 0 && m_nPressedButton == 0) {
        if (m_nHotButton)
            SetCaptionButtonState(m_nHotButton, 0);
        SetCaptionButtonState(h, 1);
    } else if (h > 0 && h == m_nPressedButton) {
        // The pointer is back on the held button, which looks pressed again. Over a different
        // button this is skipped: the held one goes back to normal and the other does not light
        // up.
        SetCaptionButtonState(h, 2);
    } else if (m_nHotButton) {
        SetCaptionButtonState(m_nHotButton, 0);
    }
}

void CDialogBase::OnLButtonDown(UINT flags, CPoint point)
{
    int zone = 0;
    if ((m_bMainFrame || m_bResizable) && m_bBorderSizing && !IsZoomed()) {
        zone = HitTestBorderZone(point);
        if (zone) {
            m_bBorderDrag = TRUE;
            ::SetCursor(LoadCursorW(nullptr, kZones[zone].cursor));
            // Sizing runs in a loop of the system's own, and the call returns only when that ends,
            // so OnFrameResized then sees the final size.
            SendMessage(WM_SYSCOMMAND, kZones[zone].command);
            OnFrameResized();
        }
    }
    // A press on a caption button does not start a move, so that pressing,
    // moving off and back and releasing work as on the caption buttons of
    // the system.
    int button = HitTestCaptionButton(point.x, point.y);
    if (!IsZoomed() && !zone && point.y <= m_nCaptionHeight && !button)
        SendMessage(WM_SYSCOMMAND, SC_MOVE | HTCAPTION);
    CDialog::OnLButtonDown(flags, point);
    // A press counts only when a button is already hot, that is, after a hover.
    if (m_nHotButton && button >= 1 && button <= 4) {
        m_nPressedButton = button;
        SetCaptionButtonState(button, 2);
    }
}

void CDialogBase::OnLButtonUp(UINT flags, CPoint point)
{
    if ((m_bMainFrame || m_bResizable) && m_bBorderDrag) {
        m_bBorderDrag = FALSE;
        OnFrameResized();
    }
    CDialog::OnLButtonUp(flags, point);
    int h = HitTestCaptionButton(point.x, point.y);
    int pressed = m_nPressedButton;
    // Cleared before the state changes below, or SetCaptionButtonState would keep the mouse
    // capture.
    m_nPressedButton = 0;
    if (h >= 1 && h <= 4 && h == pressed) {
        SetCaptionButtonState(h, 0);
        switch (h) {
        // Commands are posted, not sent, so this handler finishes before the window closes or
        // changes size.
        case 1: PostMessage(WM_SYSCOMMAND, SC_CLOSE); break;
        case 2: PostMessage(WM_SYSCOMMAND, IsZoomed() ? SC_RESTORE : SC_MAXIMIZE); break;
        case 3: PostMessage(WM_SYSCOMMAND, SC_MINIMIZE); break;
        case 4: {
            CPoint screen = point;
            ClientToScreen(&screen);
            OnCaptionMenu(screen.x, screen.y);
            break;
        }
        }
    } else if (pressed) {
        SetCaptionButtonState(pressed, 0);
    }
}

void CDialogBase::OnLButtonDblClk(UINT flags, CPoint point)
{
    // Popups do not maximize, and a double click on a caption button is left to the button.
    if ((m_bMainFrame || m_bResizable) && point.y <= m_nCaptionHeight && !HitTestCaptionButton(point.x, point.y))
        ShowWindow(IsZoomed() ? SW_SHOWNORMAL : SW_SHOWMAXIMIZED);
    CDialog::OnLButtonDblClk(flags, point);
}
