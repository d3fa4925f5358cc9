/*
 * Shifts a floating window by the distance another rectangle has moved: from left 100 to 140, a
 * window at 300 goes to 340.
 */
#include "chat_popups.h"


void MovePopupBy(CWnd& window, const RECT& now, const RECT& before, bool keepHidden)
{
    if (!window.GetSafeHwnd())
        return;
    CRect rc;
    window.GetWindowRect(&rc);
    const int dx = now.left - before.left, dy = now.top - before.top;
    UINT flags = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
    if (keepHidden && !window.IsWindowVisible())
        flags |= SWP_HIDEWINDOW;
    window.SetWindowPos(nullptr, rc.left + dx, rc.top + dy, 0, 0, flags);
}
