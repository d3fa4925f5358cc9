// Buttons drawn from a component skin: radios and check boxes
// (CUIButtonTemplate: the mark from the strip, then the window text) and
// push buttons (CUINoRegularButtonTemplate: the face stretched over the
// button, the text centred). They keep the button's own behaviour (check,
// radio group, click); without a skin they are the plain control.
#pragma once

#include "cbutton.h"
#include "cgdiobject.h"
#include "hover_track_button.h"
#include "vellum_skin.h"

namespace vellum {

class CUIButtonTemplate : public CHoverTrackButton {
    DECLARE_DYNAMIC(CUIButtonTemplate)
public:
    // Takes the record's picture and colours. colour: the background behind
    // the mark and the text (a push button: its text colour while pointed at).
    BOOL ApplySkinConf(const SkinComponentConf& conf, COLORREF colour);
    // show: draw the window text. inset: where the text of a mark starts,
    // from the button's left edge (moved left when the text would not fit,
    // never over the mark); the mark is centred before it.
    void SetHaveText(BOOL show, int inset);
    BOOL IsSkinned() const { return m_picture.m_hObject != nullptr; }

    // The strip row for the button's state: pressed, then disabled, then
    // hover; a checked mark uses the rows after the first four.
    int ChooseRow() const;
    // The left edge of the text for a text this wide.
    int TextLeft(int textWidth) const;

    void OnPointerArrived(UINT flags, CPoint point) override;
    void OnPointerLeft() override;

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    DECLARE_MESSAGE_MAP()

    virtual void DrawSkin(CDC* dc, const CRect& client);
    COLORREF TextColour() const;

    CBitmap m_picture;
    int m_rows = 0, m_width = 0, m_rowHeight = 0;
    SkinComponentConf m_conf;
    COLORREF m_colour = 0xFFFFFF;
    BOOL m_showText = TRUE;
    int m_inset = 0;
};

class CUINoRegularButtonTemplate : public CUIButtonTemplate {
    DECLARE_DYNAMIC(CUINoRegularButtonTemplate)
public:
    void SetBtnTextColor(COLORREF colour);

protected:
    void DrawSkin(CDC* dc, const CRect& client) override;
};

} // namespace vellum

using vellum::CUIButtonTemplate;
using vellum::CUINoRegularButtonTemplate;
