// System menus: one menu per window, made on demand and destroyed with the
// window; Alt+Space is caught before the focused control takes the space.
#include "system_menu.h"

#include "window_host.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <unordered_map>

namespace {

// Keyed by window handle. The map owns its menus, so a handle is destroyed before its entry is
// replaced or erased.
std::unordered_map<HWND, HMENU> g_menus;

HMENU StandardMenu()
{
    HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING, SC_CLOSE, u"关闭(&C)\tAlt+F4");
    return menu;
}

class AltSpaceFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        // An application-wide filter also sees events for objects that are not widgets; those are
        // passed on, which keeps the QWidget cast below valid.
        if ((e->type() != QEvent::KeyPress && e->type() != QEvent::ShortcutOverride) || !watched->isWidgetType())
            return false;
        auto* key = static_cast<QKeyEvent*>(e);
        if (key->key() != Qt::Key_Space || key->modifiers() != Qt::AltModifier)
            return false;
        HWND window = WindowOfWidget(static_cast<QWidget*>(watched)->window());
        // Only windows whose menu was already asked for are listed; for the others the key goes on
        // as usual.
        if (!g_menus.count(window))
            return false;
        if (e->type() == QEvent::ShortcutOverride) {
            e->accept(); // the key press follows: no shortcut takes it
            return true;
        }
        TrackSystemMenu(window);
        return true;
    }
};

void ForgetWhenGone(HWND window, QWidget* widget)
{
    // One filter serves the whole application, made with the first menu and owned by qApp. It is
    // also the context of the connections below, which end with it.
    static AltSpaceFilter* filter = [] {
        auto* f = new AltSpaceFilter(qApp);
        qApp->installEventFilter(f);
        return f;
    }();
    QObject::connect(widget, &QObject::destroyed, filter, [window] {
        // Looked up again instead of capturing the menu, because a revert may have replaced the
        // handle since.
        auto it = g_menus.find(window);
        if (it == g_menus.end())
            return;
        DestroyMenu(it->second);
        g_menus.erase(it);
    });
}

} // namespace

HMENU GetSystemMenu(HWND window, BOOL revert)
{
    WindowHost* host = HostOf(window);
    if (!host || !host->IsTopLevel() || !(host->m_style & WS_SYSMENU) || !host->Widget())
        return nullptr;
    auto it = g_menus.find(window);
    if (it == g_menus.end()) {
        it = g_menus.emplace(window, StandardMenu()).first;
        // Connected only when the entry is made, so a later revert adds no second connection.
        ForgetWhenGone(window, host->Widget());
    } else if (revert) {
        DestroyMenu(it->second);
        it->second = StandardMenu();
    }
    return revert ? nullptr : it->second;
}

BOOL TrackSystemMenu(HWND window)
{
    HMENU menu = GetSystemMenu(window, FALSE);
    if (!menu)
        return FALSE;
    POINT corner{0, 0};
    ClientToScreen(window, &corner);
    // With TPM_RETURNCMD the chosen id is the return value; 0 means the menu was dismissed.
    UINT id = static_cast<UINT>(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY, corner.x, corner.y, 0, window, nullptr));
    if (!id)
        return FALSE;
    PostMessageW(window, WM_SYSCOMMAND, id, 0);
    return TRUE;
}
