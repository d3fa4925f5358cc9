// CWnd: creation, destruction, message dispatch and the window calls.
#include "cwnd.h"

#include "cmenu.h"
#include "message_queue.h"
#include "window_handles.h"
#include "window_host.h"
#include "window_registry.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

namespace {

// A message being handled. Each lives on the stack of a DispatchToWindow call and points to the
// one it interrupted, so nested sends form a chain with the innermost on top.
struct Frame {
    CWnd* wnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    Frame* previous;
};
// Null while this thread handles no message. Default and OnCtlColor read it to get at the raw
// message.
thread_local Frame* t_current = nullptr;

// Searches the class's own map first and then its bases, so a derived entry wins over a base one;
// within a map the first match wins. With command set, the code must match and the id must lie in
// nID..nLastID, both included: an entry for 100 to 110 takes id 105. Otherwise code and id are
// ignored. An entry without a function ends a table.
const AFX_MSGMAP_ENTRY* FindEntry(const AFX_MSGMAP* map, UINT message, UINT code, UINT id, bool command)
{
    for (; map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e && e->pfn; ++e) {
            if (e->nMessage != message)
                continue;
            if (!command || (e->nCode == code && id >= e->nID && id <= e->nLastID))
                return e;
        }
    }
    return nullptr;
}

// Works because the colour messages are numbered in one unbroken run from WM_CTLCOLORMSGBOX to
// WM_CTLCOLORSTATIC.
bool IsCtlColor(UINT m) { return m >= WM_CTLCOLORMSGBOX && m <= WM_CTLCOLORSTATIC; }

} // namespace

IMPLEMENT_DYNAMIC(CWnd, CObject)

const CRuntimeClass CObject::classCObject = {"CObject", nullptr, [](const CObject*) { return true; }};
const CRuntimeClass* CObject::GetRuntimeClass() const { return &classCObject; }

// DestroyWindow and SubclassWindow delete a marked object, so it must come from new and nobody
// else may delete it.
void SetLayerOwned(CWnd* wnd) { wnd->m_layerOwned = true; }

// Climbs to the nearest widget with the property that CreateEx sets, so a widget nested inside a
// control leads to the control's window. Null when no ancestor has it.
HWND WindowOfWidget(const QWidget* w)
{
    for (; w; w = w->parentWidget()) {
        QVariant v = w->property("ostrel.hwnd");
        if (v.isValid())
            return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(v.toULongLong()));
    }
    return nullptr;
}

LRESULT DispatchToWindow(CWnd* wnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Frame f{wnd, message, wParam, lParam, t_current};
    t_current = &f;
    LRESULT r = wnd->WindowProc(message, wParam, lParam);
    // Restored from the local frame, without touching wnd: a layer-owned object may have been
    // deleted while it handled the message.
    t_current = f.previous;
    return r;
}

// Offers the message to its target window, then to each parent in turn, until one returns TRUE.
// CreateEx gives a popup an owner but no parent, so the walk doesn't pass from a popup to its
// owner.
bool WalkPreTranslate(MSG& msg)
{
    for (HWND h = msg.hwnd; h;) {
        WindowHost* host = registry::Host(h);
        if (!host)
            break;
        if (CWnd* w = registry::Window(h); w && w->PreTranslateMessage(&msg))
            return true;
        h = host->m_parent;
    }
    return false;
}

// The CWnd map: the base handlers that give a control its reflected turn.
const AFX_MSGMAP* CWnd::GetMessageMap() const { return GetThisMessageMap(); }
const AFX_MSGMAP* CWnd::GetThisMessageMap()
{
    using ThisClass = CWnd;
    // Other messages need no entry here: when no map has one, WindowProc falls back to
    // DefWindowProc.
    static const AFX_MSGMAP_ENTRY entries[] = {ON_WM_CTLCOLOR() ON_WM_DRAWITEM() ON_WM_MEASUREITEM() ON_WM_HSCROLL()
                                                   ON_WM_VSCROLL(){0, 0, 0, 0, nullptr}};
    // The null base function is what ends FindEntry's walk.
    static const AFX_MSGMAP map = {nullptr, entries};
    return &map;
}

