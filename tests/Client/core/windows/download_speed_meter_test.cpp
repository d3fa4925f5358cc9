#include "download_speed_meter.h"
#include "ticks.h"
#include "ui_testing.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

TEST(DownloadSpeedMeter, MeasuresEverySecondUntilFinished)
{
    const DWORD before = GetTickCount();
    CDownloadSpeedMeter meter;
    EXPECT_TRUE(meter.IsMeasuring());
    EXPECT_EQ(meter.GetEndTick(), CDownloadSpeedMeter::kRunning);
    meter.Add(3000);
    ASSERT_TRUE(uitest::PumpUntil([&] { return meter.GetSpeed() != 0; }, 10000));
    // 3000 bytes in the measured second or a little more: no longer than the
    // test waited, however late a busy machine delivered the tick.
    const DWORD waited = GetTickCount() - before;
    EXPECT_GE(meter.GetSpeed(), 3000u * 1000 / waited) << waited << " ms";
    EXPECT_LE(meter.GetSpeed(), 3000u);
    meter.Add(10);
    meter.Finish();
    EXPECT_NE(meter.GetEndTick(), CDownloadSpeedMeter::kRunning);
    EXPECT_EQ(meter.GetTotal(), 3010);
    ASSERT_TRUE(uitest::PumpUntil([&] { return !meter.IsMeasuring(); }, 10000)); // the next tick stops it
}

TEST(DownloadSpeedMeter, FinishingBeforeTheFirstSecondStillGivesASpeed)
{
    CDownloadSpeedMeter meter;
    meter.Add(5000);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    meter.Finish();
    // 5000 bytes in at least 50 ms: at most 100000 per second, and not 0.
    EXPECT_GT(meter.GetSpeed(), 0u);
    EXPECT_LE(meter.GetSpeed(), 100000u);
}

} // namespace
