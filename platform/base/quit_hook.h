// Lets the window layer take PostQuitMessage on its UI thread, where the
// quit has to end the toolkit's event loops rather than a thread queue.
#pragma once

// The hook returns true when it handled the quit for the calling thread.
using QuitHook = bool (*)(int exitCode);
void SetQuitHook(QuitHook hook);
bool RunQuitHook(int exitCode);
