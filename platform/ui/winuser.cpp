// The USER calls on window handles, the window classes and the cursors.
#include "winuser.h"

#include "cwnd.h"
#include "paths.h"
#include "ticks.h"
#include "message_queue.h"
#include "window_host.h"
#include "window_registry.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QWindow>

#include <map>
#include <mutex>

namespace {

std::mutex g_classLock;
std::map<std::u16string, WindowClassInfo> g_classes; // keys in upper case

// Upper-casing makes class names match without regard to case. A null name gives the empty key.
std::u16string ClassKey(const char16_t* name)
{
    std::u16string k = name ? name : u"";
    for (auto& c : k)
        c = ToUpperChar(c);
    return k;
}

QWidget* WidgetOf(HWND h)
{
    WindowHost* host = HostOf(h);
    return host ? host->Widget() : nullptr;
}

// For a top-level window this includes the frame; a child gives its widget's area mapped to the
// screen. Without a widget the rectangle is empty.
QRect ScreenRect(HWND h)
{
    QWidget* w = WidgetOf(h);
    if (!w)
        return {};
    if (w->isWindow())
        return w->frameGeometry();
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

// RECT's right and bottom lie one past the last pixel, while QRect::right() is the last pixel
// itself. Left 10 and width 5 give 15 here, where right() would give 14.
RECT ToRect(const QRect& r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }

// What an HCURSOR points to: an entry in LoadCursorW's table or an object allocated by
// LoadCursorFromFileW.
struct Cursor {
    QCursor cursor;
};

HCURSOR g_currentCursor = nullptr;

} // namespace

void RegisterHostClass(const char16_t* className, HostFactory factory, ObjectFactory object, UINT classStyle)
{
    std::lock_guard<std::mutex> g(g_classLock);
    // Registering a name again overwrites the fields set below but keeps the entry's cursor and
    // background.
    WindowClassInfo& info = g_classes[ClassKey(className)];
    info.name = className;
    info.factory = factory;
    info.object = object;
    info.style = classStyle;
    info.dialog = EqualsNoCase(className, WC_DIALOG);
}

bool FindWindowClass(const char16_t* className, WindowClassInfo& info)
{
    std::lock_guard<std::mutex> g(g_classLock);
    auto it = g_classes.find(ClassKey(className && *className ? className : u"AfxWnd"));
    if (it == g_classes.end())
        return false;
    // Copied out under the lock, so the caller holds no reference into the table.
    info = it->second;
    return true;
}

WORD RegisterClassW(const WNDCLASSW* wc)
{
    EnsureWindowLayer();
    // A value below 0x10000 is a class atom in the Windows API, not a pointer to text, and must
    // not be read as a string.
    if (!wc || !wc->lpszClassName || reinterpret_cast<std::uintptr_t>(wc->lpszClassName) < 0x10000)
        return 0;
    std::lock_guard<std::mutex> g(g_classLock);
    std::u16string key = ClassKey(wc->lpszClassName);
    // A taken name fails here, unlike in RegisterHostClass, which overwrites the entry.
    if (g_classes.count(key))
        return 0;
    WindowClassInfo info;
    info.name = wc->lpszClassName;
    // A class registered as a copy of another keeps that class's behaviour.
    for (auto& [k, c] : g_classes)
        if (wc->lpfnWndProc && reinterpret_cast<void*>(c.factory) == wc->lpfnWndProc)
            info.factory = c.factory, info.object = c.object, info.dialog = c.dialog;
    info.style = wc->style;
    info.cursor = wc->hCursor;
    info.background = wc->hbrBackground;
    g_classes[key] = info;
    // The entry just added makes the size at least 1, so success is nonzero.
    return static_cast<WORD>(g_classes.size());
}

BOOL GetClassInfoW(HINSTANCE, LPCWSTR className, WNDCLASSW* wc)
{
    EnsureWindowLayer();
    WindowClassInfo info;
    if (!wc || !FindWindowClass(className, info))
        return FALSE;
    *wc = WNDCLASSW{};
    wc->style = info.style;
    // The factory's address serves as the window procedure. RegisterClassW compares it with the
    // known factories, so passing this structure back under a new name yields a class with the
    // same host.
    wc->lpfnWndProc = reinterpret_cast<void*>(info.factory);
    wc->hCursor = info.cursor;
    wc->hbrBackground = info.background;
    // This is the caller's own pointer, valid only as long as the caller's string.
    wc->lpszClassName = className;
    return TRUE;
}

int GetClassNameW(HWND window, LPWSTR buffer, int size)
{
    WindowHost* h = HostOf(window);
    if (!h || !buffer || size <= 0)
        return 0;
    WideCopy(buffer, size, h->m_className.c_str());
    // Measured in the buffer, so a shortened name reports the length stored there, not the full
    // one.
    return static_cast<int>(WideLength(buffer));
}

BOOL IsWindow(HWND window) { return window && registry::IsAlive(window) ? TRUE : FALSE; }

HWND FindWindowW(LPCWSTR className, LPCWSTR windowName) { return registry::FindTopLevel(className, windowName); }

HWND GetParent(HWND window)
{
    WindowHost* h = HostOf(window);
    return h ? (h->m_parent ? h->m_parent : h->m_owner) : nullptr;
}

int GetDlgCtrlID(HWND window)
{
    WindowHost* h = HostOf(window);
    return h ? h->m_id : 0;
}

HWND GetDlgItem(HWND dialog, int id)
{
    WindowHost* h = HostOf(dialog);
    if (!h)
        return nullptr;
    // Direct children only, in list order; with duplicate ids the first one wins.
    for (HWND c : h->m_children)
        if (WindowHost* ch = HostOf(c); ch && ch->m_id == id)
            return c;
    return nullptr;
}

BOOL IsWindowVisible(HWND window)
{
    QWidget* w = WidgetOf(window);
    // False as well when an ancestor is hidden, whereas the WS_VISIBLE bit from GetWindowLongW
    // looks at the window's own state.
    return w && w->isVisible() ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND window)
{
    WindowHost* h = HostOf(window);
    // Looks at the window's own style only; a disabled parent does not count.
    return h && !(h->m_style & WS_DISABLED) ? TRUE : FALSE;
}

BOOL ShowWindow(HWND window, int command)
{
    WindowHost* h = HostOf(window);
    QWidget* w = h ? h->Widget() : nullptr;
    if (!w)
        return FALSE;
    // A child shown inside a hidden parent is not visible to Qt, yet not hidden itself, and counts
    // as shown here.
    BOOL wasVisible = w->isVisible() || !w->isHidden();
    bool show = command != SW_HIDE;
    // Sent before the widget changes, and only when the shown state flips: minimising a window
    // that is already shown sends nothing.
    if (show != static_cast<bool>(!w->isHidden()))
        ::SendMessageW(window, WM_SHOWWINDOW, show, 0);
    // The message handler may have destroyed the window, so the host and widget are looked up
    // again.
    if (!(h = HostOf(window)) || !(w = h->Widget()))
        return wasVisible;
    // A child is just shown or hidden; the minimise and maximise commands merely show it.
    if (!h->IsTopLevel()) {
        w->setVisible(show);
        return wasVisible;
    }
    // The program's own choice wins over the owner's minimising.
    h->m_hiddenWithOwner = false;
    // A show that activates brings the window to the front.
    if (command != SW_HIDE && command != SW_SHOWMINIMIZED && command != SW_MINIMIZE &&
        command != SW_SHOWMINNOACTIVE && command != SW_SHOWNOACTIVATE && command != SW_SHOWNA)
        registry::Raise(window);
    switch (command) {
    case SW_HIDE: w->hide(); break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE: w->showMinimized(); break;
    case SW_SHOWMAXIMIZED: w->showMaximized(); break;
    case SW_SHOWNORMAL:
    case SW_RESTORE: w->showNormal(); break;
    case SW_SHOWNOACTIVATE:
    case SW_SHOWNA:
        // Set around this one show only, or later shows of the window would not activate it
        // either.
        w->setAttribute(Qt::WA_ShowWithoutActivating);
        w->show();
        w->setAttribute(Qt::WA_ShowWithoutActivating, false);
        break;
    // SW_SHOW has no case of its own and lands here.
    default:
        if (w->isMinimized())
            w->showNormal();
        else
            w->show();
        break;
    }
    return wasVisible;
}

// Returns whether the window was disabled before, not whether the call worked.
BOOL EnableWindow(HWND window, BOOL enable)
{
    WindowHost* h = HostOf(window);
    if (!h || !h->Widget())
        return FALSE;
    BOOL wasDisabled = (h->m_style & WS_DISABLED) ? TRUE : FALSE;
    // Nothing to do when the state already fits: enabling a window that is not disabled compares
    // true with true and returns without a message or repaint.
    if (static_cast<bool>(enable) == !wasDisabled)
        return wasDisabled;
    h->m_style = enable ? (h->m_style & ~WS_DISABLED) : (h->m_style | WS_DISABLED);
    h->Widget()->setEnabled(enable != FALSE);
    ::SendMessageW(window, WM_ENABLE, enable, 0);
    // The WM_ENABLE handler may have destroyed the window, so it is looked up again before the
    // repaint.
    if (WindowHost* again = HostOf(window); again && again->Widget())
        again->Invalidate(QRect(QPoint(0, 0), again->Widget()->size()), true);
    return wasDisabled;
}

BOOL DestroyWindow(HWND window)
{
    CWnd* w = CWnd::FromHandle(window);
    return w ? w->DestroyWindow() : FALSE;
}

BOOL GetClientRect(HWND window, RECT* rect)
{
    QWidget* w = WidgetOf(window);
    if (!w || !rect)
        return FALSE;
    *rect = {0, 0, w->width(), w->height()};
    return TRUE;
}

BOOL GetWindowRect(HWND window, RECT* rect)
{
    if (!rect || !WidgetOf(window))
        return FALSE;
    *rect = ToRect(ScreenRect(window));
    return TRUE;
}

BOOL ClientToScreen(HWND window, POINT* p)
{
    QWidget* w = WidgetOf(window);
    if (!w || !p)
        return FALSE;
    QPoint g = w->mapToGlobal(QPoint(p->x, p->y));
    *p = {g.x(), g.y()};
    return TRUE;
}

BOOL ScreenToClient(HWND window, POINT* p)
{
    QWidget* w = WidgetOf(window);
    if (!w || !p)
        return FALSE;
    QPoint c = w->mapFromGlobal(QPoint(p->x, p->y));
    *p = {c.x(), c.y()};
    return TRUE;
}

BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase)
{
    WindowHost* h = HostOf(window);
    if (!h || !h->Widget())
        return FALSE;
    // A null rect means the whole widget. Right and bottom are exclusive, so {10, 10, 30, 20}
    // becomes 20 by 10 pixels.
    QRect r = rect ? QRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top)
                   : QRect(QPoint(0, 0), h->Widget()->size());
    h->Invalidate(r, erase != FALSE);
    return TRUE;
}

