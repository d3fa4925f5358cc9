/*
 * Maps handle numbers to shared objects under one mutex. Register links a new handle to its
 * parent, Lookup hands out a reference, and Unregister ends the handle while its object lives on
 * until the last reference goes.
 */
#include "handle_table.h"

#include <cstdint>
#include <mutex>
#include <unordered_map>

namespace http_internal {

namespace {

std::mutex g_tableLock;
std::unordered_map<std::uintptr_t, std::shared_ptr<HandleBase>> g_handles;
std::uintptr_t g_nextHandle = 0x1000;

} // namespace

HINTERNET Register(std::shared_ptr<HandleBase> h, HINTERNET parent)
{
    std::lock_guard<std::mutex> g(g_tableLock);
    HandleBase* owner = nullptr;
    if (parent) {
        // Finding the parent and adding the child happen under one lock, so the parent cannot be
        // unregistered in between.
        auto it = g_handles.find(reinterpret_cast<std::uintptr_t>(parent));
        if (it == g_handles.end()) {
            SetLastError(ERROR_INTERNET_OPERATION_CANCELLED);
            return nullptr;
        }
        owner = it->second.get();
    }
    // Incremented before use: the first handle is 0x1004, the next 0x1008.
    std::uintptr_t id = g_nextHandle += 4;
    g_handles[id] = std::move(h);
    if (owner)
        owner->children.push_back(reinterpret_cast<HINTERNET>(id));
    return reinterpret_cast<HINTERNET>(id);
}

std::shared_ptr<HandleBase> Lookup(HINTERNET h)
{
    std::lock_guard<std::mutex> g(g_tableLock);
    auto it = g_handles.find(reinterpret_cast<std::uintptr_t>(h));
    if (it == g_handles.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // The copied pointer keeps the object alive for the caller if another thread unregisters the
    // handle.
    return it->second;
}

std::shared_ptr<HandleBase> Unregister(HINTERNET handle, std::vector<HINTERNET>& children)
{
    std::lock_guard<std::mutex> g(g_tableLock);
    auto it = g_handles.find(reinterpret_cast<std::uintptr_t>(handle));
    if (it == g_handles.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    std::shared_ptr<HandleBase> h = std::move(it->second);
    g_handles.erase(it);
    // The children stay registered, and closing them is left to the caller. The swap gives the
    // caller's old contents to h, so pass an empty vector.
    children.swap(h->children);
    return h;
}

} // namespace http_internal
