// The hue strip of the skin colour dialog: 255 one-pixel columns of the
// rainbow starting at hue 116; a click posts the hue under the pointer to
// the parent.
#pragma once

#include "cstatic.h"

constexpr UINT WM_HUE_PICKED = WM_USER + 120;

class CColorStatic : public CStatic {
    DECLARE_DYNAMIC(CColorStatic)
public:
    CColorStatic() = default;
    void SetHue(int hue) { m_nHue = hue; }
    int GetHue() const { return m_nHue; }
    // The hue at a client x.
    static int HueAt(int x) { return ((x + 116) % 255 + 255) % 255; }

    int m_nHue = 0;

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnClicked();
    DECLARE_MESSAGE_MAP()
};
