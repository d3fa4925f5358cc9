/*
 * Checks that Thread runs a job once, keeps it alive until the end, and refuses bad starts with
 * the right text.
 */
#include "thread.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <future>
#include <system_error>
#include <thread>

namespace {

// A promise can be set only once, so a second Run would throw.
struct Job : IRunnable {
    std::promise<void> ran;
    void Run() override { ran.set_value(); }
};

bool ThreadsEnded()
{
    // Gives up after 1000 pauses of 5 ms, at least 5 s.
    for (int i = 0; i < 1000 && Thread::Running() > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return Thread::Running() == 0;
}

std::string StartError(Thread& thread, std::shared_ptr<IRunnable> runnable)
{
    try {
        thread.start(std::move(runnable));
    } catch (const ThreadException& e) {
        // An empty text means that start did not throw.
        return e.what();
    }
    return "";
}

} // namespace

TEST(Thread, RunsWhatItWasGivenAndOwnsItUntilTheEnd)
{
    auto job = std::make_shared<Job>();
    auto ran = job->ran.get_future();
    std::weak_ptr<Job> watch = job;
    Thread thread;
    // The pointer is moved, so the test keeps no reference, and watch expires only when the thread
    // lets go of the job.
    EXPECT_EQ(thread.start(std::move(job)), 1);
    EXPECT_TRUE(thread.started());
    EXPECT_EQ(ran.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    ASSERT_TRUE(ThreadsEnded());
    EXPECT_TRUE(watch.expired());
}

TEST(Thread, RefusesToStartWithTheRightText)
{
    Thread thread;
    EXPECT_EQ(StartError(thread, nullptr), "An object implementing the IRunnable interface required.");
    EXPECT_FALSE(thread.started());

    thread.start(std::make_shared<Job>());
    // Refused even if the first job has already finished.
    EXPECT_EQ(StartError(thread, std::make_shared<Job>()), "Thread already started.");

    Thread failing;
    Thread::SetCreatorForTest([](void* (*)(void*), void*) { return EAGAIN; });
    std::string error = StartError(failing, std::make_shared<Job>());
    Thread::SetCreatorForTest(nullptr);
    // The text is the system's message for the error code that the creator returned.
    EXPECT_EQ(error, std::system_category().message(EAGAIN));
    EXPECT_FALSE(failing.started());
    EXPECT_TRUE(ThreadsEnded());
}
