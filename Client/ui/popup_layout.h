// The common shape of a popup: a body over the popup's content area and a
// row of buttons at the bottom right of the client area, kept at their own
// sizes. Hidden buttons take no place in the row.
#pragma once

#include "cwnd.h"

#include <initializer_list>

namespace popup_layout {

constexpr int kButtonGap = 8;    // between the buttons and from the right edge
constexpr int kButtonBottom = 6; // from the bottom edge

// Places the visible buttons from the right, the first one rightmost.
void PlaceButtonsBottomRight(const CRect& client, std::initializer_list<CWnd*> rightToLeft);
// The width the row of visible buttons needs, the gaps on both sides included.
int ButtonRowWidth(std::initializer_list<CWnd*> buttons);

} // namespace popup_layout
