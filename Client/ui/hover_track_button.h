// Windows that turn the platform's mouse tracking into two hooks: the
// pointer arrived, the pointer left. The first move over the window asks
// for hover and leave notices (hover after 1 ms). The hooks are named apart
// from CWnd's OnMouseHover/OnMouseLeave, so a subclass that also maps
// ON_WM_MOUSEHOVER() gets its handler once and the hook once.
#pragma once

#include "cbutton.h"

template <class Base>
class CHoverTrack : public Base {
public:
    virtual void OnPointerArrived(UINT flags, CPoint point) {}
    virtual void OnPointerLeft() {}
    bool IsTracking() const { return m_tracking; }
    bool IsHovering() const { return m_hovering; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // After the default handling, as the hooks expect.
        LRESULT result = Base::WindowProc(message, wParam, lParam);
        switch (message) {
        case WM_MOUSEMOVE:
            if (!m_tracking && this->m_hWnd) {
                TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_HOVER | TME_LEAVE, this->m_hWnd, 1};
                m_tracking = TrackMouseEvent(&track) != FALSE;
            }
            break;
        case WM_MOUSEHOVER:
            m_hovering = true;
            OnPointerArrived(static_cast<UINT>(wParam), CPoint(lParam));
            break;
        case WM_MOUSELEAVE:
            m_hovering = m_tracking = false;
            OnPointerLeft();
            break;
        }
        return result;
    }

private:
    bool m_tracking = false;
    bool m_hovering = false;
};

using CHoverTrackButton = CHoverTrack<CButton>;
using CHoverTrackWnd = CHoverTrack<CWnd>;