CWnd::CWnd() = default;

// The derived parts are already gone here, so virtual calls reach CWnd's versions and a derived
// class's WM_DESTROY handler doesn't run. A class that needs it must destroy its window earlier,
// for instance in its own destructor.
CWnd::~CWnd()
{
    if (m_hWnd)
        DestroyWindow();
}

CWnd* CWnd::FromHandle(HWND window) { return window ? registry::Window(window) : nullptr; }

// Adds WS_CHILD, which makes a parent with a live window a requirement in CreateEx.
BOOL CWnd::Create(LPCWSTR className, LPCWSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                  void* context)
{
    return CreateEx(0, className, windowName, style | WS_CHILD, rect, parent, id, context);
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU idOrMenu, void* param)
{
    // Turns position and size into edges, which the other overload turns back: x 10 and width 100
    // give right 110, then cx 100 again.
    RECT r{x, y, x + width, y + height};
    return CreateEx(exStyle, className, windowName, style, r, FromHandle(parent),
                    static_cast<UINT>(reinterpret_cast<std::uintptr_t>(idOrMenu)), param);
}

// Lets PreCreateWindow adjust the request, then makes host, registration and widget, and then
// sends WM_CREATE, WM_SIZE and WM_MOVE before showing the window. The refusals up to the parent
// check happen before a handle is allocated, so they leave nothing to undo.
BOOL CWnd::CreateEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                    UINT id, void* param)
{
    EnsureWindowLayer();
    // An object holds one window at a time, and Qt widgets may be made on the UI thread only.
    if (m_hWnd || !IsUiThread())
        return FALSE;
    // Filled by position, so the order must follow the structure: height before width, top before
    // left.
    CREATESTRUCT cs{param,
                    nullptr,
                    reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(id)),
                    parent ? parent->m_hWnd : nullptr,
                    static_cast<int>(rect.bottom - rect.top),
                    static_cast<int>(rect.right - rect.left),
                    static_cast<int>(rect.top),
                    static_cast<int>(rect.left),
                    static_cast<LONG>(style),
                    windowName,
                    className,
                    exStyle};
    // From here on the values come from cs, not from the parameters, so that the changes made by
    // PreCreateWindow count.
    if (!PreCreateWindow(cs))
        return FALSE;
    WindowClassInfo info;
    if (!FindWindowClass(cs.lpszClass, info))
        return FALSE;
    const bool child = (cs.style & WS_CHILD) != 0;
    WindowHost* parentHost = cs.hwndParent ? registry::Host(cs.hwndParent) : nullptr;
    if (child && !parentHost)
        return FALSE;

    HWND hwnd = AllocateWindowHandle();
    // A class with a factory supplies its own kind of host; the others get a plain WindowHost.
    WindowHost* host = info.factory ? info.factory(this, hwnd) : new WindowHost(this, hwnd);
    host->m_className = info.name;
    host->m_classStyle = info.style;
    host->m_classCursor = info.cursor ? info.cursor : LoadCursorW(nullptr, IDC_ARROW);
    host->m_classBrush = info.background;
    host->m_dialog = info.dialog;
    // WS_VISIBLE is held back until ShowWindow at the end, so WM_CREATE is handled with the window
    // not yet marked visible.
    host->m_style = static_cast<DWORD>(cs.style) & ~WS_VISIBLE;
    host->m_exStyle = cs.dwExStyle;
    // For a child, hMenu carries the control id; a top-level window gets id 0.
    host->m_id = child ? static_cast<int>(reinterpret_cast<std::uintptr_t>(cs.hMenu)) : 0;
    host->m_text = cs.lpszName ? cs.lpszName : u"";
    // A window gets a parent or an owner, not both. DestroyWindow finds children through
    // m_children and owned windows through m_owner.
    if (child)
        host->m_parent = cs.hwndParent;
    else if (parentHost)
        host->m_owner = cs.hwndParent;
    // Handle, host and registration must be in place before the first message: SendMessage starts
    // from m_hWnd, and handlers look windows up in the registry.
    m_hWnd = hwnd;
    m_host = host;
    registry::Add(hwnd, this, host, info.name, !child);
    registry::SetTitle(hwnd, host->m_text);

    Qt::WindowFlags flags = Qt::Widget;
    QWidget* parentWidget = nullptr;
    if (child) {
        parentWidget = parentHost->Widget();
    } else {
        flags = Qt::Window;
        // WS_CAPTION consists of two bits, so the whole mask is compared: a window with just
        // WS_BORDER still gets no frame.
        if ((cs.style & WS_CAPTION) != WS_CAPTION)
            flags |= Qt::FramelessWindowHint;
        if (cs.dwExStyle & WS_EX_TOPMOST)
            flags |= Qt::WindowStaysOnTopHint;
        // An owned layered popup is a floating picture: like a tool window
        // it stays in front of its owner and has no taskbar button.
        if ((cs.dwExStyle & WS_EX_TOOLWINDOW) || (parentHost && (cs.dwExStyle & WS_EX_LAYERED)))
            flags |= Qt::Tool;
        if (parentHost)
            parentWidget = parentHost->TopWidget();
    }
    QWidget* w = host->MakeWidget(parentWidget, flags);
    // Links the widget back to its handle for WindowOfWidget.
    w->setProperty("ostrel.hwnd", static_cast<qulonglong>(reinterpret_cast<std::uintptr_t>(hwnd)));
    // A reversed rectangle gives an empty window: left 30 and right 10 make cx -20, which becomes
    // 0.
    w->setGeometry(cs.x, cs.y, std::max(cs.cx, 0), std::max(cs.cy, 0));
    if (!child)
        w->setWindowTitle(QString::fromStdU16String(host->m_text));
    if (cs.style & WS_DISABLED)
        w->setEnabled(false);
    host->ApplyStyle();
    host->ApplyText();
    host->ApplyFont();
    if (child)
        parentHost->m_children.push_back(hwnd);
    // As for a window taken over from a template: the class sets itself up
    // (owner-drawn buttons switch their style here).
    PreSubclassWindow();

    // A WM_CREATE handler that answers -1 cancels the creation; the window is then taken down the
    // normal way, WM_DESTROY included.
    if (SendMessage(WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow();
        return FALSE;
    }
    // The handler may also have destroyed the window itself and still not answered -1.
    if (!m_hWnd)
        return FALSE;
    // Gives OnSize a first turn before the window is shown, when children made in WM_CREATE can be
    // laid out.
    SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(w->width(), w->height()));
    SendMessage(WM_MOVE, 0, MAKELPARAM(w->x(), w->y()));
    // A child without WS_VISIBLE is hidden explicitly, since Qt would otherwise show it together
    // with its parent.
    if (cs.style & WS_VISIBLE)
        ShowWindow(SW_SHOW);
    else if (child)
        w->hide();
    return TRUE;
}

