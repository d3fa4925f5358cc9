#include "scenario_deadline.h"

#include "ui_testing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

namespace apptest {

namespace {

using Clock = std::chrono::steady_clock;

// Well under CTest's time-out for these tests, so a wait that runs out
// still reports which step it was.
constexpr std::chrono::seconds kScenarioBudget{180};

Clock::time_point g_deadline = Clock::now() + kScenarioBudget;

struct DeadlineAtTestStart : testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { g_deadline = Clock::now() + kScenarioBudget; }
};

const bool g_registered = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new DeadlineAtTestStart);
    return true;
}();

} // namespace

int ScenarioTimeLeftMs()
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(g_deadline - Clock::now()).count();
    return static_cast<int>(std::max<long long>(left, 0));
}

bool PumpUntil(const std::function<bool()>& done) { return uitest::PumpUntil(done, ScenarioTimeLeftMs()); }

} // namespace apptest
