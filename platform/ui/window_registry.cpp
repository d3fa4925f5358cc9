/*
 * Maps window handles to their objects and hosts, and keeps the stacking order of the top-level
 * windows in a separate list. One mutex guards both, and the public functions hold it for their
 * whole body. A window enters through Add, can be marked dying while lookups still find it, and
 * leaves through Remove. The pointers handed out are used after the lock is released, so the lock
 * does not keep their objects alive.
 */
#include "window_registry.h"

#include "cstring.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>

namespace registry {
namespace {

struct Record {
    CWnd* wnd;
    WindowHost* host;
    std::u16string className;
    std::u16string title;
    bool topLevel;
    bool dying = false;
    int pending = 0;
    unsigned long order;
};

// Never destroyed: window objects of other files may go at exit.
std::mutex& g_lock = *new std::mutex;
std::unordered_map<HWND, Record>& g_windows = *new std::unordered_map<HWND, Record>;
unsigned long g_order = 0;
// The top-level windows, the front one first.
std::vector<HWND>& g_stack = *new std::vector<HWND>;

// The caller must hold g_lock already; the mutex is not recursive, so locking here would deadlock.
void Unstack(HWND window) { g_stack.erase(std::remove(g_stack.begin(), g_stack.end(), window), g_stack.end()); }

} // namespace

void Add(HWND window, CWnd* wnd, WindowHost* host, const std::u16string& className, bool topLevel)
{
    std::lock_guard<std::mutex> g(g_lock);
    // The values are positional and must follow the field order of Record.
    g_windows[window] = Record{wnd, host, className, u"", topLevel, false, 0, ++g_order};
    if (topLevel)
        g_stack.insert(g_stack.begin(), window);
}

void Remove(HWND window)
{
    std::lock_guard<std::mutex> g(g_lock);
    g_windows.erase(window);
    Unstack(window);
}

void Rebind(HWND window, CWnd* wnd)
{
    std::lock_guard<std::mutex> g(g_lock);
    auto it = g_windows.find(window);
    if (it != g_windows.end())
        it->second.wnd = wnd;
}

void SetTitle(HWND window, const std::u16string& title)
{
    std::lock_guard<std::mutex> g(g_lock);
    auto it = g_windows.find(window);
    if (it != g_windows.end())
        it->second.title = title;
}

CWnd* Window(HWND window)
{
    std::lock_guard<std::mutex> g(g_lock);
    auto it = g_windows.find(window);
    return it == g_windows.end() ? nullptr : it->second.wnd;
}

WindowHost* Host(HWND window)
{
    std::lock_guard<std::mutex> g(g_lock);
    auto it = g_windows.find(window);
    return it == g_windows.end() ? nullptr : it->second.host;
}

bool IsAlive(HWND window)
{
    std::lock_guard<std::mutex> g(g_lock);
    auto it = g_windows.find(window);
    // A dying window fails here although Window and Host still find it until Remove.
    return it != g_windows.end() && !it->second.dying;
}

void MarkDying(HWND window)
{
    std::lock_guard<std::mutex> g(g_lock);
    auto it = g_windows.find(window);
    if (it != g_windows.end())
        it->second.dying = true;
}

bool AddPending(HWND window, int delta, int* now)
{
    std::lock_guard<std::mutex> g(g_lock);
    auto it = g_windows.find(window);
    if (it == g_windows.end())
        return false;
    it->second.pending += delta;
    // Read under the same lock as the change: 2 pending and a delta of -1 give 1. An unknown
    // window leaves it unwritten.
    if (now)
        *now = it->second.pending;
    return true;
}

HWND FindTopLevel(const char16_t* className, const char16_t* title)
{
    std::lock_guard<std::mutex> g(g_lock);
    HWND found = nullptr;
    unsigned long first = 0;
    for (const auto& [h, r] : g_windows) {
        if (!r.topLevel || r.dying)
            continue;
        if (className && !EqualsNoCase(r.className, className))
            continue;
        if (title && r.title != title)
            continue;
        // The map has no useful order, so the lowest order number decides: of matches numbered 7
        // and 3, the older 3 wins.
        if (!found || r.order < first)
            found = h, first = r.order;
    }
    return found;
}

std::vector<HWND> TopLevelWindows()
{
    std::lock_guard<std::mutex> g(g_lock);
    std::vector<HWND> out;
    for (const auto& [h, r] : g_windows)
        if (r.topLevel && !r.dying)
            out.push_back(h);
    return out;
}

void Raise(HWND window)
{
    std::lock_guard<std::mutex> g(g_lock);
    // Children and unknown handles are not in the stack and must not get in this way.
    if (std::find(g_stack.begin(), g_stack.end(), window) == g_stack.end())
        return;
    Unstack(window);
    g_stack.insert(g_stack.begin(), window);
}

void Lower(HWND window)
{
    std::lock_guard<std::mutex> g(g_lock);
    if (std::find(g_stack.begin(), g_stack.end(), window) == g_stack.end())
        return;
    Unstack(window);
    g_stack.push_back(window);
}

void PlaceBehind(HWND window, HWND after)
{
    std::lock_guard<std::mutex> g(g_lock);
    // If both were the same window, Unstack would remove the anchor too and the window would drop
    // to the back.
    if (window == after || std::find(g_stack.begin(), g_stack.end(), window) == g_stack.end())
        return;
    Unstack(window);
    // Searched after Unstack, since erasing shifts the positions. With A, B, C, placing A behind B
    // gives B, A, C; an unknown anchor puts the window last.
    auto it = std::find(g_stack.begin(), g_stack.end(), after);
    g_stack.insert(it == g_stack.end() ? it : it + 1, window);
}

std::vector<HWND> TopLevelsFrontToBack()
{
    std::lock_guard<std::mutex> g(g_lock);
    std::vector<HWND> out;
    for (HWND h : g_stack)
        if (auto it = g_windows.find(h); it != g_windows.end() && !it->second.dying)
            out.push_back(h);
    return out;
}

} // namespace registry
