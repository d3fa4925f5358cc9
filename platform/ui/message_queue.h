// The UI thread's message pump (internal): posted and cross-thread sent
// messages, timers and the quit request, carried as Qt events.
#pragma once

#include "winuser.h"

namespace queue {

void Start();            // on the UI thread, once
void Stop();             // at the layer's shutdown: no posts, sends or timers after it
void AbandonSends(HWND window); // null: every send, and no new ones (shutdown)
void KillTimersOf(HWND window);
void ClearTempObjects(); // per idle: the wrappers FromHandle lent out

// Tests: while the fake clock is on, timers set (and those already running)
// count fake milliseconds that only AdvanceFakeClock moves; their ticks take
// the same way as real ones (after the window's posted messages, one
// pending tick per timer). Turned off, the timers left run in real time.
void SetFakeClock(bool on);
// Moves the fake clock, delivering each tick that falls due at its time and
// what it posted before the next one.
void AdvanceFakeClock(UINT ms);

} // namespace queue
