/*
 * Gives the hall's panes their shared window class, creation and double-buffered painting. Create
 * registers the class on first use and makes a child window that starts hidden. OnPaint draws into
 * a memory bitmap through PaintBase, which lays down body, frame and caption and then calls
 * DrawExtra, so a derived pane can draw on top.
 */
#include "wnd_base.h"

#include "memory_dc.h"
#include "skin_manager.h"

namespace {

constexpr const char16_t* kClassName = u"OstrelHallPane";

// A class name can be registered only once, so a second pane finds it here and reuses it.
bool RegisterPaneClass()
{
    WNDCLASSW info{};
    if (GetClassInfoW(nullptr, kClassName, &info))
        return true;
    WNDCLASSW c{};
    c.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    c.lpszClassName = kClassName;
    return RegisterClassW(&c) != 0;
}

} // namespace

BEGIN_MESSAGE_MAP(CWndBase, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

BOOL CWndBase::Create(CWnd* parent, UINT id)
{
    m_pOwner = parent;
    if (!RegisterPaneClass())
        return FALSE;
    return CWnd::Create(kClassName, u"", WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, CRect(0, 0, 150, 150), parent,
                        id);
}

void CWndBase::SetCaption(const CString& text)
{
    m_strCaption = text;
    if (m_hWnd) {
        CRect rc;
        GetClientRect(&rc);
        rc.bottom = rc.top + 26;
        InvalidateRect(&rc, FALSE);
    }
}

// With left and top at 0 the text gets x 12 to 262 and y 4 to 26, so it stays inside the 26 rows
// that SetCaption repaints.
void CWndBase::DrawCaption(CDC* dc, int left, int top, int right, int bottom)
{
    if (m_strCaption.IsEmpty())
        return;
    CRect box(left + 2, top + 2, right - 2, bottom - 2);
    CRect line(box.left + 10, box.top + 2, box.left + 260, box.top + 24);
    CFont* old = dc->SelectObject(&g_SkinManager.NormalFont);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(g_SkinManager.ItemTextColor);
    dc->DrawText(m_strCaption, &line, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    dc->SelectObject(old);
}

void CWndBase::PaintBase(CDC* dc)
{
    CRect rc;
    GetClientRect(&rc);
    CRect frame = rc;
    // The content's rectangle is grown by one pixel so that the frame surrounds the child instead
    // of lying under it.
    if (m_pContent && m_pContent->m_hWnd) {
        m_pContent->GetWindowRect(&frame);
        ScreenToClient(&frame);
        frame.InflateRect(1, 1);
    } else {
        dc->FillSolidRect(&rc, g_SkinManager.PanelColor);
        if (m_nHeaderHeight > 0) {
            CRect header(rc.left, rc.top, rc.right, rc.top + m_nHeaderHeight);
            CBrush border(g_SkinManager.GreyBorderColor);
            dc->FrameRect(&header, &border);
        }
    }
    CBrush border(g_SkinManager.GreyBorderColor);
    dc->FrameRect(&frame, &border);
    DrawCaption(dc, rc.left, rc.top, rc.right, rc.bottom);
    DrawExtra(dc);
}

void CWndBase::OnPaint()
{
    CPaintDC paint(this);
    CRect rc;
    GetClientRect(&rc);
    CMemoryDC mem;
    if (rc.IsRectEmpty() || !mem.Create(&paint, rc.Width(), rc.Height(), FALSE))
        return;
    PaintBase(&mem);
    paint.BitBlt(0, 0, rc.Width(), rc.Height(), &mem, 0, 0, SRCCOPY);
}
