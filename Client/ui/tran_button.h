// A flat text button: its background colour, or a pale fill with a frame
// while the pointer is over it.
#pragma once

#include "hover_track_button.h"

class CTranButton : public CHoverTrackButton {
    DECLARE_DYNAMIC(CTranButton)
public:
    static constexpr COLORREF kHoverFill = 0xF6EAD2, kHoverFrame = 0xC56A31;

    int m_bHover = 0;
    COLORREF m_crBk = 0xFFFFFF;
    int m_nReserved = -1;

    void SetBkColor(COLORREF color);
    void DrawItem(LPDRAWITEMSTRUCT item) override;
    void OnPointerArrived(UINT flags, CPoint point) override;
    void OnPointerLeft() override;

protected:
    void PreSubclassWindow() override;
};
