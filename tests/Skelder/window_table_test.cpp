// The shared table of client windows: its rules on a block in memory, then
// the table itself between processes, with its lock.
#include "window_table.h"

#include "cross_process_window.h"
#include "named_mutex.h"
#include "scoped_runtime_folder.h"
#include "window_handles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <memory>
#include <set>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace skelder;

namespace {

// Checks the table that leads from a process id to its client window, first as plain bytes and
// then as memory shared between processes. Block pairs the bytes with a set of live windows, so a
// test can let a client vanish by erasing its window from the set. The shared tests go through
// CAppWindowTable, with forked children as second client or as holder of the named mutex, and
// pipes to fix the order of events between the processes.
struct Block {
    uint8_t bytes[kTableBytes] = {};
    std::set<uint32_t> live;
    Block() { InitTable(bytes); }
    void Register(uint32_t window, uint32_t pid)
    {
        // The window counts as live before it is registered, as a real one would. The set is what
        // the table's liveness question is answered from.
        live.insert(window);
        RegisterInTable(bytes, window, pid, [this](uint32_t w) { return live.count(w) > 0; });
    }
    TableEntry At(size_t i) const { return TableEntryAt(bytes, i); }
};

bool operator==(const TableEntry& a, const TableEntry& b) { return a.window == b.window && a.processId == b.processId; }

} // namespace

TEST(WindowTableBlock, ANewTableHasItsHeaderAndFindsNothing)
{
    Block t;
    EXPECT_EQ(t.bytes[0], 0x11);
    EXPECT_EQ(t.bytes[3], 0x11);
    EXPECT_EQ(t.bytes[4], 1);
    EXPECT_EQ(TableCount(t.bytes), 0u);
    // An empty table answers 0 for an unknown process; once a client is registered, the same
    // question gives the last window instead.
    EXPECT_EQ(FindInTable(t.bytes, 77), 0u);
}

TEST(WindowTableBlock, ClientsTakeEntriesInTurnAndOneRegisteringAgainKeepsItsEntry)
{
    Block t;
    t.Register(100, 7);
    EXPECT_EQ(TableCount(t.bytes), 1u);
    EXPECT_EQ(TableLastWindow(t.bytes), 100u);
    EXPECT_TRUE(t.At(0) == (TableEntry{100, 7}));
    t.Register(200, 8);
    EXPECT_TRUE(t.At(1) == (TableEntry{200, 8}));
    EXPECT_EQ(TableLastWindow(t.bytes), 200u);
    // Again from the first process with a new window: replaced, nothing else moves.
    t.Register(101, 7);
    EXPECT_TRUE(t.At(0) == (TableEntry{101, 7}));
    EXPECT_EQ(TableCount(t.bytes), 2u);
    // Process 7 came back with window 101, yet the last window is still 200: replacing an entry
    // does not make its client the last one.
    EXPECT_EQ(TableLastWindow(t.bytes), 200u);

    EXPECT_EQ(FindInTable(t.bytes, 7), 101u);
    EXPECT_EQ(FindInTable(t.bytes, 8), 200u);
    // A process without an entry (a browser) reaches the last client, gone or not.
    t.live.erase(200);
    // FindInTable gets the bytes and no liveness check, so the erased window 200 is still the
    // answer.
    EXPECT_EQ(FindInTable(t.bytes, 9), 200u);
}

