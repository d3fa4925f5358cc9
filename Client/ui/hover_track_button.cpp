/*
 * Lets the base button handle each message first, then feeds mouse move, hover and leave to
 * m_hoverTracking, whose answer triggers OnMouseHover or OnMouseLeave; the base result is returned
 * unchanged.
 */
#include "hover_track_button.h"

LRESULT CHoverTrackButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = CButton::WindowProc(message, wParam, lParam);
    if (message != WM_MOUSEMOVE && message != WM_MOUSEHOVER && message != WM_MOUSELEAVE)
        return result;
    switch (m_hoverTracking.OnMessage(this, message)) {
    case CHoverTracking::Arrived: OnMouseHover(static_cast<UINT>(wParam), CPoint(lParam)); break;
    case CHoverTracking::Left: OnMouseLeave(); break;
    case CHoverTracking::None: break;
    }
    return result;
}
