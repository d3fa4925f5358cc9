// A button that turns the platform's mouse tracking into two hooks: the
// pointer arrived, the pointer left.
#pragma once

#include "cbutton.h"
#include "hover_tracking.h"

class CHoverTrackButton : public CButton {
public:
    virtual void OnMouseHover(UINT flags, CPoint point) {}
    virtual void OnMouseLeave() {}
    bool IsHovering() const { return m_hoverTracking.IsHovering(); }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    CHoverTracking m_hoverTracking;
};
