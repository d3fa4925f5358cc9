/*
 * Holds one process-wide hook atomically; with none set, RunQuitHook returns false.
 */
#include "quit_hook.h"

#include <atomic>

namespace {
std::atomic<QuitHook> g_hook{nullptr};
}

void SetQuitHook(QuitHook hook) { g_hook = hook; }

bool RunQuitHook(int exitCode)
{
    QuitHook hook = g_hook;
    return hook && hook(exitCode);
}
