// A combo box that paints its face, drop button and colours itself and
// shows the whole text of an item that does not fit in a tip.
#pragma once

#include "ccombobox.h"
#include "ctooltipctrl.h"

class CSkinComboBox : public CComboBox {
public:
    CSkinComboBox();
    void SetBorderColor(COLORREF color) { m_crBorder = color; }
    void SetBackgroundColor(COLORREF color);
    void SetFrameColors(COLORREF enabledFace, COLORREF disabledFace);
    // A text: (re)makes the tip and keeps the text; null drops the tip.
    void SetToolTipText(LPCWSTR text);
    BOOL PreTranslateMessage(MSG* msg) override;
    // Whether a text this wide needs the tip in a text area this wide.
    static bool NeedsFullTextTip(int textWidth, int areaWidth) { return textWidth > areaWidth - 6; }
    // The drop button's 16 x 16 box in a client rectangle.
    static CRect DropButtonBox(const CRect& client);

    COLORREF m_crListBk = 0x008080, m_crFace = 0x808000, m_crFaceDisabled = 0x808080, m_crText = 0x0000FF,
             m_crListText = 0x00FF00;
    CBrush m_faceBrush, m_faceDisabledBrush, m_listBrush;
    int m_bClicked = 0;
    int m_bSkinColors = 0; // the skin's colours were applied
    int m_bDigitsOnly = 0, m_nMaxLength = 0;
    int m_nButtonState = 0; // 0 normal, 1 hover, 2 pressed
    CToolTipCtrl m_tooltip;
    CString m_strTip;
    COLORREF m_crBorder;

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg HBRUSH CtlColor(CDC* dc, UINT ctlColor);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnMouseLeave();
    DECLARE_MESSAGE_MAP()

private:
    void SetButtonState(int state);
};