BOOL UpdateWindow(HWND window)
{
    WindowHost* h = HostOf(window);
    if (!h || !h->Surface())
        return FALSE;
    // repaint() paints at once instead of waiting for the event loop. A hidden surface is left
    // alone, and the call still succeeds.
    if (h->Surface()->isVisible())
        h->Surface()->repaint();
    return TRUE;
}

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL)
{
    QWidget* w = WidgetOf(window);
    if (!w)
        return FALSE;
    // Qt takes a child's position relative to its parent. Negative sizes become 0.
    w->setGeometry(x, y, std::max(width, 0), std::max(height, 0));
    return TRUE;
}

BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    WindowHost* h = HostOf(window);
    QWidget* w = h ? h->Widget() : nullptr;
    if (!w)
        return FALSE;
    if (!(flags & SWP_NOZORDER)) {
        if (h->IsTopLevel() && (insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST)) {
            bool top = insertAfter == HWND_TOPMOST;
            // Changing a window flag makes Qt hide the widget, so this is done only on a real
            // change, and a visible window is shown again afterwards.
            if (top != static_cast<bool>(w->windowFlags() & Qt::WindowStaysOnTopHint)) {
                bool visible = w->isVisible();
                w->setWindowFlag(Qt::WindowStaysOnTopHint, top);
                h->m_exStyle = top ? (h->m_exStyle | WS_EX_TOPMOST) : (h->m_exStyle & ~WS_EX_TOPMOST);
                if (visible)
                    w->show();
            }
            // Clearing the topmost state leaves the window's place in the registry as it is.
            if (top)
                registry::Raise(window);
        } else if (insertAfter == HWND_BOTTOM) {
            w->lower();
            registry::Lower(window);
        } else if (insertAfter == HWND_TOP) {
            w->raise();
            registry::Raise(window);
            // The owned windows come after their owner, which would otherwise cover them.
            if (h->IsTopLevel())
                h->RaiseOwnedWindows();
        } else if (QWidget* after = WidgetOf(insertAfter)) {
            // stackUnder works between siblings. The registry call records the order of top-level
            // windows and ignores children, which are not in its stack.
            w->stackUnder(after);
            registry::PlaceBehind(window, insertAfter);
        }
    }
    // Starts from the present geometry and replaces only what the flags allow, so position and
    // size change in one step. With SWP_NOSIZE, a 300 by 200 window moved to 10, 20 stays 300 by
    // 200.
    QRect g = w->geometry();
    if (!(flags & SWP_NOMOVE))
        g.moveTo(x, y);
    if (!(flags & SWP_NOSIZE))
        g.setSize(QSize(std::max(cx, 0), std::max(cy, 0)));
    if (g != w->geometry())
        w->setGeometry(g);
    // Shown last, so the window appears at its final place. Going through ShowWindow also sends
    // WM_SHOWWINDOW; with both flags set the window ends up hidden.
    if (flags & SWP_SHOWWINDOW)
        ShowWindow(window, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    if (flags & SWP_HIDEWINDOW)
        ShowWindow(window, SW_HIDE);
    return TRUE;
}

