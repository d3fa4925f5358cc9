// The UI thread's message pump (internal): posted and cross-thread sent
// messages, timers and the quit request, carried as Qt events.
#pragma once

#include "winuser.h"

namespace queue {

void Start();            // on the UI thread, once
void AbandonSends(HWND window); // null: every send, and no new ones (shutdown)
void KillTimersOf(HWND window);
void ClearTempObjects(); // per idle: the wrappers FromHandle lent out

} // namespace queue
