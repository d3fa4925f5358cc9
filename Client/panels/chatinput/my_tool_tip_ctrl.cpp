/*
 * Fills a TOOLINFOW by hand and sends TTM_ADDTOOLW itself, refusing a window that is null or has
 * no handle.
 */
#include "my_tool_tip_ctrl.h"

BOOL CMyToolTipCtrl::AddTool(CWnd* window, LPCWSTR text, const RECT* rect, UINT_PTR id)
{
    if (!window || !window->GetSafeHwnd())
        return FALSE;
    TOOLINFOW tool{};
    tool.cbSize = 40; // the old size: no lParam, no reserved pointer
    tool.lpszText = const_cast<LPWSTR>(text);
    if (rect)
        tool.rect = *rect;
    if (id == 0) {
        CWnd* parent = window->GetParent();
        tool.hwnd = parent ? parent->m_hWnd : window->m_hWnd;
        // With TTF_IDISHWND the control reads uId as a window handle, so the whole window is the
        // tool and the rectangle plays no part.
        tool.uId = reinterpret_cast<UINT_PTR>(window->m_hWnd);
        tool.uFlags = TTF_IDISHWND;
    } else {
        tool.hwnd = window->m_hWnd;
        tool.uId = id;
    }
    return static_cast<BOOL>(SendMessage(TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool)));
}
