/*
 * Keeps a small and a big icon handle for each top-level window and shows both through the Qt
 * widget's window icon. Setting either one rebuilds the whole QIcon from the pair, and the table
 * entry goes when the widget is destroyed.
 */
#include "window_icon.h"

#include "gdi_internal.h"
#include "window_host.h"

#include <QIcon>
#include <QPixmap>

#include <unordered_map>

namespace {

struct Icons {
    HICON small = nullptr, big = nullptr;
};
std::unordered_map<HWND, Icons> g_icons;

void AddPixmap(QIcon& to, HICON icon)
{
    if (auto i = gdi::Get<gdi::Icon>(icon); i && !i->image.isNull())
        to.addPixmap(QPixmap::fromImage(i->image));
}

} // namespace

HICON SetWindowIcon(HWND window, HICON icon, BOOL big)
{
    WindowHost* host = HostOf(window);
    if (!host || !host->IsTopLevel() || !host->Widget())
        return nullptr;
    auto [it, made] = g_icons.try_emplace(window);
    // Connected only for a new entry, so repeated calls don't pile up cleanup handlers.
    if (made)
        QObject::connect(host->Widget(), &QObject::destroyed, [window] { g_icons.erase(window); });
    HICON& slot = big ? it->second.big : it->second.small;
    HICON old = slot;
    slot = icon;
    QIcon shown;
    AddPixmap(shown, it->second.small);
    AddPixmap(shown, it->second.big);
    host->Widget()->setWindowIcon(shown);
    return old;
}

HICON GetWindowIcon(HWND window, BOOL big)
{
    auto it = g_icons.find(window);
    if (it == g_icons.end() || !IsWindow(window))
        return nullptr;
    return big ? it->second.big : it->second.small;
}
