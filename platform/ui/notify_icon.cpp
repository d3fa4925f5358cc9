/*
 * Keeps notification-area icons in one static table keyed by window and id, each entry pairing the
 * state the program set with the QSystemTrayIcon that shows it. Shell_NotifyIconW adds, changes
 * and deletes entries; a click on a shown icon finds its entry again and posts the callback
 * message to the window. The state is kept even without a system tray, so GetNotifyIconState can
 * still report it.
 */
#include "shellapi.h"

#include "gdi_internal.h"
#include "winuser.h"

#include <QIcon>
#include <QPixmap>
#include <QSystemTrayIcon>

#include <map>
#include <memory>
#include <utility>

namespace {

struct TrayIcon {
    NotifyIconState state;
    // Null when there was no system tray at the time of NIM_ADD; later changes then touch only the
    // state.
    std::unique_ptr<QSystemTrayIcon> shown;
};

std::map<std::pair<HWND, UINT>, TrayIcon>& Icons()
{
    static std::map<std::pair<HWND, UINT>, TrayIcon> icons;
    return icons;
}

QIcon ToQIcon(HICON icon)
{
    auto i = gdi::Get<gdi::Icon>(icon);
    return i ? QIcon(QPixmap::fromImage(i->image)) : QIcon();
}

// The tip as given: at most 63 units, up to its terminator.
std::u16string TipOf(const NOTIFYICONDATAW& data)
{
    size_t n = 0;
    while (n < 63 && data.szTip[n])
        ++n;
    return std::u16string(data.szTip, n);
}

// Only the fields flagged in uFlags are taken; the others keep their earlier values.
void Apply(TrayIcon& icon, const NOTIFYICONDATAW& data)
{
    if (data.uFlags & NIF_MESSAGE)
        icon.state.callbackMessage = data.uCallbackMessage;
    if (data.uFlags & NIF_ICON)
        icon.state.icon = data.hIcon;
    if (data.uFlags & NIF_TIP)
        icon.state.tip = TipOf(data);
    if (!icon.shown)
        return;
    if (data.uFlags & NIF_ICON)
        icon.shown->setIcon(ToQIcon(data.hIcon));
    if (data.uFlags & NIF_TIP)
        icon.shown->setToolTip(QString::fromStdU16String(icon.state.tip));
}

void Show(TrayIcon& icon, HWND window, UINT id)
{
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return;
    icon.shown = std::make_unique<QSystemTrayIcon>(ToQIcon(icon.state.icon));
    icon.shown->setToolTip(QString::fromStdU16String(icon.state.tip));
    // Captures the key, not the entry, and looks it up at each click, so a changed callback
    // message takes effect at once.
    QObject::connect(icon.shown.get(), &QSystemTrayIcon::activated, [window, id](QSystemTrayIcon::ActivationReason why) {
        auto it = Icons().find({window, id});
        if (it == Icons().end() || !it->second.state.callbackMessage)
            return;
        // A plain or middle click falls through to WM_LBUTTONUP.
        LPARAM mouse = why == QSystemTrayIcon::Context   ? WM_RBUTTONUP
                     : why == QSystemTrayIcon::DoubleClick ? WM_LBUTTONDBLCLK
                                                           : WM_LBUTTONUP;
        PostMessageW(window, it->second.state.callbackMessage, id, mouse);
    });
    icon.shown->show();
}

} // namespace

BOOL Shell_NotifyIconW(DWORD message, NOTIFYICONDATAW* data)
{
    if (!data)
        return FALSE;
    auto key = std::make_pair(data->hWnd, data->uID);
    auto it = Icons().find(key);
    switch (message) {
    case NIM_ADD: {
        if (it != Icons().end())
            return FALSE;
        TrayIcon& icon = Icons()[key];
        // Nothing is shown yet, so this only fills the state, from which Show then builds the
        // icon.
        Apply(icon, *data);
        Show(icon, data->hWnd, data->uID);
        return TRUE;
    }
    case NIM_MODIFY:
        if (it == Icons().end())
            return FALSE;
        Apply(it->second, *data);
        return TRUE;
    case NIM_DELETE:
        if (it == Icons().end())
            return FALSE;
        Icons().erase(it);
        return TRUE;
    }
    return FALSE;
}

// At the layer's shutdown: the toolkit's icons go before the application.
void RemoveAllNotifyIcons() { Icons().clear(); }

BOOL IsNotifyAreaAvailable() { return QSystemTrayIcon::isSystemTrayAvailable() ? TRUE : FALSE; }

BOOL GetNotifyIconRect(HWND window, UINT id, RECT* rect)
{
    auto it = Icons().find({window, id});
    if (!rect || it == Icons().end() || !it->second.shown)
        return FALSE;
    // The right edge is computed as left plus width because QRect::right() is one less: left 10
    // and width 16 give 26, not 25.
    QRect g = it->second.shown->geometry();
    if (g.isEmpty())
        return FALSE;
    *rect = {g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
    return TRUE;
}

BOOL GetNotifyIconState(HWND window, UINT id, NotifyIconState* state)
{
    auto it = Icons().find({window, id});
    if (!state || it == Icons().end())
        return FALSE;
    *state = it->second.state;
    return TRUE;
}
