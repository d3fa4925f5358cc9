/*
 * Checks CThreadlessTimer and COwnedPtrList through what a caller can observe. The timer tests
 * hold a FakeTimers and move its time on with Advance, so they count ticks to the millisecond
 * without waiting; CountingTimer counts them and passes itself to an optional callback. The list
 * test hands heap objects to the list and reads from a log, filled by their destructors, which
 * ones were deleted and when.
 */
#include "fake_timers.h"
#include "owned_ptr_list.h"
#include "threadless_timer.h"
#include "winuser.h"

#include <gtest/gtest.h>

#include <functional>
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
    uitest::FakeTimers timers;
    CountingTimer timer;
    EXPECT_FALSE(timer.Stop()); // not running
    ASSERT_TRUE(timer.Start(5));
    EXPECT_TRUE(timer.IsRunning());
    timers.Advance(4);
    EXPECT_EQ(timer.ticks, 0);
    // The time is now 4 + 11 = 15 ms, so the period of 5 has run out at 5, 10 and 15.
    timers.Advance(11);
    EXPECT_EQ(timer.ticks, 3);
    EXPECT_TRUE(timer.Stop());
    timers.Advance(40);
    EXPECT_EQ(timer.ticks, 3);
    EXPECT_FALSE(timer.IsRunning());
}

TEST(ThreadlessTimer, RestartKeepsOneTimerRunning)
{
    uitest::FakeTimers timers;
    CountingTimer timer;
    ASSERT_TRUE(timer.Start(10000));
    ASSERT_TRUE(timer.Start(5)); // the long one is gone
    timers.Advance(5);
    EXPECT_EQ(timer.ticks, 1);
    EXPECT_TRUE(timer.Stop());
    EXPECT_FALSE(timer.Stop());
    timers.Advance(10000);
    EXPECT_EQ(timer.ticks, 1);
}

TEST(ThreadlessTimer, HandlerMayStopItselfOrDeleteAnother)
{
    auto* other = new CountingTimer;
    CountingTimer self;
    self.onTick = [&](CountingTimer& t) {
        t.Stop();
        // Both timers have a period of 5, so other is deleted while timers due at the same moment
        // are being handled. Nulling the pointer keeps a second call from deleting it twice.
        delete other;
        other = nullptr;
    };
    uitest::FakeTimers timers;
    ASSERT_TRUE(other->Start(5));
    ASSERT_TRUE(self.Start(5));
    timers.Advance(45);
    EXPECT_EQ(self.ticks, 1);
    EXPECT_EQ(other, nullptr);
}

TEST(ThreadlessTimer, DestructionStopsTheTimerAndDropsTheObject)
{
    uitest::FakeTimers timers;
    // The live count covers the class as a whole, so the test compares with the value from before
    // its own timer.
    int before = CThreadlessTimer::LiveCount();
    int ticksAfter = 0;
    bool destroyed = false;
    {
        CountingTimer timer;
        // The callback refers to locals declared outside the block, so it would still find them if
        // a tick came after the timer's destruction; a tick before that adds 0.
        timer.onTick = [&](CountingTimer&) { ticksAfter += destroyed ? 1 : 0; };
        EXPECT_EQ(CThreadlessTimer::LiveCount(), before + 1);
        ASSERT_TRUE(timer.Start(1));
        timers.Advance(1);
        EXPECT_EQ(timer.ticks, 1);
    }
    destroyed = true;
    EXPECT_EQ(CThreadlessTimer::LiveCount(), before);
    timers.Advance(30);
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
        // A second entry for the same pointer would make the list delete a twice.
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