BOOL SetWindowTextW(HWND window, LPCWSTR text)
{
    WindowHost* h = HostOf(window);
    if (!h)
        return FALSE;
    h->m_text = text ? text : u"";
    // The registry holds its own copy of the title, which FindWindowW searches; without this it
    // would match the old text.
    registry::SetTitle(window, h->m_text);
    if (h->IsTopLevel() && h->Widget())
        h->Widget()->setWindowTitle(QString::fromStdU16String(h->m_text));
    h->ApplyText();
    return TRUE;
}

int GetWindowTextW(HWND window, LPWSTR buffer, int size)
{
    WindowHost* h = HostOf(window);
    if (!h || !buffer || size <= 0)
        return 0;
    WideCopy(buffer, static_cast<size_t>(size), h->m_text.c_str());
    return static_cast<int>(WideLength(buffer));
}

LONG GetWindowLongW(HWND window, int index)
{
    WindowHost* h = HostOf(window);
    if (!h)
        return 0;
    switch (index) {
    // WS_VISIBLE is worked out from the widget rather than read from m_style.
    case GWL_STYLE: return static_cast<LONG>(h->m_style | (h->Widget() && !h->Widget()->isHidden() ? WS_VISIBLE : 0));
    case GWL_EXSTYLE: return static_cast<LONG>(h->m_exStyle);
    case GWL_ID: return h->m_id;
    }
    return 0;
}

