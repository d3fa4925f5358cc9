// A started program held by its process descriptor: reaped when it exits on
// its own, ended only while it still runs.
#include "child_process.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <sys/wait.h>

namespace {

// Reaped: no longer a child of ours, not even a zombie.
bool Reaped(DWORD pid) { return ::waitpid(static_cast<pid_t>(pid), nullptr, WNOHANG) < 0 && errno == ECHILD; }

TEST(ChildProcess, EndsALiveChildAndReapsIt)
{
    CChildProcess child;
    ASSERT_TRUE(child.Start(u"/bin/sleep", {u"30"}));
    EXPECT_TRUE(child.IsRunning());
    const DWORD pid = child.GetProcessId();
    ASSERT_NE(pid, 0u);
    EXPECT_TRUE(child.Terminate());
    EXPECT_FALSE(child.IsRunning());
    EXPECT_EQ(child.GetProcessId(), 0u);
    EXPECT_TRUE(Reaped(pid));
    EXPECT_FALSE(child.Terminate()); // nothing held any more
}

TEST(ChildProcess, AChildThatExitedIsReapedAndNotSignalled)
{
    CChildProcess child;
    ASSERT_TRUE(child.Start(u"/bin/sh", {u"-c", u"exit 3"}));
    DWORD code = 0;
    ASSERT_TRUE(child.WaitForExit(30000, &code));
    EXPECT_EQ(code, 3u);
    EXPECT_FALSE(child.IsRunning());
    EXPECT_EQ(child.GetProcessId(), 0u);
    // Its number may belong to someone else by now: ending it sends nothing.
    EXPECT_FALSE(child.Terminate());
}

TEST(ChildProcess, StartingAgainForgetsTheFirstWithoutEndingIt)
{
    CChildProcess holder;
    ASSERT_TRUE(holder.Start(u"/bin/sleep", {u"30"}));
    const DWORD first = holder.GetProcessId();
    ASSERT_TRUE(holder.Start(u"/bin/sleep", {u"30"}));
    EXPECT_NE(holder.GetProcessId(), first);
    EXPECT_EQ(::kill(static_cast<pid_t>(first), 0), 0);
    ::kill(static_cast<pid_t>(first), SIGKILL); // still unreaped: the number is ours
    EXPECT_TRUE(holder.Terminate());
}

TEST(ChildProcess, AMissingProgramHoldsNothing)
{
    CChildProcess child;
    EXPECT_FALSE(child.Start(u"/no/such/program.exe", {u"x"}));
    EXPECT_FALSE(child.IsRunning());
    EXPECT_FALSE(child.Terminate());
    EXPECT_FALSE(child.WaitForExit(0));
}

} // namespace
