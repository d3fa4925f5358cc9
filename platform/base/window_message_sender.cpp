/*
 * Routes a message to the registered sender, or to the cross-process send when there is none; one
 * mutex guards the registration.
 */
#include "window_message_sender.h"

#include "cross_process_send.h"

#include <mutex>

namespace {

std::mutex g_lock;
WindowMessageSender g_sender;

} // namespace

void SetWindowMessageSender(WindowMessageSender sender)
{
    std::lock_guard<std::mutex> lock(g_lock);
    g_sender = std::move(sender);
}

LRESULT SendWindowMessageTimeout(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT timeoutMs,
                                 DWORD_PTR* result)
{
    WindowMessageSender sender;
    {
        std::lock_guard<std::mutex> lock(g_lock);
        // The copy is called after the lock is released, so a slow send does not block
        // registration, and a sender replaced meanwhile may still be running.
        sender = g_sender;
    }
    if (sender)
        return sender(window, message, wParam, lParam, timeoutMs, result);
    return SendCrossProcessMessageTimeout(window, message, wParam, lParam, SMTO_BLOCK, timeoutMs, result);
}
