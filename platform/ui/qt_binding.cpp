// The one place where Qt events become window messages.
#include "window_host.h"

#include "ticks.h"
#include "window_registry.h"

#include <QApplication>
#include <QBitmap>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QWheelEvent>

namespace {

Qt::MouseButtons g_buttons;

UINT KeyFlags(Qt::KeyboardModifiers mods, Qt::MouseButtons buttons)
{
    UINT f = 0;
    if (buttons & Qt::LeftButton)
        f |= MK_LBUTTON;
    if (buttons & Qt::RightButton)
        f |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton)
        f |= MK_MBUTTON;
    if (mods & Qt::ShiftModifier)
        f |= MK_SHIFT;
    if (mods & Qt::ControlModifier)
        f |= MK_CONTROL;
    return f;
}

// A double click is a second press unless the window's class asks for
// double clicks (CS_DBLCLKS).
UINT MouseMessage(QEvent::Type type, Qt::MouseButton button, bool doubleClicks)
{
    if (type == QEvent::MouseButtonDblClick && !doubleClicks)
        type = QEvent::MouseButtonPress;
    int base = button == Qt::RightButton ? WM_RBUTTONDOWN : button == Qt::MiddleButton ? WM_MBUTTONDOWN : WM_LBUTTONDOWN;
    switch (type) {
    case QEvent::MouseButtonPress: return base;
    case QEvent::MouseButtonRelease: return base + 1;
    case QEvent::MouseButtonDblClick: return base + 2;
    default: return WM_MOUSEMOVE;
    }
}

UINT VirtualKey(const QKeyEvent* e)
{
    int k = e->key();
    if (k >= Qt::Key_A && k <= Qt::Key_Z)
        return 'A' + (k - Qt::Key_A);
    if (k >= Qt::Key_0 && k <= Qt::Key_9)
        return '0' + (k - Qt::Key_0);
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24)
        return VK_F1 + (k - Qt::Key_F1);
    switch (k) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_End: return VK_END;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    }
    QString t = e->text();
    return t.size() == 1 && t[0].unicode() < 128 ? t[0].toUpper().unicode() : 0;
}

// The window whose move or size a mouse event may be tracking: the first
// that is not a child. An owned popup is such a window itself; its owner is
// no parent of it.
HWND TopLevelOf(HWND h)
{
    for (WindowHost* host = registry::Host(h); host && host->m_parent && !host->IsTopLevel(); host = registry::Host(h))
        h = host->m_parent;
    return h;
}

// An owner named by one of its children owns through its top-level window,
// as on the desktop.
bool IsOwnedBy(const WindowHost* owned, HWND owner)
{
    return owned && owned->m_owner && TopLevelOf(owned->m_owner) == owner;
}

struct ScopeGuard {
    WindowHost::NativeScope*& slot;
    WindowHost::NativeScope* saved;
    ScopeGuard(WindowHost::NativeScope*& s, WindowHost::NativeScope* now) : slot(s), saved(s) { slot = now; }
    ~ScopeGuard() { slot = saved; }
};

} // namespace

bool LeftButtonDown() { return (g_buttons & Qt::LeftButton) != 0; }

// As the desktop does: the windows a window owns go while it is minimised
// and come back with it; those hidden before stay hidden. A modal dialog
// stays: hiding it would end its loop here.
void WindowHost::ShowOwnedWindows(bool show)
{
    for (HWND top : registry::TopLevelWindows()) {
        WindowHost* owned = registry::Host(top);
        QWidget* w = IsOwnedBy(owned, m_hwnd) ? owned->Widget() : nullptr;
        if (!w || w->isModal())
            continue;
        if (!show && w->isVisible()) {
            owned->m_hiddenWithOwner = true;
            w->hide();
            owned->ShowOwnedWindows(false);
        } else if (show && owned->m_hiddenWithOwner) {
            owned->m_hiddenWithOwner = false;
            w->setAttribute(Qt::WA_ShowWithoutActivating);
            w->show();
            w->setAttribute(Qt::WA_ShowWithoutActivating, false);
            owned->ShowOwnedWindows(true);
        }
    }
}

// Owned windows stay in front of their owner, also where a window manager
// brings the owner forward on a click or on activation.
void WindowHost::RaiseOwnedWindows()
{
    for (HWND top : registry::TopLevelWindows()) {
        WindowHost* owned = registry::Host(top);
        QWidget* w = IsOwnedBy(owned, m_hwnd) ? owned->Widget() : nullptr;
        if (w && w->isVisible()) {
            w->raise();
            registry::Raise(top);
            owned->RaiseOwnedWindows();
        }
    }
}

