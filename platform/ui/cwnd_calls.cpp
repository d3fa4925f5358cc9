// CWnd's window calls: state, geometry, text, family, painting and input.
#include "cwnd.h"

#include "window_host.h"
#include "window_registry.h"

#include <QAbstractScrollArea>
#include <QGuiApplication>
#include <QScrollBar>
#include <QScreen>

namespace {

// Null for a null CWnd or a handle without a host; callers test the result before touching a
// widget.
WindowHost* HostFor(const CWnd* w) { return w ? HostOf(w->m_hWnd) : nullptr; }

// The offscreen platform of the tests has no window masks or stacking.
bool Offscreen()
{
    // The first call fixes the answer for the rest of the run, so it has to come after the
    // QGuiApplication exists; before that the platform name isn't known.
    static const bool offscreen = QGuiApplication::platformName() == "offscreen";
    return offscreen;
}

// Finds the scroll bar through the host's widget, which must be a QAbstractScrollArea; for other
// widgets the result is null and the scroll calls below answer 0 or do nothing. A bar value other
// than SB_VERT picks the horizontal one.
QScrollBar* BarOf(const CWnd* w, int bar)
{
    WindowHost* h = HostFor(w);
    auto* area = h ? qobject_cast<QAbstractScrollArea*>(h->Widget()) : nullptr;
    return area ? (bar == SB_VERT ? area->verticalScrollBar() : area->horizontalScrollBar()) : nullptr;
}

} // namespace

// The leading :: selects the free function; without it the name would resolve to this member.
BOOL CWnd::ShowWindow(int command) { return ::ShowWindow(m_hWnd, command); }
BOOL CWnd::IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
BOOL CWnd::IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
BOOL CWnd::EnableWindow(BOOL enable) { return ::EnableWindow(m_hWnd, enable); }

// Minimized and maximized are states of the host's TopWidget(), not of its own widget. A window
// without a host is neither.
BOOL CWnd::IsIconic() const
{
    WindowHost* h = HostFor(this);
    return h && h->TopWidget() && h->TopWidget()->isMinimized() ? TRUE : FALSE;
}

BOOL CWnd::IsZoomed() const
{
    WindowHost* h = HostFor(this);
    return h && h->TopWidget() && h->TopWidget()->isMaximized() ? TRUE : FALSE;
}

void CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint) { ::MoveWindow(m_hWnd, x, y, width, height, repaint); }
// Turns edges into a size: left 10, top 20, right 110, bottom 70 moves to (10, 20) with 100 by 50
// pixels. The rectangle must not be null.
void CWnd::MoveWindow(const RECT* r, BOOL repaint) { MoveWindow(r->left, r->top, r->right - r->left, r->bottom - r->top, repaint); }

// These four stand for special handle values, not real windows. They exist to be passed as
// insertAfter to SetWindowPos, which reads nothing from them but m_hWnd.
const CWnd CWnd::wndTop(HWND_TOP);
const CWnd CWnd::wndBottom(HWND_BOTTOM);
const CWnd CWnd::wndTopMost(HWND_TOPMOST);
const CWnd CWnd::wndNoTopMost(HWND_NOTOPMOST);

BOOL CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    return ::SetWindowPos(m_hWnd, insertAfter ? insertAfter->m_hWnd : HWND_TOP, x, y, cx, cy, flags);
}

void CWnd::GetWindowRect(RECT* r) const { ::GetWindowRect(m_hWnd, r); }
void CWnd::GetClientRect(RECT* r) const { ::GetClientRect(m_hWnd, r); }
void CWnd::ClientToScreen(POINT* p) const { ::ClientToScreen(m_hWnd, p); }
void CWnd::ScreenToClient(POINT* p) const { ::ScreenToClient(m_hWnd, p); }

// RECT stores left, top, right, bottom in a row, so &left and &right can each be read as a POINT:
// the two opposite corners are converted one after the other.
void CWnd::ClientToScreen(RECT* r) const
{
    ::ClientToScreen(m_hWnd, reinterpret_cast<POINT*>(&r->left));
    ::ClientToScreen(m_hWnd, reinterpret_cast<POINT*>(&r->right));
}

void CWnd::ScreenToClient(RECT* r) const
{
    ::ScreenToClient(m_hWnd, reinterpret_cast<POINT*>(&r->left));
    ::ScreenToClient(m_hWnd, reinterpret_cast<POINT*>(&r->right));
}