LONG SetWindowLongW(HWND window, int index, LONG value)
{
    WindowHost* h = HostOf(window);
    if (!h)
        return 0;
    // Read through GetWindowLongW so that the old style includes the WS_VISIBLE bit.
    LONG old = GetWindowLongW(window, index);
    switch (index) {
    case GWL_STYLE:
        // The visible bit is dropped, so writing a style neither shows nor hides the window; that
        // is ShowWindow's job.
        h->m_style = static_cast<DWORD>(value) & ~WS_VISIBLE;
        h->ApplyStyle();
        break;
    case GWL_EXSTYLE: h->m_exStyle = static_cast<DWORD>(value); break;
    case GWL_ID: h->m_id = value; break;
    }
    return old;
}

HDC GetDC(HWND window)
{
    WindowHost* h = HostOf(window);
    if (!h)
        return nullptr;
    if (h->HasBacking() || (h->Widget() && h->Widget()->isVisible()))
        return gdi::CreateWindowDC(window, h->Backing(), true);
    // A window not yet on the screen gets its pixels with the first drawing:
    // a DC taken to measure text does not make it a surface of its size.
    HDC dc = gdi::CreateWindowDC(window, nullptr, true);
    // Captures the handle, not the host: the window may be gone by the first drawing, and the
    // lookup then gives no pixels.
    gdi::GetDC(dc)->pixelsWhenUsed = [window]() -> std::shared_ptr<gdi::Bitmap> {
        WindowHost* host = HostOf(window);
        return host ? host->Backing() : nullptr;
    };
    return dc;
}

