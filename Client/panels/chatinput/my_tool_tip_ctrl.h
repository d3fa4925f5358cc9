// The tooltip control of the Flash host window: the platform's control with
// the add-tool call that host makes.
#pragma once

#include "ctooltipctrl.h"

class CMyToolTipCtrl : public CToolTipCtrl {
public:
    // As the platform's, except that tool id 0 makes the window itself the
    // tool, owned by its parent; another id is a tool of the window over
    // the rectangle.
    BOOL AddTool(CWnd* window, LPCWSTR text, const RECT* rect = nullptr, UINT_PTR id = 0);
};