// Goes by way of the screen; a null target leaves the points in screen coordinates. With client
// origins at (100, 100) here and (150, 120) in the target, (10, 10) becomes (110, 110) and then
// (-40, -10).
void CWnd::MapWindowPoints(CWnd* to, POINT* points, UINT count) const
{
    for (UINT i = 0; i < count; ++i) {
        ClientToScreen(&points[i]);
        if (to)
            to->ScreenToClient(&points[i]);
    }
}

void CWnd::MapWindowPoints(CWnd* to, RECT* r) const { MapWindowPoints(to, reinterpret_cast<POINT*>(r), 2); }

void CWnd::CenterWindow(CWnd* alternateOwner)
{
    WindowHost* h = HostFor(this);
    if (!h || !h->Widget())
        return;
    CRect me;
    GetWindowRect(&me);
    CRect area;
    CWnd* over = alternateOwner ? alternateOwner : GetParent();
    // A hidden or minimized window gives no useful area to centre on, so the primary screen takes
    // its place, and 1024 by 768 stands in if there is no screen.
    if (over && over->IsWindowVisible() && !over->IsIconic()) {
        over->GetWindowRect(&area);
    } else {
        QScreen* s = QGuiApplication::primaryScreen();
        QRect a = s ? s->availableGeometry() : QRect(0, 0, 1024, 768);
        // Adds the width to left() because QRect::right() is left + width - 1, one less than the
        // exclusive right edge of a RECT.
        area.SetRect(a.left(), a.top(), a.left() + a.width(), a.top() + a.height());
    }
    // Worked out in screen coordinates: a 300 by 200 window on an area of 1024 by 768 at the
    // origin lands at (362, 284). A window larger than the area gets a position left of or above
    // it.
    CPoint pos(area.left + (area.Width() - me.Width()) / 2, area.top + (area.Height() - me.Height()) / 2);
    // A child is positioned in its parent's client coordinates, so the screen position is
    // converted; a top-level window keeps it as it is.
    if (!h->IsTopLevel() && GetParent())
        GetParent()->ScreenToClient(&pos);
    // The zero size and the null insertAfter, which SetWindowPos turns into HWND_TOP, are ignored
    // thanks to SWP_NOSIZE and SWP_NOZORDER.
    SetWindowPos(nullptr, pos.x, pos.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWnd::BringWindowToTop()
{
    // The registry hears of the raise on every platform, even where the widget itself is not
    // raised.
    registry::Raise(m_hWnd);
    WindowHost* h = HostFor(this);
    if (!h || !h->Widget())
        return;
    if (!Offscreen())
        h->Widget()->raise();
    // Runs after the window's own raise, so that its owned windows do not end up beneath it.
    if (h->IsTopLevel())
        h->RaiseOwnedWindows();
}

BOOL CWnd::SetForegroundWindow()
{
    WindowHost* h = HostFor(this);
    if (!h || !h->TopWidget())
        return FALSE;
    // It is the top-level parent that is raised in the registry, so calling this on a child brings
    // its whole window forward. FALSE means there was no host or top widget to activate.
    registry::Raise(GetTopLevelParent()->m_hWnd);
    if (!Offscreen())
        h->TopWidget()->raise();
    h->TopWidget()->activateWindow();
    return TRUE;
}

CWnd* CWnd::SetActiveWindow()
{
    // Read before the activation; afterwards it would no longer name the previously active window.
    CWnd* old = FromHandle(::GetActiveWindow());
    SetForegroundWindow();
    return old;
}

int CWnd::SetWindowRgn(HRGN region, BOOL redraw)
{
    WindowHost* h = HostFor(this);
    if (!h || !h->Widget())
        return 0;
    // The window owns the region it was given, so the previous one is deleted here. Passing the
    // same handle again must not delete it, as it is used just below.
    if (h->m_region && h->m_region != region)
        DeleteObject(h->m_region);
    h->m_region = region; // the window owns it now
    auto r = gdi::Get<gdi::Region>(region);
    if (!Offscreen()) { // offscreen the region is only kept for GetWindowRgn
        // A null region, or a handle with no region behind it, removes the mask and the whole
        // widget shows again.
        if (r)
            h->Widget()->setMask(r->region);
        else
            h->Widget()->clearMask();
    }
    if (redraw)
        Invalidate();
    return 1;
}

int CWnd::GetWindowRgn(HRGN region) const
{
    WindowHost* h = HostFor(this);
    auto mine = h ? gdi::Get<gdi::Region>(h->m_region) : nullptr;
    auto out = gdi::Get<gdi::Region>(region);
    if (!mine || !out)
        return RGN_ERROR;
    // Copies the shape into the caller's region object; the handle kept in m_region stays with the
    // window. RGN_ERROR is returned when either side has no region.
    out->region = mine->region;
    return out->region.rectCount() > 1 ? COMPLEXREGION : SIMPLEREGION;
}

DWORD CWnd::GetStyle() const { return static_cast<DWORD>(::GetWindowLongW(m_hWnd, GWL_STYLE)); }
DWORD CWnd::GetExStyle() const { return static_cast<DWORD>(::GetWindowLongW(m_hWnd, GWL_EXSTYLE)); }

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT)
{
    WindowHost* h = HostFor(this);
    if (!h)
        return FALSE;
    // Bits are removed first and added second, so a bit named in both ends up set: 0110 with
    // remove 0010 and add 1000 gives 1100.
    DWORD style = (h->m_style & ~remove) | add;
    // FALSE means that nothing changed, or that there is no host; ApplyStyle is then not run.
    if (style == h->m_style)
        return FALSE;
    // WS_VISIBLE is masked out before storing, so m_style never gains it through this call.
    h->m_style = style & ~WS_VISIBLE;
    h->ApplyStyle();
    return TRUE;
}

BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT)
{
    WindowHost* h = HostFor(this);
    if (!h)
        return FALSE;
    DWORD style = (h->m_exStyle & ~remove) | add;
    if (style == h->m_exStyle)
        return FALSE;
    h->m_exStyle = style;
    h->ApplyStyle();
    return TRUE;
}