// Takes down owned windows first, then sends WM_DESTROY while the children still exist, then
// destroys the children and sends WM_NCDESTROY last. The object itself survives unless it is
// layer-owned or PostNcDestroy deletes it.
BOOL CWnd::DestroyWindow()
{
    // A handler of a message the destruction sends (WM_DESTROY, the focus
    // leaving) may ask again: the destruction under way answers it.
    if (!m_hWnd || !m_host || !registry::IsAlive(m_hWnd))
        return FALSE;
    HWND h = m_hWnd;
    WindowHost* host = m_host;
    // Must come before the first message goes out, as the check above relies on it to turn a
    // nested call away.
    registry::MarkDying(h);
    queue::AbandonSends(h);
    for (HWND top : registry::TopLevelWindows()) {
        // Destroying one window can take others in the list with it, so a handle may have no host
        // left by its turn.
        WindowHost* t = registry::Host(top);
        if (t && t->m_owner == h)
            ::DestroyWindow(top);
    }
    SendMessage(WM_DESTROY);
    // A copy, because each child erases itself from m_children as it goes.
    std::vector<HWND> children = host->m_children;
    for (HWND c : children)
        ::DestroyWindow(c);
    // Grab and focus are given up while the handle is still registered, so messages caused by that
    // still find the window.
    if (QWidget* w = host->Widget()) {
        if (QWidget::mouseGrabber() == w)
            w->releaseMouse();
        if (w->hasFocus())
            w->clearFocus();
    }
    queue::KillTimersOf(h);
    if (WindowHost* p = host->m_parent ? registry::Host(host->m_parent) : nullptr)
        std::erase(p->m_children, h);
    SendMessage(WM_NCDESTROY);
    registry::Remove(h);
    // The host outlives this binding until its queued deletion; without a CWnd it can't call into
    // an object that may be gone by then.
    host->m_wnd = nullptr;
    if (QWidget* w = host->Widget())
        w->hide();
    // The widget may be inside its own event handler now: delete it later.
    QMetaObject::invokeMethod(QCoreApplication::instance(), [host] { delete host; }, Qt::QueuedConnection);
    // Cleared before PostNcDestroy and the delete below, so the destructor doesn't try to destroy
    // the window again.
    m_hWnd = nullptr;
    m_host = nullptr;
    // Read now because an override of PostNcDestroy may delete the object, after which no member
    // may be touched.
    bool layerOwned = m_layerOwned;
    PostNcDestroy();
    if (layerOwned)
        delete this;
    return TRUE;
}

