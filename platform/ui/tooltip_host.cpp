// Tooltips: tools, tip texts and showing them for relayed mouse messages.
#include "control_hosts.h"

#include <QCursor>
#include <QToolTip>

// Tooltips ------------------------------------------------------------------

// A tool is its window and id; id 0 and the window's own handle both name a
// tool added for the whole window.
TooltipHost::Tool* TooltipHost::FindTool(const TOOLINFOW* info)
{
    if (!info)
        return nullptr;
    auto self = reinterpret_cast<UINT_PTR>(info->hwnd);
    // The window must match in each case. For a window with handle 0x500, a tool added with id 0
    // is found by uId 0x500, and one added with id 0x500 is found by uId 0.
    for (Tool& t : m_tools)
        if (t.window == info->hwnd && (t.id == info->uId || (info->uId == self && t.id == 0) || (info->uId == 0 && t.id == self)))
            return &t;
    return nullptr;
}

void TooltipHost::Show(const Tool& tool, QPoint global)
{
    // Points into m_tools, so whatever moves or removes elements there must reset it first.
    m_shown = &tool;
    QString text = ToQ(tool.text);
    QWidget* over = HostOf(tool.window) ? HostOf(tool.window)->Widget() : nullptr;
    QToolTip::showText(global + QPoint(0, 20), text, over);
}

void TooltipHost::Hide()
{
    // QToolTip has one tip for the whole application; without this check, a host showing nothing
    // would close a tip that belongs to something else.
    if (m_shown)
        QToolTip::hideText();
    m_shown = nullptr;
}

void TooltipHost::Relay(const MSG& msg)
{
    // The range covers presses, releases and double clicks of the left, right and middle buttons.
    if (msg.message >= WM_LBUTTONDOWN && msg.message <= WM_MBUTTONDBLCLK) {
        Hide();
        return;
    }
    if (msg.message != WM_MOUSEMOVE || !m_active)
        return;
    POINT p{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
    for (const Tool& t : m_tools) {
        // Tracking tools are shown by TTM_TRACKACTIVATE, not by the mouse.
        if (t.flags & TTF_TRACK)
            continue;
        // With TTF_IDISHWND the id is a control's handle and the whole control counts; otherwise
        // the point must lie in the rect, whose right and bottom edges are outside.
        bool over = (t.flags & TTF_IDISHWND) ? reinterpret_cast<HWND>(t.id) == msg.hwnd
                                             : t.window == msg.hwnd && PtInRect(&t.rect, p);
        if (over) {
            // Moving about within the tool already shown leaves its tip where it is.
            if (m_shown != &t && !t.text.empty())
                Show(t, QPoint(msg.pt.x, msg.pt.y));
            return;
        }
    }
    Hide();
}

LRESULT TooltipHost::ClassProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Only meaningful for messages that carry a tool; the others read lParam in their own way.
    auto* info = reinterpret_cast<TOOLINFOW*>(lParam);
    switch (message) {
    case TTM_ACTIVATE:
        m_active = wParam != 0;
        if (!m_active)
            Hide();
        return 0;
    case TTM_ADDTOOLW: {
        if (!info || FindTool(info))
            return FALSE;
        m_shown = nullptr; // the vector may move
        m_tools.push_back({info->hwnd, info->uId, info->uFlags, info->rect, info->lpszText ? info->lpszText : u""});
        return TRUE;
    }
    case TTM_DELTOOLW:
        if (Tool* t = FindTool(info)) {
            // Hidden before the erase, which shifts later tools down and would leave m_shown
            // naming another tool.
            Hide();
            m_tools.erase(m_tools.begin() + (t - m_tools.data()));
        }
        return 0;
    case TTM_UPDATETIPTEXTW:
        if (Tool* t = FindTool(info)) {
            t->text = info->lpszText ? info->lpszText : u"";
            if (m_shown == t)
                QToolTip::showText(QCursor::pos() + QPoint(0, 20), ToQ(t->text));
        }
        return 0;
    case TTM_GETTEXTW:
        // wParam is taken as the buffer size, 0 as 80.
        if (Tool* t = FindTool(info); t && info->lpszText)
            WideCopy(info->lpszText, wParam ? wParam : 80, t->text.c_str());
        return 0;
    case TTM_GETTOOLCOUNT: return static_cast<LRESULT>(m_tools.size());
    case TTM_SETMAXTIPWIDTH: {
        int old = m_maxWidth;
        m_maxWidth = static_cast<int>(lParam);
        return old;
    }
    case TTM_RELAYEVENT:
        if (auto* msg = reinterpret_cast<MSG*>(lParam))
            Relay(*msg);
        return 0;
    case TTM_TRACKPOSITION:
        m_trackPos = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        // Show adds 20 to y, so 20 comes off first: a track position of y 300 is passed as 280 and
        // shown at 300.
        if (m_shown && (m_shown->flags & TTF_TRACK))
            Show(*m_shown, QPoint(m_trackPos.x, m_trackPos.y - 20));
        return 0;
    case TTM_TRACKACTIVATE:
        // Needs both a known tool and a nonzero wParam; anything else hides the tip.
        if (Tool* t = FindTool(info); t && wParam)
            Show(*t, QPoint(m_trackPos.x, m_trackPos.y - 20));
        else
            Hide();
        return 0;
    case TTM_POP: Hide(); return 0;
    case TTM_SETDELAYTIME: return 0;
    }
    return WindowHost::ClassProc(message, wParam, lParam);
}