void CWnd::SetWindowText(LPCWSTR text) { ::SetWindowTextW(m_hWnd, text); }

int CWnd::GetWindowText(LPWSTR buffer, int size) const { return ::GetWindowTextW(m_hWnd, buffer, size); }

void CWnd::GetWindowText(CString& text) const
{
    WindowHost* h = HostFor(this);
    text = h ? CString(h->m_text) : CString();
}

int CWnd::GetWindowTextLength() const
{
    WindowHost* h = HostFor(this);
    return h ? static_cast<int>(h->m_text.size()) : 0;
}

void CWnd::SetFont(CFont* font, BOOL redraw)
{
    // The font travels as a message, so the window's own handler takes part; a null font sends a
    // null handle.
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font ? font->m_hObject : nullptr), redraw);
}

CFont* CWnd::GetFont() const
{
    auto f = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
    // With no font set, the stock GUI font is wrapped instead, so callers can measure text without
    // a special case.
    return CFont::FromHandle(f ? f : GetStockObject(DEFAULT_GUI_FONT));
}

CWnd* CWnd::GetParent() const { return FromHandle(::GetParent(m_hWnd)); }

// Moves a child to another parent, keeping three things in step: the child lists of both parents,
// m_parent and the widget tree. Top-level windows (no m_parent) and a null or hostless new parent
// are refused with null.
CWnd* CWnd::SetParent(CWnd* parent)
{
    WindowHost* h = HostFor(this);
    WindowHost* p = HostFor(parent);
    if (!h || !p || !h->m_parent)
        return nullptr;
    CWnd* old = GetParent();
    // Leaves the old list before joining the new one, so setting the same parent again does not
    // list the child twice; it moves to the end.
    if (WindowHost* op = HostOf(h->m_parent))
        std::erase(op->m_children, m_hWnd);
    h->m_parent = parent->m_hWnd;
    p->m_children.push_back(m_hWnd);
    // QWidget::setParent hides the widget, so its visibility is noted first and put back
    // afterwards.
    bool visible = !h->Widget()->isHidden();
    h->Widget()->setParent(p->Widget());
    h->Widget()->setVisible(visible);
    return old;
}

CWnd* CWnd::GetOwner() const
{
    WindowHost* h = HostFor(this);
    if (!h)
        return nullptr;
    // A window without an explicit owner reports its parent, which is also what SetOwner(nullptr)
    // brings back.
    return FromHandle(h->m_owner ? h->m_owner : h->m_parent);
}

void CWnd::SetOwner(CWnd* owner)
{
    if (WindowHost* h = HostFor(this))
        h->m_owner = owner ? owner->m_hWnd : nullptr;
}

