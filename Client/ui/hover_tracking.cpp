/*
 * Two flags follow the platform's one-shot tracking request: a successful request blocks further
 * ones until the leave notice clears both flags and lets the next move ask again.
 */
#include "hover_tracking.h"

CHoverTracking::Event CHoverTracking::OnMessage(CWnd* window, UINT message)
{
    switch (message) {
    case WM_MOUSEMOVE:
        if (!m_tracking && window->m_hWnd) {
            TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_HOVER | TME_LEAVE, window->m_hWnd, 1};
            // After a refused request the flag stays false, so the next move retries.
            m_tracking = TrackMouseEvent(&track) != FALSE;
        }
        return None;
    case WM_MOUSEHOVER:
        m_hovering = true;
        return Arrived;
    case WM_MOUSELEAVE:
        m_hovering = false;
        m_tracking = false;
        return Left;
    }
    return None;
}
