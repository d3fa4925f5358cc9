#include "owned_ptr_list.h"
#include "threadless_timer.h"
#include "timer_periods.h"
#include "ui_testing.h"
#include "winuser.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

namespace {

class CountingTimer : public CThreadlessTimer {
public:
    int ticks = 0;
    std::function<void(CountingTimer&)> onTick;

private:
    void OnTimer() override
    {
        ++ticks;
        if (onTick)
            onTick(*this);
    }
};

TEST(ThreadlessTimer, RepeatsUntilStoppedOnTheUiThread)
{
    CountingTimer timer;
    EXPECT_FALSE(timer.Stop()); // not running
    ASSERT_TRUE(timer.Start(5));
    EXPECT_TRUE(timer.IsRunning());
    ASSERT_TRUE(uitest::PumpUntil([&] { return timer.ticks >= 3; }, 2000));
    EXPECT_TRUE(timer.Stop());
    int seen = timer.ticks;
    PassTwoTimerPeriods(5);
    EXPECT_EQ(timer.ticks, seen);
    EXPECT_FALSE(timer.IsRunning());
}

TEST(ThreadlessTimer, RestartKeepsOneTimerRunning)
{
    CountingTimer timer;
    ASSERT_TRUE(timer.Start(10000));
    ASSERT_TRUE(timer.Start(5)); // the long one is gone
    ASSERT_TRUE(uitest::PumpUntil([&] { return timer.ticks >= 1; }, 2000));
    EXPECT_TRUE(timer.Stop());
    EXPECT_FALSE(timer.Stop());
}

TEST(ThreadlessTimer, HandlerMayStopItselfOrDeleteAnother)
{
    auto* other = new CountingTimer;
    CountingTimer self;
    self.onTick = [&](CountingTimer& t) {
        t.Stop();
        delete other;
        other = nullptr;
    };
    ASSERT_TRUE(other->Start(5));
    ASSERT_TRUE(self.Start(5));
    ASSERT_TRUE(uitest::PumpUntil([&] { return self.ticks == 1; }, 2000));
    PassTwoTimerPeriods(5);
    EXPECT_EQ(self.ticks, 1);
    EXPECT_EQ(other, nullptr);
}

TEST(ThreadlessTimer, DestructionStopsTheTimerAndDropsTheObject)
{
    int before = CThreadlessTimer::LiveCount();
    int ticksAfter = 0;
    bool destroyed = false;
    {
        CountingTimer timer;
        timer.onTick = [&](CountingTimer&) { ticksAfter += destroyed ? 1 : 0; };
        EXPECT_EQ(CThreadlessTimer::LiveCount(), before + 1);
        ASSERT_TRUE(timer.Start(1));
        std::this_thread::sleep_for(std::chrono::milliseconds(20)); // a tick is due
    }
    destroyed = true;
    EXPECT_EQ(CThreadlessTimer::LiveCount(), before);
    PassTwoTimerPeriods(1);
    EXPECT_EQ(ticksAfter, 0);
}

struct Tracked {
    explicit Tracked(std::vector<int>* deleted, int n) : deleted(deleted), n(n) {}
    virtual ~Tracked() { deleted->push_back(n); }
    std::vector<int>* deleted;
    int n;
};

TEST(OwnedPtrList, InsertsOnceAndDeletesWhatItRemoves)
{
    std::vector<int> deleted;
    auto* a = new Tracked(&deleted, 1);
    auto* b = new Tracked(&deleted, 2);
    auto* c = new Tracked(&deleted, 3);
    {
        COwnedPtrList<Tracked> list;
        list.Insert(a);
        list.Insert(b, 0); // before a
        list.Insert(c, 1); // between
        list.Insert(a, 0); // already listed: stays where it is
        ASSERT_EQ(list.GetCount(), 3);
        EXPECT_EQ(list.GetAt(0), b);
        EXPECT_EQ(list.GetAt(1), c);
        EXPECT_EQ(list.GetAt(2), a);
        EXPECT_EQ(list.GetAt(3), nullptr);
        EXPECT_EQ(list.GetAt(-1), nullptr);
        EXPECT_EQ(list.IndexOf(a), 2);
        EXPECT_EQ(list.IndexOf(nullptr), -1);

        list.RemoveAt(5); // ignored
        list.RemoveAt(1);
        EXPECT_EQ(deleted, std::vector<int>{3});
        EXPECT_EQ(list.GetCount(), 2);
    }
    EXPECT_EQ(deleted.size(), 3u); // the destructor deleted the rest
}

} // namespace