CWnd* CWnd::GetTopLevelParent() const
{
    HWND h = m_hWnd;
    // Climbs m_parent until a window has none, so a top-level window returns itself. Owners are
    // not followed: a dialog owned by a frame is its own top.
    for (WindowHost* host = HostOf(h); host && host->m_parent; host = HostOf(h))
        h = host->m_parent;
    return FromHandle(h);
}

CWnd* CWnd::GetWindow(UINT command) const
{
    WindowHost* h = HostFor(this);
    if (!h)
        return nullptr;
    if (command == GW_CHILD)
        return h->m_children.empty() ? nullptr : FromHandle(h->m_children.front());
    if (command == GW_OWNER)
        return FromHandle(h->m_owner);
    // Siblings come from the parent's child list or, for a top-level window, from the registry. A
    // window that is neither top-level nor has a parent host has no siblings.
    WindowHost* p = HostOf(h->m_parent);
    if (!p && !h->IsTopLevel())
        return nullptr;
    // The desktop's children, the top-level windows, in their stacking order.
    const std::vector<HWND> s = p ? p->m_children : registry::TopLevelsFrontToBack();
    if (s.empty())
        return nullptr;
    auto it = std::find(s.begin(), s.end(), m_hWnd);
    switch (command) {
    case GW_HWNDFIRST: return FromHandle(s.front());
    case GW_HWNDLAST: return FromHandle(s.back());
    // Both neighbours are null at the end of the list, and also when this window isn't in it. In
    // the list A, B, C, the next of B is C and the previous of A is null.
    case GW_HWNDNEXT: return it != s.end() && it + 1 != s.end() ? FromHandle(*(it + 1)) : nullptr;
    case GW_HWNDPREV: return it != s.end() && it != s.begin() ? FromHandle(*(it - 1)) : nullptr;
    }
    return nullptr;
}

// Any command other than GW_HWNDPREV counts as GW_HWNDNEXT.
CWnd* CWnd::GetNextWindow(UINT command) const { return GetWindow(command == GW_HWNDPREV ? GW_HWNDPREV : GW_HWNDNEXT); }
CWnd* CWnd::GetDlgItem(int id) const { return FromHandle(::GetDlgItem(m_hWnd, id)); }
int CWnd::GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
int CWnd::SetDlgCtrlID(int id) { return static_cast<int>(::SetWindowLongW(m_hWnd, GWL_ID, id)); }

void CWnd::SetDlgItemText(int id, LPCWSTR text)
{
    if (CWnd* c = GetDlgItem(id))
        c->SetWindowText(text);
}

int CWnd::GetDlgItemText(int id, CString& text) const
{
    CWnd* c = GetDlgItem(id);
    // Emptied before the lookup result is used, so a missing control gives an empty text and
    // length 0, not the caller's old content.
    text.Empty();
    if (c)
        c->GetWindowText(text);
    return text.GetLength();
}

UINT CWnd::GetDlgItemInt(int id, BOOL* translated, BOOL isSigned) const
{
    CString text;
    GetDlgItemText(id, text);
    text.Trim();
    std::u16string s = text.str();
    size_t i = 0;
    // A minus sign counts only when isSigned is set; otherwise it stops the digit loop at once and
    // the conversion fails.
    bool negative = isSigned && !s.empty() && s[0] == u'-';
    if (negative)
        ++i;
    long long v = 0;
    bool digits = false;
    for (; i < s.size() && s[i] >= u'0' && s[i] <= u'9'; ++i, digits = true)
        v = v * 10 + (s[i] - u'0');
    // The whole trimmed text must be digits: "42" passes, while "42px", "-" and an empty text give
    // 0 with *translated FALSE. That flag is how a caller tells a failure from a real 0.
    bool ok = digits && i == s.size();
    if (translated)
        *translated = ok ? TRUE : FALSE;
    // A negative result comes back in the UINT's bit pattern: "-12" is returned as 4294967284, and
    // casting it to int restores -12.
    return ok ? static_cast<UINT>(negative ? -v : v) : 0;
}

void CWnd::SetDlgItemInt(int id, UINT value, BOOL isSigned)
{
    // The same bits print differently: 4294967295 becomes "-1" when signed and "4294967295" when
    // not.
    CString text = isSigned ? CString(FormatText(u"%d", static_cast<int>(value))) : CString(FormatText(u"%u", value));
    SetDlgItemText(id, text);
}

