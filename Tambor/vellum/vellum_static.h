// A static that draws its text in its own colours: the text colour, the
// background, and the background while the pointer is over it (links).
// Bold and underlined faces are made from the window's font.
#pragma once

#include "cgdiobject.h"
#include "cstatic.h"
#include "hover_track_button.h"

namespace vellum {

class CColorStatic : public CHoverTrack<CStatic> {
    DECLARE_DYNAMIC(CColorStatic)
public:
    void SetColor(COLORREF text, COLORREF back, COLORREF hoverBack);
    void SetBold(BOOL bold);
    void SetFontUnline(BOOL underline);
    // Sizes the window to its text, keeping its top-left corner.
    void FitToText();

    void OnPointerArrived(UINT flags, CPoint point) override;
    void OnPointerLeft() override;

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    DECLARE_MESSAGE_MAP()

private:
    // The font the text is drawn in (made again after a face change).
    CFont* DrawingFont();

    COLORREF m_text = 0x000000, m_back = 0xFFFFFF, m_hoverBack = 0xFFFFFF;
    BOOL m_bold = FALSE, m_underline = FALSE;
    CFont m_font;
    bool m_fontStale = true;
};

} // namespace vellum

using vellum::CColorStatic;
