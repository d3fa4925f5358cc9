/*
 * Measures and places a popup's bottom row from the buttons' current window sizes, skipping null,
 * windowless and hidden ones by the same test in both functions.
 */
#include "popup_layout.h"

namespace popup_layout {
namespace {

// Its own visible flag: the row is laid out before the popup shows.
bool Placed(const CWnd* button) { return button && button->m_hWnd && (button->GetStyle() & WS_VISIBLE); }

CSize SizeOf(const CWnd* button)
{
    CRect r;
    button->GetWindowRect(&r);
    return r.Size();
}

} // namespace

void PlaceButtonsBottomRight(const CRect& client, std::initializer_list<CWnd*> rightToLeft)
{
    int right = client.right - kButtonGap;
    for (CWnd* button : rightToLeft) {
        if (!Placed(button))
            continue;
        CSize size = SizeOf(button);
        // In a 300 x 200 client a 70 x 24 button goes to (222, 170), and the next one's right edge
        // is 214.
        button->MoveWindow(right - size.cx, client.bottom - kButtonBottom - size.cy, size.cx, size.cy);
        right -= size.cx + kButtonGap;
    }
}

int ButtonRowWidth(std::initializer_list<CWnd*> buttons)
{
    // Two 70-pixel buttons need 8 + 78 + 78 = 164; with none visible, 8 remains.
    int width = kButtonGap;
    for (CWnd* button : buttons)
        if (Placed(button))
            width += SizeOf(button).cx + kButtonGap;
    return width;
}

} // namespace popup_layout