HDC GetWindowDC(HWND window) { return GetDC(window); }
// GetDC makes a new DC on each call, so releasing one deletes it.
int ReleaseDC(HWND, HDC dc) { return DeleteDC(dc); }

BOOL SetLayeredWindowAttributes(HWND window, COLORREF key, BYTE alpha, DWORD flags)
{
    WindowHost* h = HostOf(window);
    if (!h || !h->Widget() || !(h->m_exStyle & WS_EX_LAYERED))
        return FALSE;
    // Masked to 24 bits, a key cannot be negative, which leaves -1 free to mean no colour key.
    h->m_layeredKey = (flags & LWA_COLORKEY) ? static_cast<LONG>(key & 0xFFFFFF) : -1;
    // Without LWA_ALPHA the window turns fully opaque again; an alpha of 51 gives an opacity of
    // 0.2.
    if (h->IsTopLevel())
        h->Widget()->setWindowOpacity((flags & LWA_ALPHA) ? alpha / 255.0 : 1.0);
    h->Invalidate(QRect(QPoint(0, 0), h->Widget()->size()), false);
    return TRUE;
}

BOOL FlashWindow(HWND window, BOOL)
{
    WindowHost* h = HostOf(window);
    if (!h || !h->TopWidget())
        return FALSE;
    QApplication::alert(h->TopWidget());
    return TRUE;
}

HWND SetCapture(HWND window)
{
    HWND old = GetCapture();
    QWidget* w = WidgetOf(window);
    if (!w || old == window)
        return old;
    // The old holder is told before the grab moves, with the new holder in lParam; ReleaseCapture
    // sends 0 there. Capturing again for the same window has already returned above.
    if (old)
        ::SendMessageW(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(window));
    w->grabMouse();
    return old;
}

