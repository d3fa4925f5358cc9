/*
 * Checks how command lines are split, programs started and links handed to an opener, and how
 * mutex names and window handle numbers are shared. Programs are observed from outside, through an
 * exit code and a file they write. The mutex and handle tests first set up a ScopedRuntimeFolder,
 * which has to outlive the handles they use.
 */
#include "named_mutex.h"
#include "process.h"
#include "lasterror.h"
#include "window_handles.h"

#include "scoped_runtime_folder.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <set>
#include <sys/stat.h>

TEST(Process, SplitsCommandLinesLikeWindows)
{
    struct Case {
        std::u16string line;
        std::vector<std::u16string> args;
    };
    // Backslashes are plain characters unless a quote follows. One before a quote makes the quote
    // literal, while two give one backslash and leave the quote to open or close a quoted part, so
    // x\\"y z" becomes x\y z.
    const Case cases[] = {
        {u"HIDE BuilderId=3 type=1", {u"HIDE", u"BuilderId=3", u"type=1"}},
        {u"  a\t\"b c\"  d ", {u"a", u"b c", u"d"}},
        {u"\"a\\\"b\" c\\\\d", {u"a\"b", u"c\\\\d"}},
        {u"x\\\\\"y z\"", {u"x\\y z"}},
        {u"", {}},
    };
    for (const auto& c : cases) {
        auto got = SplitCommandLine(c.line);
        std::vector<std::u16string> plain;
        for (const auto& g : got)
            plain.push_back(g.str());
        EXPECT_EQ(plain, c.args);
    }
}

TEST(Process, StartsAProgramWithItsArgumentsAndNoShell)
{
    TempFolder tmp;
    // The script writes each argument followed by a bar to a file beside itself, which shows where
    // one argument ends, and exits with 7.
    tmp.write("prog", "#!/bin/sh\nprintf '%s|' \"$@\" > \"$(dirname \"$0\")/out\"\nexit 7\n");
    chmod(tmp.file("prog").c_str(), 0755);
    DWORD pid = 0;
    // The ".exe" name finds the program without the suffix.
    ASSERT_TRUE(StartProgram(tmp.wide() + u"PROG.exe", {u"a b", u"$(touch pwned)", u";x"}, &pid));
    DWORD code = 0;
    ASSERT_TRUE(WaitForProcessExit(pid, 30000, &code));
    EXPECT_EQ(code, 7u);
    // A shell in between would have run the $(...) part and cut the command at the semicolon.
    EXPECT_EQ(tmp.read("out"), "a b|$(touch pwned)|;x|");
    EXPECT_FALSE(FileExists(tmp.wide() + u"pwned"));
}

TEST(Process, ShellExecuteSendsLinksToTheOpener)
{
    std::vector<std::string> opened;
    SetDocumentOpener([&](const std::string& t) {
        opened.push_back(t);
        return true;
    });
    // ShellExecute reports success as a value above 32; the 2 below means file not found.
    EXPECT_GT(ShellExecuteW(nullptr, u"open", u"http://127.0.0.1/page?a=1", nullptr, nullptr, SW_SHOW), 32);
    EXPECT_EQ(ShellExecuteW(nullptr, u"open", u"/no/such/program.exe", nullptr, nullptr, SW_SHOW), 2);
    // The opener refers to the local vector, so it has to be removed before this test returns.
    SetDocumentOpener(nullptr);
    EXPECT_EQ(opened, std::vector<std::string>{"http://127.0.0.1/page?a=1"});
}

TEST(NamedMutex, TellsWhetherTheNameIsHeld)
{
    ScopedRuntimeFolder runtime;
    HANDLE first = CreateMutexW(nullptr, FALSE, u"LanmoorMutex");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GetLastError(), 0u);
    HANDLE second = CreateMutexW(nullptr, FALSE, u"LanmoorMutex");
    ASSERT_NE(second, nullptr);
    // Both calls return a handle, so only the last error tells a new name from an existing one. It
    // has to be read before another call changes it.
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    HANDLE other = CreateMutexW(nullptr, FALSE, u"LanmoorEvent");
    EXPECT_EQ(GetLastError(), 0u);
    HANDLE opened = OpenMutexW(MUTEX_ALL_ACCESS, FALSE, u"LanmoorMutex");
    EXPECT_NE(opened, nullptr);
    CloseMutexHandle(opened);
    CloseMutexHandle(first);
    CloseMutexHandle(second);
    // The name goes away with its last handle; opened, first and second are all closed by now.
    EXPECT_EQ(OpenMutexW(MUTEX_ALL_ACCESS, FALSE, u"LanmoorMutex"), nullptr);
    HANDLE again = CreateMutexW(nullptr, FALSE, u"LanmoorMutex");
    EXPECT_EQ(GetLastError(), 0u);
    CloseMutexHandle(again);
    CloseMutexHandle(other);
}

TEST(WindowHandles, AreUniqueAcrossProcesses)
{
    ScopedRuntimeFolder runtime;
    std::set<long> seen;
    for (int i = 0; i < 10000; ++i) {
        long n = WindowHandleNumber(AllocateWindowHandle());
        ASSERT_GT(n, 0);
        ASSERT_LT(n, 0x7FFFFFFFL);
        ASSERT_TRUE(seen.insert(n).second);
    }
    // A second process takes its numbers from the same counter.
    pid_t child = fork();
    // The child has its own copy of seen and can check its number there. It answers through the
    // exit code, because a failed expectation in the child would not reach the parent.
    if (child == 0) {
        long n = WindowHandleNumber(AllocateWindowHandle());
        _exit(seen.count(n) ? 1 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}
