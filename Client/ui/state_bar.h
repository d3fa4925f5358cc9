// A text label that acts as a link: while the pointer is over its text the
// text takes the skin's link font, and a click on the text tells the parent
// which label it was. Give it SS_NOTIFY so that clicks reach it.
#pragma once

#include "zw_static.h"

// Posted to the parent: wParam the label's window, lParam 0.
constexpr UINT WM_LINK_CLICKED = WM_USER + 1281;

class CStateBar : public CZWStatic {
    DECLARE_DYNAMIC(CStateBar)
public:
    CStateBar();

protected:
    // Only a click while the pointer is over the text (not a keyboard
    // activation) counts.
    void OnLinkClicked() override;
    DECLARE_MESSAGE_MAP()
};