TEST(WindowTableBlock, AGoneClientsEntryIsReusedBeforeAFreeOne)
{
    Block t;
    t.Register(100, 7);
    t.Register(200, 8);
    t.live.erase(100);
    t.Register(300, 9);
    EXPECT_TRUE(t.At(0) == (TableEntry{300, 9}));
    EXPECT_TRUE(t.At(1) == (TableEntry{200, 8}));
    EXPECT_TRUE(t.At(2) == (TableEntry{0, 0}));
    // The count is 3 although two entries are filled: a new process raises it even when it takes
    // over a gone client's entry. It is therefore no measure of how many clients are there.
    EXPECT_EQ(TableCount(t.bytes), 3u);
    // A process whose entry lies behind a gone one replaces its own; the
    // gone one met on the way is cleared.
    t.live.erase(300);
    // The search meets entry 0 first, where window 300 is gone, and clears it. It must go on to
    // entry 1, which belongs to process 8; settling in entry 0 would leave that process with two
    // entries.
    t.Register(201, 8);
    EXPECT_TRUE(t.At(0) == (TableEntry{0, 0}));
    EXPECT_TRUE(t.At(1) == (TableEntry{201, 8}));
    EXPECT_EQ(TableCount(t.bytes), 3u);
}

TEST(WindowTableBlock, ATwentyFirstLiveClientIsNotStored)
{
    Block t;
    // Windows 1000 to 1019 for processes 10 to 29, all live, so no entry can be reused.
    for (uint32_t i = 0; i < 20; ++i)
        t.Register(1000 + i, 10 + i);
    t.Register(5000, 99);
    EXPECT_EQ(TableCount(t.bytes), 20u);
    EXPECT_EQ(TableLastWindow(t.bytes), 1019u);
    // Process 99 got no entry, so it is answered like any unknown process, with the last window,
    // 1019.
    EXPECT_EQ(FindInTable(t.bytes, 99), 1019u);
}

namespace {

class SharedTable : public ::testing::Test {
protected:
    // Unlinking the name here also covers a test that a failed assertion ended early, so the next
    // one does not open its table.
    void TearDown() override { ::shm_unlink(CAppWindowTable::SharedName().c_str()); }

    ScopedRuntimeFolder m_runtime;
};

// A window of this process that other processes of the user can reach.
std::unique_ptr<CCrossProcessWindow> OpenWindow()
{
    return std::make_unique<CCrossProcessWindow>(AllocateWindowHandle(), u"CZWPeldraFrame",
                                                 [](UINT, WPARAM, LPARAM) -> LRESULT { return 1; });
}

// Runs body in a child process and returns its exit code.
int InChild(const std::function<int()>& body)
{
    pid_t child = ::fork();
    // The child leaves through _exit, which skips destructors and exit handlers; otherwise it
    // would clean up copies of the parent's objects and run on into the remaining tests.
    if (child == 0)
        _exit(body());
    int status = 0;
    ::waitpid(child, &status, 0);
    // 100 marks a child that died of a signal, apart from the 1 and 2 that the body below returns
    // for its own failures.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
}

} // namespace

TEST_F(SharedTable, ASecondProcessTakesEntryOneAndBecomesTheLastWindow)
{
    auto mine = OpenWindow();
    CAppWindowTable table;
    ASSERT_EQ(table.Register(mine->Window(), ::getpid()), 1);
    auto other = OpenWindow(); // opened here, registered for the child's process
    const HWND otherWindow = other->Window();
    // getpid() inside the body is the child's id, so this is a second client for the table. Exit
    // code 1 means it got another entry than 1, code 2 that it did not find its window.
    EXPECT_EQ(InChild([&] {
        CAppWindowTable theirs;
        if (theirs.Register(otherWindow, ::getpid()) != 1)
            return 1;
        return theirs.FindWindow(::getpid()) == otherWindow ? 0 : 2;
    }), 0);
    EXPECT_EQ(table.FindWindow(::getpid()), mine->Window());
    // Process 1 has no entry and gets the last window. The child's entry outlasts the child, since
    // this process still holds the table.
    EXPECT_EQ(table.FindWindow(1), otherWindow);
}