void CWnd::CheckDlgButton(int id, UINT check) { SendDlgItemMessage(id, BM_SETCHECK, check); }
UINT CWnd::IsDlgButtonChecked(int id) const { return static_cast<UINT>(SendDlgItemMessage(id, BM_GETCHECK)); }

LRESULT CWnd::SendDlgItemMessage(int id, UINT message, WPARAM wParam, LPARAM lParam) const
{
    CWnd* c = GetDlgItem(id);
    // A missing control answers 0, so IsDlgButtonChecked reports it as unchecked.
    return c ? c->SendMessage(message, wParam, lParam) : 0;
}

void CWnd::Invalidate(BOOL erase) { ::InvalidateRect(m_hWnd, nullptr, erase); }
void CWnd::InvalidateRect(const RECT* rect, BOOL erase) { ::InvalidateRect(m_hWnd, rect, erase); }

void CWnd::InvalidateRgn(CRgn* region, BOOL erase)
{
    WindowHost* h = HostFor(this);
    auto r = region ? gdi::Get<gdi::Region>(region->m_hObject) : nullptr;
    if (!h)
        return;
    // Without a usable region the whole client area is invalidated.
    if (r)
        h->Invalidate(r->region, erase != FALSE);
    else
        Invalidate(erase);
}

void CWnd::ValidateRect(const RECT* rect)
{
    WindowHost* h = HostFor(this);
    if (!h || !h->Widget())
        return;
    // Null validates the widget's full area, starting at (0, 0).
    h->Validate(rect ? QRegion(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top)
                     : QRegion(QRect(QPoint(0, 0), h->Widget()->size())));
}

void CWnd::UpdateWindow() { ::UpdateWindow(m_hWnd); }

BOOL CWnd::RedrawWindow(const RECT* rect, CRgn* region, UINT flags)
{
    if (flags & RDW_INVALIDATE) {
        if (region)
            InvalidateRgn(region, (flags & RDW_ERASE) != 0);
        else
            InvalidateRect(rect, (flags & RDW_ERASE) != 0);
        if (flags & RDW_ALLCHILDREN)
            for (CWnd* c = GetWindow(GW_CHILD); c; c = c->GetNextWindow())
                c->RedrawWindow(nullptr, nullptr, flags & ~RDW_UPDATENOW);
    }
    if (flags & RDW_UPDATENOW)
        UpdateWindow();
    return TRUE;
}

// The caller gets a heap CDC, or null if there is no DC, and must hand it back through ReleaseDC,
// which deletes it.
CDC* CWnd::GetDC()
{
    HDC dc = ::GetDC(m_hWnd);
    if (!dc)
        return nullptr;
    auto* c = new CDC;
    c->Attach(dc);
    return c;
}

CDC* CWnd::GetWindowDC() { return GetDC(); }

int CWnd::ReleaseDC(CDC* dc)
{
    if (!dc)
        return 0;
    delete dc; // the CDC owns its window DC
    return 1;
}

CWnd* CWnd::SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
CWnd* CWnd::GetFocus() { return FromHandle(::GetFocus()); }
CWnd* CWnd::SetCapture() { return FromHandle(::SetCapture(m_hWnd)); }
CWnd* CWnd::GetCapture() { return FromHandle(::GetCapture()); }

int CWnd::GetScrollPos(int bar) const
{
    QScrollBar* b = BarOf(this, bar);
    return b ? b->value() : 0;
}

int CWnd::SetScrollPos(int bar, int pos, BOOL)
{
    QScrollBar* b = BarOf(this, bar);
    if (!b)
        return 0;
    int old = b->value();
    // Qt clamps the value to the bar's range, so the range has to be set before a position beyond
    // the old one.
    b->setValue(pos);
    return old;
}

void CWnd::GetScrollRange(int bar, int* minPos, int* maxPos) const
{
    QScrollBar* b = BarOf(this, bar);
    // Either pointer may be null; without a scroll bar both ends read 0.
    if (minPos)
        *minPos = b ? b->minimum() : 0;
    if (maxPos)
        *maxPos = b ? b->maximum() : 0;
}

void CWnd::SetScrollRange(int bar, int minPos, int maxPos, BOOL)
{
    if (QScrollBar* b = BarOf(this, bar))
        b->setRange(minPos, maxPos);
}