// Moves handle and host from the old object to this one, while the window and its widget stay as
// they are. No WM_CREATE is sent, so setup for such a window belongs in PreSubclassWindow. Fails
// when the handle has no object or this one already has a window.
BOOL CWnd::SubclassWindow(HWND window)
{
    CWnd* old = FromHandle(window);
    if (!old || old == this || m_hWnd)
        return FALSE;
    WindowHost* host = old->m_host;
    // Unbound first: with the handle still set, deleting the old object would destroy the window
    // being taken over.
    old->m_hWnd = nullptr;
    old->m_host = nullptr;
    host->m_wnd = this;
    m_hWnd = window;
    m_host = host;
    registry::Rebind(window, this);
    if (old->m_layerOwned)
        delete old;
    PreSubclassWindow();
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent)
{
    CWnd* item = parent ? parent->GetDlgItem(static_cast<int>(id)) : nullptr;
    return item ? SubclassWindow(item->m_hWnd) : FALSE;
}

// The hooks' defaults change nothing: TRUE lets creation go on, and FALSE from PreTranslateMessage
// lets the message go on.
BOOL CWnd::PreCreateWindow(CREATESTRUCT&) { return TRUE; }
void CWnd::PreSubclassWindow() {}
void CWnd::PostNcDestroy() {}
BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT r = 0;
    if (!OnWndMsg(message, wParam, lParam, &r))
        r = DefWindowProc(message, wParam, lParam);
    return r;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Without a host, before creation or after destruction, there is no class behaviour to ask and
    // the answer is 0.
    return m_host ? m_host->ClassProc(message, wParam, lParam) : 0;
}

// Commands and notifications are matched by code and id, other messages by number alone. FALSE
// sends the message on to DefWindowProc.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam))
            return FALSE;
        *result = 1;
        return TRUE;
    }
    if (message == WM_NOTIFY) {
        auto* n = reinterpret_cast<NMHDR*>(lParam);
        LRESULT r = 0;
        if (!n || !OnNotify(wParam, lParam, &r))
            return FALSE;
        *result = r;
        return TRUE;
    }
    // The colour messages share one map entry, but the handler still receives the real number and
    // can tell them apart.
    UINT key = IsCtlColor(message) ? WM_CTLCOLOR : message;
    const AFX_MSGMAP_ENTRY* e = FindEntry(GetMessageMap(), key, 0, 0, false);
    if (!e)
        return FALSE;
    *result = e->pfn(this, message, wParam, lParam);
    return TRUE;
}