TEST_F(SharedTable, ALockHeldElsewhereGivesNothingAfterHalfASecondAndAKilledHolderFreesIt)
{
    auto mine = OpenWindow();
    CAppWindowTable table;
    ASSERT_EQ(table.Register(mine->Window(), ::getpid()), 1);

    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t holder = ::fork();
    if (holder == 0) {
        HANDLE mutex = CreateMutexW(nullptr, FALSE, u"LANMOOR_SKELDER_MUTEX");
        // A timeout of 0 takes the mutex at once or not at all. The byte in the pipe tells the
        // parent which, so the clock below starts with the lock surely held.
        char ok = WaitForNamedMutex(mutex, 0) == WAIT_OBJECT_0 ? '1' : '0';
        (void)!::write(ready[1], &ok, 1);
        ::pause();
        _exit(0);
    }
    char ok = 0;
    ASSERT_EQ(::read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, '1');
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(table.FindWindow(::getpid()), nullptr);
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    // Just the lower bound is checked; an upper one would fail on a busy machine.
    EXPECT_GE(waited.count(), 500);
    EXPECT_EQ(table.Register(mine->Window(), ::getpid()), 0);

    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    // The holder was killed without releasing the mutex. The lookup works again and finds the
    // entry stored before, so nothing in the table was lost.
    EXPECT_EQ(table.FindWindow(::getpid()), mine->Window());
    ::close(ready[0]);
    ::close(ready[1]);
}

TEST_F(SharedTable, ALockHeldWhileOpeningGivesNothingAndALaterCallOpensIt)
{
    auto mine = OpenWindow();
    CAppWindowTable table;
    int ready[2], done[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(done), 0);
    pid_t holder = ::fork();
    if (holder == 0) {
        HANDLE mutex = CreateMutexW(nullptr, FALSE, u"LANMOOR_SKELDER_MUTEX");
        WaitForNamedMutex(mutex, 0);
        (void)!::write(ready[1], "1", 1);
        char c;
        (void)!::read(done[0], &c, 1);
        _exit(0);
    }
    char c;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    // The object's first use falls while the mutex is held elsewhere, so the table cannot be
    // opened and Register answers 0. The same object must try again on a later call, as it does
    // once the holder has exited.
    EXPECT_EQ(table.Register(mine->Window(), ::getpid()), 0);
    (void)!::write(done[1], "1", 1);
    ::waitpid(holder, nullptr, 0);
    EXPECT_EQ(table.Register(mine->Window(), ::getpid()), 1);
    EXPECT_EQ(table.FindWindow(::getpid()), mine->Window());
    for (int fd : {ready[0], ready[1], done[0], done[1]})
        ::close(fd);
}

TEST_F(SharedTable, ATableNoProcessHoldsAnyMoreStartsEmpty)
{
    auto mine = OpenWindow();
    {
        CAppWindowTable first;
        ASSERT_EQ(first.Register(mine->Window(), ::getpid()), 1);
    }
    CAppWindowTable later;
    // The window is still open and the process id is the same, so null can only mean a fresh
    // table: a leftover entry would have been found.
    EXPECT_EQ(later.FindWindow(::getpid()), nullptr);
}

TEST_F(SharedTable, IsRefusedWhenItHasTheWrongSizeOrOthersMayUseIt)
{
    auto mine = OpenWindow();
    const std::string name = CAppWindowTable::SharedName();
    // Each case has one thing wrong: the first a size of 4096 with a private mode, the second a
    // mode open to others with a size of 2048.
    for (auto [size, mode] : {std::pair<off_t, mode_t>{4096, 0600}, {2048, 0666}}) {
        ::shm_unlink(name.c_str());
        int fd = ::shm_open(name.c_str(), O_RDWR | O_CREAT, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, size), 0);
        // The mode is set separately because the umask would cut the bits passed to shm_open.
        ASSERT_EQ(::fchmod(fd, mode), 0);
        CAppWindowTable table;
        EXPECT_EQ(table.Register(mine->Window(), ::getpid()), 0) << size << " " << mode;
        EXPECT_EQ(table.FindWindow(::getpid()), nullptr);
        ::close(fd);
    }
}
