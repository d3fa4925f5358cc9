// Waits out timer periods by a witness rather than by the clock: a timer of
// the same period started now has ticked twice, so every older timer of that
// period that was still running has ticked since, and what a tick posts to
// the queue has been delivered.
#pragma once

#include "threadless_timer.h"
#include "ui_testing.h"

#include <gtest/gtest.h>

inline void PassTwoTimerPeriods(UINT periodMs)
{
    struct Witness : CThreadlessTimer {
        int ticks = 0;
        void OnTimer() override { ++ticks; }
    } witness;
    ASSERT_TRUE(witness.Start(periodMs));
    ASSERT_TRUE(uitest::PumpUntil([&] { return witness.ticks >= 2; }, 10000));
}