BOOL ReleaseCapture()
{
    QWidget* g = QWidget::mouseGrabber();
    if (!g)
        return TRUE;
    // Looked up while the grab still exists. The message goes out after the release, so its
    // handler finds the capture already given up.
    HWND old = WindowOfWidget(g);
    g->releaseMouse();
    if (old)
        ::SendMessageW(old, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

HWND GetCapture() { return WindowOfWidget(QWidget::mouseGrabber()); }

HWND SetFocus(HWND window)
{
    HWND old = GetFocus();
    if (QWidget* w = WidgetOf(window)) {
        // Only a top-level window is activated as well; a child just becomes the focus widget
        // within its own window.
        if (w->isWindow())
            w->activateWindow();
        w->setFocus(Qt::OtherFocusReason);
    }
    return old;
}

HWND GetFocus() { return WindowOfWidget(QApplication::focusWidget()); }
// Qt knows only this application's windows, so the result is null while another program is in
// front.
HWND GetForegroundWindow() { return WindowOfWidget(QApplication::activeWindow()); }
HWND GetActiveWindow() { return GetForegroundWindow(); }

BOOL TrackMouseEvent(TRACKMOUSEEVENT* track)
{
    WindowHost* h = track ? HostOf(track->hwndTrack) : nullptr;
    if (!h || !h->Widget())
        return FALSE;
    if (track->dwFlags & TME_CANCEL) {
        // Clears just the requests named along with TME_CANCEL: cancelling the hover leaves a
        // leave request standing.
        h->m_trackFlags &= ~track->dwFlags;
        if (h->m_hoverTimer && !(h->m_trackFlags & TME_HOVER))
            h->m_hoverTimer->stop();
        return TRUE;
    }
    h->m_trackFlags |= track->dwFlags & (TME_HOVER | TME_LEAVE);
    if (track->dwFlags & TME_HOVER) {
        if (!h->m_hoverTimer) {
            // The widget is the timer's parent and deletes it. The timer is made once and reused
            // for later requests.
            h->m_hoverTimer = new QTimer(h->Widget());
            h->m_hoverTimer->setSingleShot(true);
            HWND hwnd = track->hwndTrack;
            QObject::connect(h->m_hoverTimer, &QTimer::timeout, [hwnd] {
                // Found again by handle, since the window may have changed between the request and
                // the timeout.
                WindowHost* host = HostOf(hwnd);
                if (!host || !(host->m_trackFlags & TME_HOVER) || !host->Widget())
                    return;
                // One request gives one WM_MOUSEHOVER; the window must ask again for the next.
                host->m_trackFlags &= ~TME_HOVER;
                QPoint p = host->Widget()->mapFromGlobal(QCursor::pos());
                ::PostMessageW(hwnd, WM_MOUSEHOVER, 0, MAKELPARAM(p.x(), p.y()));
            });
        }
        DWORD t = track->dwHoverTime == HOVER_DEFAULT ? 400 : track->dwHoverTime;
        // Starting a running timer restarts it, so a repeated request begins the wait anew. A time
        // of 0 becomes 1 ms.
        h->m_hoverTimer->start(static_cast<int>(std::max<DWORD>(t, 1)));
    }
    return TRUE;
}

BOOL GetCursorPos(POINT* p)
{
    if (!p)
        return FALSE;
    QPoint c = QCursor::pos();
    *p = {c.x(), c.y()};
    return TRUE;
}

BOOL SetCursorPos(int x, int y)
{
    QCursor::setPos(x, y);
    return TRUE;
}

SHORT GetKeyState(int key)
{
    // Asks the window system for the modifiers held now, while the left button's state comes from
    // the last mouse event.
    Qt::KeyboardModifiers m = QGuiApplication::queryKeyboardModifiers();
    bool down = false;
    switch (key) {
    case VK_SHIFT: down = m & Qt::ShiftModifier; break;
    case VK_CONTROL: down = m & Qt::ControlModifier; break;
    case VK_MENU: down = m & Qt::AltModifier; break;
    case VK_LBUTTON: down = LeftButtonDown(); break;
    }
    // The high bit means down, which makes the SHORT negative. Keys without a case above report as
    // up.
    return down ? static_cast<SHORT>(0x8000) : 0;
}

SHORT GetAsyncKeyState(int key) { return GetKeyState(key); }

HWND WindowFromPoint(POINT p) { return WindowOfWidget(QApplication::widgetAt(p.x, p.y)); }

DWORD GetMessagePos()
{
    QPoint c = QCursor::pos();
    // x goes in the low word and y in the high one. A negative coordinate wraps, -1 becoming
    // 0xFFFF, so readers must take each word as signed.
    return MAKELONG(static_cast<WORD>(c.x()), static_cast<WORD>(c.y()));
}

DWORD GetMessageTime() { return GetTickCount(); }

HCURSOR LoadCursorW(HINSTANCE, LPCWSTR name)
{
    static std::map<std::uintptr_t, Cursor> shapes;
    static std::mutex lock;
    // The name is a number carried in a pointer, not text, and is never dereferenced.
    std::uintptr_t id = reinterpret_cast<std::uintptr_t>(name);
    Qt::CursorShape shape;
    switch (id) {
    case 32512: shape = Qt::ArrowCursor; break;
    case 32513: shape = Qt::IBeamCursor; break;
    case 32514: shape = Qt::WaitCursor; break;
    case 32515: shape = Qt::CrossCursor; break;
    case 32642: shape = Qt::SizeFDiagCursor; break;
    case 32643: shape = Qt::SizeBDiagCursor; break;
    case 32644: shape = Qt::SizeHorCursor; break;
    case 32645: shape = Qt::SizeVerCursor; break;
    case 32646: shape = Qt::SizeAllCursor; break;
    case 32648: shape = Qt::ForbiddenCursor; break;
    case 32649: shape = Qt::PointingHandCursor; break;
    default: return nullptr;
    }
    // Finding and inserting under one lock gives every caller the same handle for a shape, which
    // DestroyCursor's comparison relies on.
    std::lock_guard<std::mutex> g(lock);
    auto it = shapes.find(id);
    if (it == shapes.end())
        it = shapes.emplace(id, Cursor{QCursor(shape)}).first;
    // A std::map does not move its entries, so the handle stays valid as other shapes are added.
    return reinterpret_cast<HCURSOR>(&it->second);
}

HCURSOR LoadCursorFromFileW(LPCWSTR path)
{
    QPixmap p(QString::fromStdString(NativePath(CString(path))));
    if (p.isNull())
        return nullptr;
    // The caller owns this one and frees it with DestroyCursor.
    return reinterpret_cast<HCURSOR>(new Cursor{QCursor(p)});
}

HCURSOR SetCursor(HCURSOR cursor)
{
    HCURSOR old = g_currentCursor;
    g_currentCursor = cursor;
    // While the mouse is grabbed, the grabbing widget decides the cursor even if the pointer is
    // over another one.
    QWidget* target = QWidget::mouseGrabber();
    if (!target)
        target = QApplication::widgetAt(QCursor::pos());
    if (HWND h = WindowOfWidget(target)) {
        if (WindowHost* host = HostOf(h); host && host->Surface()) {
            // A null cursor hides the pointer.
            const QCursor& c = cursor ? reinterpret_cast<Cursor*>(cursor)->cursor : QCursor(Qt::BlankCursor);
            // Skips setting a shape that is already there. Cursors made from pixmaps all report
            // BitmapCursor, so the shape cannot tell them apart and they are set each time.
            if (host->Surface()->cursor().shape() != c.shape() || c.shape() == Qt::BitmapCursor)
                host->Surface()->setCursor(c);
        }
    }
    return old;
}

HCURSOR GetCursor() { return g_currentCursor; }

BOOL DestroyCursor(HCURSOR cursor)
{
    // The system shapes are shared; only cursors from files are freed.
    for (LPCWSTR id : {IDC_ARROW, IDC_IBEAM, IDC_WAIT, IDC_CROSS, IDC_SIZENWSE, IDC_SIZENESW, IDC_SIZEWE, IDC_SIZENS,
                       IDC_SIZEALL, IDC_NO, IDC_HAND})
        if (LoadCursorW(nullptr, id) == cursor)
            return TRUE;
    // Anything left must come from LoadCursorFromFileW; deleting null does nothing.
    delete reinterpret_cast<Cursor*>(cursor);
    return TRUE;
}

int GetSystemMetrics(int index)
{
    QScreen* s = QGuiApplication::primaryScreen();
    QRect g = s ? s->geometry() : QRect(0, 0, 1024, 768);
    switch (index) {
    case SM_CXSCREEN: return g.width();
    case SM_CYSCREEN: return g.height();
    // The available geometry leaves out panels and task bars, unlike the full screen size above.
    case SM_CXFULLSCREEN: return s ? s->availableGeometry().width() : g.width();
    case SM_CYFULLSCREEN: return s ? s->availableGeometry().height() : g.height();
    case SM_CXVSCROLL:
    case SM_CYHSCROLL: return QApplication::style() ? QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 17;
    case SM_CYCAPTION: return 23;
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return 3;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR: return 32;
    case SM_CXSMICON:
    case SM_CYSMICON: return 16;
    case SM_CMONITORS: return static_cast<int>(QGuiApplication::screens().size());
    }
    // An index not listed gives 0, like a metric whose value is 0.
    return 0;
}

BOOL SystemParametersInfoW(UINT action, UINT, void* out, UINT)
{
    // Only the work area is supported; other actions fail and leave the output untouched.
    if (action != SPI_GETWORKAREA || !out)
        return FALSE;
    QScreen* s = QGuiApplication::primaryScreen();
    *static_cast<RECT*>(out) = ToRect(s ? s->availableGeometry() : QRect(0, 0, 1024, 768));
    return TRUE;
}

UINT GetDoubleClickTime() { return static_cast<UINT>(QApplication::doubleClickInterval()); }