// A control that sent the command gets the first turn. Menu commands carry no window in lParam and
// go straight to this window's map.
BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (CWnd* control = FromHandle(reinterpret_cast<HWND>(lParam))) {
        LRESULT r = 0;
        if (control->OnChildNotify(WM_COMMAND, wParam, lParam, &r))
            return TRUE;
    }
    // The high word is the notification code and the low word the id: 0x03000064 means code 0x300
    // from id 100.
    const AFX_MSGMAP_ENTRY* e = FindEntry(GetMessageMap(), WM_COMMAND, HIWORD(wParam), LOWORD(wParam), true);
    if (!e)
        return FALSE;
    e->pfn(this, WM_COMMAND, wParam, lParam);
    return TRUE;
}

// Same order as OnCommand, control first, but here the handler's answer goes back to the sender
// through result.
BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    auto* n = reinterpret_cast<NMHDR*>(lParam);
    if (CWnd* control = FromHandle(n->hwndFrom); control && control->OnChildNotify(WM_NOTIFY, wParam, lParam, result))
        return TRUE;
    const AFX_MSGMAP_ENTRY* e = FindEntry(GetMessageMap(), WM_NOTIFY, n->code, static_cast<UINT>(n->idFrom), true);
    if (!e)
        return FALSE;
    *result = e->pfn(this, WM_NOTIFY, wParam, lParam);
    return TRUE;
}

// Controls override this to act on their own notifications; TRUE keeps the parent's map from
// seeing them.
BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    return ReflectChildNotify(message, wParam, lParam, result);
}

// Looks in the control's own map under the message number plus WM_REFLECT_BASE, which keeps these
// entries apart from messages the control receives from its own children. FALSE leaves the matter
// to the parent.
BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const AFX_MSGMAP* map = GetMessageMap();
    if (message == WM_COMMAND || message == WM_NOTIFY) {
        UINT code = message == WM_COMMAND ? HIWORD(wParam) : reinterpret_cast<NMHDR*>(lParam)->code;
        // The id is passed as 0, since the control is itself the sender; a reflected entry's id
        // range must include 0.
        const AFX_MSGMAP_ENTRY* e = FindEntry(map, WM_REFLECT_BASE + message, code, 0, true);
        if (!e)
            return FALSE;
        LRESULT r = e->pfn(this, WM_REFLECT_BASE + message, wParam, lParam);
        if (result)
            *result = r;
        return TRUE;
    }
    UINT key = IsCtlColor(message) ? WM_CTLCOLOR : message;
    const AFX_MSGMAP_ENTRY* e = FindEntry(map, WM_REFLECT_BASE + key, 0, 0, false);
    if (!e)
        return FALSE;
    LRESULT r = e->pfn(this, WM_REFLECT_BASE + message, wParam, lParam);
    if (IsCtlColor(message) && !r)
        return FALSE; // no brush: the parent decides
    if (result)
        *result = r;
    return TRUE;
}

// Repeats the current message with its original parameters. Returns 0 outside a message, and also
// in a reflected handler called from the parent's dispatch, because the innermost frame then
// belongs to the parent.
LRESULT CWnd::Default()
{
    Frame* f = t_current;
    if (!f || f->wnd != this)
        return 0;
    return DefWindowProc(f->message, f->wParam, f->lParam);
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return ::SendMessageW(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return ::PostMessageW(m_hWnd, message, wParam, lParam);
}

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapse, TIMERPROC proc) { return ::SetTimer(m_hWnd, id, elapse, proc); }
BOOL CWnd::KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }

