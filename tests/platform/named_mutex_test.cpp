// Owning a named mutex with a time-out: between threads, between processes,
// and after the holder died.
#include "named_mutex.h"

#include "scoped_runtime_folder.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <future>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// GoogleTest builds a new fixture object for each test, so the runtime folder lasts exactly as
// long as one test.
class NamedMutexOwner : public ::testing::Test {
private:
    ScopedRuntimeFolder m_runtime;
};

// The steady clock ignores changes to the wall clock. The cast rounds down, so a result of 100
// means that at least 100 ms have passed.
long long MsSince(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

} // namespace

TEST_F(NamedMutexOwner, ThreadsOfOneProcessExcludeEachOtherAndAHolderMayTakeItAgain)
{
    HANDLE mutex = CreateMutexW(nullptr, FALSE, u"LANMOOR_SKELDER_MUTEX");
    ASSERT_NE(mutex, nullptr);
    ASSERT_EQ(WaitForNamedMutex(mutex, 0), WAIT_OBJECT_0);
    // The holder's second wait succeeds at once and adds a second hold, so two releases are needed
    // below.
    ASSERT_EQ(WaitForNamedMutex(mutex, 0), WAIT_OBJECT_0);

    // Waits on a thread of its own, because ownership belongs to the thread. It releases what it
    // wins, so that an attempt leaves no hold behind.
    auto other = [mutex](DWORD ms) {
        return std::async(std::launch::async, [mutex, ms] {
            DWORD got = WaitForNamedMutex(mutex, ms);
            if (got == WAIT_OBJECT_0)
                ReleaseNamedMutex(mutex);
            return got;
        });
    };
    const auto start = Clock::now();
    EXPECT_EQ(other(100).get(), WAIT_TIMEOUT);
    EXPECT_GE(MsSince(start), 100);
    // Another thread cannot release what it does not hold.
    EXPECT_FALSE(std::async(std::launch::async, [mutex] { return ReleaseNamedMutex(mutex); }).get());

    EXPECT_TRUE(ReleaseNamedMutex(mutex));
    EXPECT_EQ(other(0).get(), WAIT_TIMEOUT); // still held once
    EXPECT_TRUE(ReleaseNamedMutex(mutex));
    // Both holds are given back by now, so a third release is refused.
    EXPECT_FALSE(ReleaseNamedMutex(mutex));
    EXPECT_EQ(other(0).get(), WAIT_OBJECT_0);
    CloseMutexHandle(mutex);
}

TEST_F(NamedMutexOwner, AnotherProcessWaitsOutItsTimeoutAndAKilledHolderFreesIt)
{
    // The child reports through this pipe once it has tried to take the mutex. The parent's read
    // blocks until then, so the parent cannot get to the mutex first.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t holder = ::fork();
    if (holder == 0) {
        HANDLE mine = CreateMutexW(nullptr, FALSE, u"LANMOOR_SKELDER_MUTEX");
        char ok = WaitForNamedMutex(mine, 0) == WAIT_OBJECT_0 ? '1' : '0';
        (void)!::write(ready[1], &ok, 1);
        ::pause();
        // Leaves without running the exit handlers and destructors copied from the parent.
        _exit(0);
    }
    char ok = 0;
    ASSERT_EQ(::read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, '1');

    HANDLE mutex = CreateMutexW(nullptr, FALSE, u"LANMOOR_SKELDER_MUTEX");
    ASSERT_NE(mutex, nullptr);
    const auto start = Clock::now();
    EXPECT_EQ(WaitForNamedMutex(mutex, 200), WAIT_TIMEOUT);
    EXPECT_GE(MsSince(start), 200);

    ::kill(holder, SIGKILL);
    // Reaping the child makes sure it is dead before the next wait. The 5000 ms is only an upper
    // limit for the mutex to come free.
    int status = 0;
    ::waitpid(holder, &status, 0);
    EXPECT_EQ(WaitForNamedMutex(mutex, 5000), WAIT_OBJECT_0);
    EXPECT_TRUE(ReleaseNamedMutex(mutex));
    CloseMutexHandle(mutex);
    ::close(ready[0]);
    ::close(ready[1]);
}

TEST_F(NamedMutexOwner, AHandleClosedWhileHeldLeavesTheMutexFree)
{
    HANDLE first = CreateMutexW(nullptr, FALSE, u"M");
    HANDLE second = CreateMutexW(nullptr, FALSE, u"M");
    ASSERT_EQ(WaitForNamedMutex(first, 0), WAIT_OBJECT_0);
    EXPECT_EQ(std::async(std::launch::async, [second] { return WaitForNamedMutex(second, 0); }).get(), WAIT_TIMEOUT);
    CloseMutexHandle(first);
    // Nothing released the mutex; closing the holding handle was enough, so even a zero time-out
    // succeeds.
    EXPECT_EQ(WaitForNamedMutex(second, 0), WAIT_OBJECT_0);
    EXPECT_TRUE(ReleaseNamedMutex(second));
    CloseMutexHandle(second);
    // A null handle is reported as a failure, distinct from a time-out.
    EXPECT_EQ(WaitForNamedMutex(nullptr, 0), WAIT_FAILED);
}
