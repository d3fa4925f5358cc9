/*
 * Checks the per-thread message queue and the tick and random helpers. In the first test a worker
 * thread publishes its id and a ready flag, so the poster knows whether the worker has a queue
 * yet. The second test posts to its own thread and reads back through filters, where order matters
 * because each removing peek changes what the next one finds.
 */
#include "threadqueue.h"
#include "ticks.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

TEST(ThreadQueue, PostingNeedsTheTargetsQueue)
{
    std::atomic<DWORD> id{0};
    std::atomic<bool> ready{false};
    std::atomic<bool> go{false};
    std::vector<UINT> got;
    std::thread worker([&] {
        id = GetCurrentThreadId();
        // Holds the worker back from its first queue call until the main thread has seen a post
        // fail. Without this gate the queue might already exist and that check would be a race.
        while (!go)
            std::this_thread::yield();
        MSG msg;
        PeekMessageW(&msg, nullptr, WM_USER, WM_USER, PM_NOREMOVE); // create the queue
        ready = true;
        while (GetMessageW(&msg, nullptr, 0, 0))
            got.push_back(msg.message);
        // GetMessageW returns 0 for WM_QUIT, so the loop ends without storing it. Added here, it
        // makes 101 entries: 100 posted messages and the quit.
        got.push_back(msg.message);
    });
    while (!id)
        std::this_thread::yield();
    EXPECT_FALSE(PostThreadMessageW(id, WM_USER + 1, 0, 0));
    go = true;
    while (!ready)
        std::this_thread::yield();
    for (UINT m = 1; m <= 100; ++m)
        ASSERT_TRUE(PostThreadMessageW(id, WM_USER + m, m, 0));
    ASSERT_TRUE(PostThreadMessageW(id, WM_QUIT, 0, 0));
    worker.join();
    ASSERT_EQ(got.size(), 101u);
    for (UINT m = 1; m <= 100; ++m)
        EXPECT_EQ(got[m - 1], WM_USER + m);
    EXPECT_EQ(got.back(), WM_QUIT);
    // The thread has ended: its queue is gone.
    EXPECT_FALSE(PostThreadMessageW(id, WM_USER, 0, 0));
}

TEST(ThreadQueue, PeekFilterAndWait)
{
    MSG msg;
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_FALSE(WaitThreadMessage(20));
    ASSERT_TRUE(PostThreadMessageW(GetCurrentThreadId(), WM_USER + 5, 1, 2));
    ASSERT_TRUE(PostThreadMessageW(GetCurrentThreadId(), WM_USER + 9, 3, 4));
    EXPECT_TRUE(WaitThreadMessage(0));
    // The filter passes over the older WM_USER + 5, which stays queued for the peeks that follow.
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_USER + 9, WM_USER + 9, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 3u);
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, WM_USER + 5);
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.lParam, 2);
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    PostQuitMessage(3);
    EXPECT_FALSE(GetMessageW(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.wParam, 3u);
}

TEST(Ticks, RandFollowsTheCRuntimeSequence)
{
    SeedRand(1);
    const int want[] = {41, 18467, 6334, 26500, 19169};
    for (int w : want)
        EXPECT_EQ(Rand(), w);
    // Carries on from the sixth value of the same sequence.
    for (int i = 0; i < 10000; ++i) {
        int r = Rand();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, 32767);
    }
}

TEST(Ticks, TickAdvancesWithSleep)
{
    DWORD start = GetTickCount();
    Sleep(30);
    // Unsigned subtraction stays right even if the counter wraps between the two readings.
    DWORD elapsed = GetTickCount() - start;
    EXPECT_GE(elapsed, 29u);
}