// Turns one Qt event of the window's widget (or its viewport) into messages.
// Returns true when the event was handled here, including its default
// handling; false leaves it to the widget.
bool WindowHost::OnQtEvent(QWidget* receiver, QEvent* e)
{
    if (!m_wnd || !m_widget)
        return false;
    const QEvent::Type type = e->type();
    switch (type) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        auto* me = static_cast<QMouseEvent*>(e);
        g_buttons = me->buttons();
        WindowHost* top = registry::Host(TopLevelOf(m_hwnd));
        if (top && top->m_tracking && top->TrackMouse(receiver, e))
            return true;
        if (top && type == QEvent::MouseButtonPress)
            top->RaiseOwnedWindows();
        QPoint pt = receiver->mapTo(m_widget, me->position().toPoint());
        UINT msg = MouseMessage(type, me->button(), (m_classStyle & CS_DBLCLKS) != 0);
        WPARAM flags = KeyFlags(me->modifiers(), me->buttons());
        LPARAM lp = MAKELPARAM(pt.x(), pt.y());
        if (type == QEvent::MouseMove || type == QEvent::MouseButtonPress) {
            ::SendMessageW(m_hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(m_hwnd), MAKELPARAM(HTCLIENT, msg));
            if (!m_wnd)
                return true;
        }
        if (type == QEvent::MouseMove && (m_trackFlags & TME_HOVER) && m_hoverTimer)
            m_hoverTimer->start();
        QPoint g = me->globalPosition().toPoint();
        // A top-level window's own area may answer the hit test as its
        // caption: the press then moves the window instead of reaching it.
        if (type == QEvent::MouseButtonPress && me->button() == Qt::LeftButton && IsTopLevel() &&
            ::SendMessageW(m_hwnd, WM_NCHITTEST, 0, MAKELPARAM(g.x(), g.y())) == HTCAPTION) {
            BeginTracking(SC_MOVE);
            return true;
        }
        MSG m{m_hwnd, msg, flags, lp, GetTickCount(), {g.x(), g.y()}};
        if (WalkPreTranslate(m))
            return true;
        NativeScope scope{receiver, e, msg};
        ScopeGuard guard(m_scope, &scope);
        DispatchToWindow(m_wnd, msg, flags, lp);
        return true;
    }
    case QEvent::Wheel: {
        auto* we = static_cast<QWheelEvent*>(e);
        QPoint g = we->globalPosition().toPoint();
        WPARAM wp = MAKEWPARAM(KeyFlags(we->modifiers(), we->buttons()), we->angleDelta().y());
        LPARAM lp = MAKELPARAM(g.x(), g.y());
        MSG m{m_hwnd, WM_MOUSEWHEEL, wp, lp, GetTickCount(), {g.x(), g.y()}};
        if (WalkPreTranslate(m))
            return true;
        NativeScope scope{receiver, e, WM_MOUSEWHEEL};
        ScopeGuard guard(m_scope, &scope);
        DispatchToWindow(m_wnd, WM_MOUSEWHEEL, wp, lp);
        return true;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        auto* ke = static_cast<QKeyEvent*>(e);
        bool alt = ke->modifiers() & Qt::AltModifier;
        UINT msg = type == QEvent::KeyPress ? (alt ? WM_SYSKEYDOWN : WM_KEYDOWN) : (alt ? WM_SYSKEYUP : WM_KEYUP);
        WPARAM vk = VirtualKey(ke);
        LPARAM lp = 1 | (ke->isAutoRepeat() ? (1 << 30) : 0) | (type == QEvent::KeyRelease ? (3u << 30) : 0);
        MSG m{m_hwnd, msg, vk, lp, GetTickCount(), {}};
        if (WalkPreTranslate(m))
            return true;
        NativeScope scope{receiver, e, msg, WM_CHAR};
        scope.defer = true;
        ScopeGuard guard(m_scope, &scope);
        DispatchToWindow(m_wnd, msg, vk, lp);
        bool wantDefault = scope.wanted;
        QString text = type == QEvent::KeyPress ? ke->text() : QString();
        for (QChar ch : text) {
            if (!m_wnd)
                return true;
            scope.wanted = false;
            MSG c{m_hwnd, WM_CHAR, ch.unicode(), lp, GetTickCount(), {}};
            if (WalkPreTranslate(c)) {
                wantDefault = false;
                continue;
            }
            DispatchToWindow(m_wnd, WM_CHAR, ch.unicode(), lp);
            wantDefault = wantDefault && scope.wanted;
        }
        if (wantDefault && receiver != m_widget && receiver != Surface())
            return false; // an inner editor (KeyForwarding) takes the key itself
        if (wantDefault && m_wnd && m_native)
            m_native->BaseEvent(receiver, e);
        return true;
    }
    case QEvent::Paint: {
        auto* pe = static_cast<QPaintEvent*>(e);
        if (m_rendering)
            return false;
        QPoint offset = receiver->mapTo(m_widget, QPoint(0, 0));
        QRegion asked = pe->region().translated(offset);
        // Areas only drawn through a window DC are shown as drawn, without a paint.
        QRegion drawnOnly = m_flushOnly - m_invalid;
        QRegion toPaint = NativePaint() ? ((asked - drawnOnly).isEmpty() ? QRegion() : asked) : asked - drawnOnly;
        m_flushOnly -= asked;
        m_paintedNatively = false;
        m_drawnInPaint = QRegion();
        if (!toPaint.isEmpty()) {
            m_paintRegion = toPaint + (m_invalid & asked);
            m_invalid += m_paintRegion;
            m_inPaint = true;
            NativeScope scope{receiver, e, WM_PAINT};
            ScopeGuard guard(m_scope, &scope);
            DispatchToWindow(m_wnd, WM_PAINT, 0, 0);
            if (m_wnd && PaintsNonClient())
                DispatchToWindow(m_wnd, WM_NCPAINT, 1, 0);
            m_inPaint = false;
            m_invalid -= m_paintRegion;
        }
        QRegion blit = m_paintedNatively ? (m_drawnInPaint & asked) : asked;
        if (m_backing && !blit.isEmpty()) {
            QPainter p(receiver);
            p.setClipRegion(blit.translated(-offset));
            p.drawImage(-offset, m_backing->image);
        }
        if (m_layeredKey >= 0 && m_backing && receiver == m_widget && !m_region) {
            // The key colour is cut out of the window's shape.
            QColor key = gdi::ToQColor(static_cast<COLORREF>(m_layeredKey));
            // createMaskFromColor writes the colour's pixels as 1 (black) with
            // MaskOutColor too, and a bitmap's black pixels are the shape: the
            // shape is everything of another colour.
            m_widget->setMask(QBitmap::fromImage(m_backing->image.createMaskFromColor(key.rgb(), Qt::MaskInColor)));
        }
        return true;
    }
    case QEvent::Resize: {
        m_native->BaseEvent(receiver, e);
        if (receiver != m_widget)
            return true;
        Backing();
        Invalidate(QRect(QPoint(0, 0), m_widget->size()), true);
        UINT kind = m_widget->isMaximized() ? SIZE_MAXIMIZED : m_widget->isMinimized() ? SIZE_MINIMIZED : SIZE_RESTORED;
        ::SendMessageW(m_hwnd, WM_SIZE, kind, MAKELPARAM(m_widget->width(), m_widget->height()));
        return true;
    }
    case QEvent::Move: {
        m_native->BaseEvent(receiver, e);
        if (receiver == m_widget)
            ::SendMessageW(m_hwnd, WM_MOVE, 0, MAKELPARAM(m_widget->x(), m_widget->y()));
        return true;
    }
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        m_native->BaseEvent(receiver, e);
        ::SendMessageW(m_hwnd, type == QEvent::FocusIn ? WM_SETFOCUS : WM_KILLFOCUS, 0, 0);
        return true;
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate: {
        m_native->BaseEvent(receiver, e);
        if (!IsTopLevel() || receiver != m_widget)
            return true;
        bool active = type == QEvent::WindowActivate;
        if (active)
            RaiseOwnedWindows();
        ::SendMessageW(m_hwnd, WM_NCACTIVATE, active, 0);
        ::SendMessageW(m_hwnd, WM_ACTIVATE, active ? WA_ACTIVE : WA_INACTIVE, 0);
        return true;
    }
    case QEvent::WindowStateChange:
        m_native->BaseEvent(receiver, e);
        if (receiver == m_widget && IsTopLevel())
            ShowOwnedWindows(!m_widget->isMinimized());
        return true;
    case QEvent::Leave:
        m_native->BaseEvent(receiver, e);
        if (m_trackFlags & TME_LEAVE) {
            m_trackFlags = 0;
            if (m_hoverTimer)
                m_hoverTimer->stop();
            ::PostMessageW(m_hwnd, WM_MOUSELEAVE, 0, 0);
        }
        return true;
    case QEvent::Close:
        e->ignore(); // the window decides (WM_CLOSE)
        if (IsTopLevel())
            ::SendMessageW(m_hwnd, WM_CLOSE, 0, 0);
        return true;
    case QEvent::ContextMenu: {
        auto* ce = static_cast<QContextMenuEvent*>(e);
        LPARAM lp = MAKELPARAM(ce->globalPos().x(), ce->globalPos().y());
        NativeScope scope{receiver, e, WM_CONTEXTMENU};
        ScopeGuard guard(m_scope, &scope);
        DispatchToWindow(m_wnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_hwnd), lp);
        return true;
    }
    default:
        return false;
    }
}

namespace {

// Keys typed into a control's inner editor (the edit part of a combo box)
// are the control's keys.
class KeyForwarding : public QObject {
public:
    KeyForwarding(WindowHost* host, QObject* parent) : QObject(parent), m_host(host) {}
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease)
            return false;
        auto* w = qobject_cast<QWidget*>(watched);
        return w && m_host->OnQtEvent(w, e);
    }

private:
    WindowHost* m_host;
};

} // namespace

void ForwardKeys(WindowHost* host, QWidget* inner)
{
    if (inner)
        inner->installEventFilter(new KeyForwarding(host, inner));
}
