// Timers on a fake clock for tests: while a FakeTimers lives, every window
// timer and window-less timer counts fake milliseconds, and only Advance
// moves them. Ticks take the real way (after the window's posted messages,
// one pending tick per timer), so a 5 s timer is tested by advancing
// 4999 ms and then 1 ms. When it goes, the timers left run in real time.
#pragma once

#include "wintypes.h"

namespace uitest {

class FakeTimers {
public:
    FakeTimers();
    ~FakeTimers();
    FakeTimers(const FakeTimers&) = delete;
    FakeTimers& operator=(const FakeTimers&) = delete;

    // Each tick that falls due is delivered at its time, with what it posted.
    void Advance(UINT ms);
};

} // namespace uitest
