/*
 * Keeps a mutex-guarded table of hot keys by window and id, which RegisterHotKey fills and
 * RaiseHotKey searches to post WM_HOTKEY to the holder of a combination.
 */
#include "hot_keys.h"

#include "winuser.h"

#include <map>
#include <mutex>
#include <utility>

namespace {

struct Registration {
    UINT modifiers;
    UINT virtualKey;
};

std::mutex g_lock;
std::map<std::pair<HWND, int>, Registration> g_hotKeys;

} // namespace

BOOL RegisterHotKey(HWND window, int id, UINT modifiers, UINT virtualKey)
{
    std::lock_guard<std::mutex> lock(g_lock);
    // The same window under a different id counts as a conflict too, while repeating the same
    // window and id replaces its entry. Entries of destroyed windows don't block a combination.
    for (auto& [key, value] : g_hotKeys)
        if (key != std::make_pair(window, id) && value.modifiers == modifiers && value.virtualKey == virtualKey &&
            IsWindow(key.first))
            return FALSE;
    g_hotKeys[{window, id}] = {modifiers, virtualKey};
    return TRUE;
}

BOOL UnregisterHotKey(HWND window, int id)
{
    std::lock_guard<std::mutex> lock(g_lock);
    return g_hotKeys.erase({window, id}) ? TRUE : FALSE;
}

BOOL GetRegisteredHotKey(HWND window, int id, UINT* modifiers, UINT* virtualKey)
{
    std::lock_guard<std::mutex> lock(g_lock);
    auto found = g_hotKeys.find({window, id});
    if (found == g_hotKeys.end())
        return FALSE;
    if (modifiers)
        *modifiers = found->second.modifiers;
    if (virtualKey)
        *virtualKey = found->second.virtualKey;
    return TRUE;
}

BOOL RaiseHotKey(UINT modifiers, UINT virtualKey)
{
    std::pair<HWND, int> target{nullptr, 0};
    {
        std::lock_guard<std::mutex> lock(g_lock);
        for (auto& [key, value] : g_hotKeys)
            if (value.modifiers == modifiers && value.virtualKey == virtualKey && IsWindow(key.first))
                target = key;
    }
    if (!target.first)
        return FALSE;
    // Posted after the lock is released, with the key above the modifiers: MOD_CONTROL (0x2) with
    // key 0x4B gives lParam 0x4B0002.
    return PostMessageW(target.first, WM_HOTKEY, static_cast<WPARAM>(target.second),
                        static_cast<LPARAM>(modifiers | (virtualKey << 16)));
}