// The base handlers: default handling, and the control's turn where MFC gives it.
int CWnd::OnCreate(LPCREATESTRUCT) { return static_cast<int>(Default()); }
// The parameters of these handlers are unnamed because Default takes the values from the current
// frame: a derived handler that passes on changed arguments doesn't change the outcome.
void CWnd::OnDestroy() { Default(); }
void CWnd::OnNcDestroy() { Default(); }
void CWnd::OnPaint() { Default(); }
BOOL CWnd::OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnSizing(UINT, RECT*) { Default(); }
void CWnd::OnMove(int, int) { Default(); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnClose() { Default(); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
void CWnd::OnEnable(BOOL) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnMButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnMButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnMouseHover(UINT, CPoint) { Default(); }
void CWnd::OnMouseLeave() { Default(); }
BOOL CWnd::OnMouseWheel(UINT, short, CPoint) { return static_cast<BOOL>(Default()); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyDown(UINT, UINT, UINT) { Default(); }
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) { return static_cast<BOOL>(Default()); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnActivate(UINT, CWnd*, BOOL) { Default(); }
BOOL CWnd::OnNcActivate(BOOL) { return static_cast<BOOL>(Default()); }
void CWnd::OnSysCommand(UINT, LPARAM) { Default(); }
void CWnd::OnInitMenu(CMenu*) { Default(); }
void CWnd::OnInitMenuPopup(CMenu*, UINT, BOOL) { Default(); }
void CWnd::OnContextMenu(CWnd*, CPoint) { Default(); }
BOOL CWnd::OnCopyData(CWnd*, COPYDATASTRUCT*) { return static_cast<BOOL>(Default()); }
void CWnd::OnGetMinMaxInfo(MINMAXINFO*) { Default(); }
void CWnd::OnWindowPosChanged(WINDOWPOS*) { Default(); }
LRESULT CWnd::OnNcHitTest(CPoint) { return Default(); }
void CWnd::OnNcPaint() { Default(); }
HCURSOR CWnd::OnQueryDragIcon() { return reinterpret_cast<HCURSOR>(Default()); }
int CWnd::OnMouseActivate(CWnd*, UINT, UINT) { return static_cast<int>(Default()); }
void CWnd::OnCaptureChanged(CWnd*) { Default(); }

// Offers the choice to the child being coloured. If it has no handler or returns no brush, the
// default handling decides.
HBRUSH CWnd::OnCtlColor(CDC* dc, CWnd* window, UINT)
{
    LRESULT r = 0;
    // The frame tells which colour message this is; outside a dispatch it counts as one for a
    // static control.
    UINT message = t_current ? t_current->message : WM_CTLCOLORSTATIC;
    if (window && window->OnChildNotify(message, reinterpret_cast<WPARAM>(dc->m_hDC),
                                        reinterpret_cast<LPARAM>(window->m_hWnd), &r))
        return reinterpret_cast<HBRUSH>(r);
    return reinterpret_cast<HBRUSH>(Default());
}

// The control draws itself if it takes the reflected message; otherwise the default handling runs.
void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT item)
{
    LRESULT r = 0;
    if (CWnd* c = FromHandle(item->hwndItem);
        c && c->OnChildNotify(WM_DRAWITEM, item->CtlID, reinterpret_cast<LPARAM>(item), &r))
        return;
    Default();
}

void CWnd::OnMeasureItem(int id, LPMEASUREITEMSTRUCT item)
{
    LRESULT r = 0;
    // Looked up by id because a MEASUREITEMSTRUCT holds no window handle.
    if (CWnd* c = GetDlgItem(id); c && c->OnChildNotify(WM_MEASUREITEM, id, reinterpret_cast<LPARAM>(item), &r))
        return;
    Default();
}

void CWnd::OnHScroll(UINT code, UINT pos, CScrollBar* bar)
{
    LRESULT r = 0;
    // The sender may be another kind of control, such as a slider, so it is used as a plain CWnd.
    // Null means there is no control to ask.
    auto* c = reinterpret_cast<CWnd*>(bar);
    // Packs the parameters back into message form, where the position keeps just its low 16 bits.
    if (c && c->OnChildNotify(WM_HSCROLL, MAKEWPARAM(code, pos), reinterpret_cast<LPARAM>(c->m_hWnd), &r))
        return;
    Default();
}

void CWnd::OnVScroll(UINT code, UINT pos, CScrollBar* bar)
{
    LRESULT r = 0;
    // Treated as in OnHScroll; a slider with TBS_VERT arrives here.
    auto* c = reinterpret_cast<CWnd*>(bar);
    if (c && c->OnChildNotify(WM_VSCROLL, MAKEWPARAM(code, pos), reinterpret_cast<LPARAM>(c->m_hWnd), &r))
        return;
    Default();
}
