/*
 * Checks sending window messages between processes. An open window has a socket and a description
 * file in a registry folder; senders reach it by handle or look it up by class name, and the
 * handler's return value travels back as the result. Most tests send to a receiver in their own
 * process, whose handler runs apart from the test's thread, and one forks to send from a real
 * second process. The others cover the wire layout, entries left by dead processes, hung handlers
 * and folder permissions.
 */
#include "cross_process_send.h"
#include "cross_process_window.h"
#include "cross_process_wire.h"

#include "lasterror.h"
#include "scoped_runtime_folder.h"
#include "temp_folder.h"
#include "window_handles.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <future>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Every test gets a runtime folder of its own.
class CrossProcessTest : public testing::Test {
protected:

    // What a process that died leaves: a socket nobody listens on and its description.
    HWND LeaveDeadEntry(const char* className)
    {
        HWND window = AllocateWindowHandle();
        // Closing a bound Unix socket leaves its file behind, so a later connect finds the path
        // but is refused, just as after a crash.
        int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::string path = crossproc::SocketPath(window);
        // The path must fit into sun_path with its terminator, 108 bytes on Linux, which keeps the
        // runtime folder's own path short.
        std::strcpy(address.sun_path, path.c_str());
        EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ::listen(fd, 1);
        ::close(fd);
        // The class name on the second line is what lets a search by class come across this entry.
        WriteFileAtomic(crossproc::InfoPath(window), "999999\n" + std::string(className) + "\n");
        return window;
    }

    ScopedRuntimeFolder runtime;
};

} // namespace

TEST(CrossProcessWire, RequestsAndRepliesHaveAFixedLayout)
{
    crossproc::Request r{0x10203, 0x6BD, 0x1122334455667788ull, -2, "ab"};
    std::string bytes = crossproc::EncodeRequest(r);
    // After the four letters and a word of 1 come the target, the message, two 8-byte parameters
    // and the payload length, 36 bytes in all, then the payload. The lParam of -2 fills all eight
    // bytes, so its sign survives.
    const unsigned char expected[] = {'O', 'X', 'W', 'M', 1, 0, 0, 0, 0x03, 0x02, 0x01, 0, 0xBD, 0x06, 0, 0,
                                      0x88, 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11,
                                      0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 2, 0, 0, 0, 'a', 'b'};
    ASSERT_EQ(bytes, std::string(reinterpret_cast<const char*>(expected), sizeof expected));
    auto back = crossproc::DecodeRequest(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->target, r.target);
    EXPECT_EQ(back->wParam, r.wParam);
    EXPECT_EQ(back->lParam, -2);
    EXPECT_EQ(back->payload, "ab");

    // One byte less than the announced payload makes the whole request invalid, as do wrong
    // opening letters.
    EXPECT_FALSE(crossproc::DecodeRequest(bytes.substr(0, bytes.size() - 1)));
    EXPECT_FALSE(crossproc::DecodeRequest("XXWM" + bytes.substr(4)));
    std::string huge = bytes.substr(0, crossproc::kRequestHeaderBytes);
    // Byte 35 is the top byte of the length, which becomes 0x7F000002. It must be refused from the
    // header alone, before a receiver makes room for the payload.
    huge[35] = 0x7F; // announces far more than may cross
    EXPECT_FALSE(crossproc::RequestPayloadLength(huge));

    auto reply = crossproc::DecodeReply(crossproc::EncodeReply({0, -7}));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->result, -7);
    EXPECT_FALSE(crossproc::DecodeReply("OXWR"));
}

TEST_F(CrossProcessTest, ASentMessageReachesTheWindowAndItsAnswerComesBack)
{
    HWND window = AllocateWindowHandle();
    std::vector<std::tuple<UINT, WPARAM, LPARAM>> seen;
    CCrossProcessWindow receiver(window, u"CZWPeldraFrame", [&](UINT m, WPARAM w, LPARAM l) -> LRESULT {
        seen.emplace_back(m, w, l);
        return static_cast<LRESULT>(l) * 2;
    });
    ASSERT_TRUE(receiver.IsOpen());
    EXPECT_TRUE(IsCrossProcessWindow(window));
    // Class names are matched without regard to case.
    EXPECT_EQ(FindCrossProcessWindow(u"czwpeldraframe"), window);
    EXPECT_EQ(FindCrossProcessWindow(u"OtherClass"), nullptr);
    EXPECT_EQ(CrossProcessWindowProcessId(window), static_cast<DWORD>(::getpid()));
    // This handle was allocated but no receiver opened on it, so there is no process to name.
    EXPECT_EQ(CrossProcessWindowProcessId(AllocateWindowHandle()), 0u);

    DWORD_PTR result = 0;
    ASSERT_TRUE(SendCrossProcessMessageTimeout(window, 0x400 + 701, 0, 1, SMTO_ABORTIFHUNG | SMTO_BLOCK, 10000,
                                               &result));
    EXPECT_EQ(result, 2u);
    ASSERT_TRUE(SendCrossProcessMessageTimeout(window, 0x400 + 703, 5, -3, SMTO_NORMAL, 10000, &result));
    // The handler doubles -3 to -6. The result comes back in an unsigned type and has to be cast
    // before its sign can be compared.
    EXPECT_EQ(static_cast<LRESULT>(result), -6);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], std::make_tuple(0x400u + 701, WPARAM{0}, LPARAM{1}));
    EXPECT_EQ(seen[1], std::make_tuple(0x400u + 703, WPARAM{5}, LPARAM{-3}));
}

TEST_F(CrossProcessTest, CopyDataCarriesItsBytes)
{
    HWND window = AllocateWindowHandle();
    HWND sender = AllocateWindowHandle();
    std::string got;
    DWORD_PTR code = 0;
    WPARAM from = 0;
    // The captured variables are written by the handler and read by the test only after the send
    // has returned with the answer, which puts the write before the read.
    CCrossProcessWindow receiver(window, u"Main", [&](UINT m, WPARAM w, LPARAM l) -> LRESULT {
        EXPECT_EQ(m, WM_COPYDATA);
        const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(l);
        got.assign(static_cast<const char*>(data->lpData), data->cbData);
        code = data->dwData;
        from = w;
        return 1;
    });
    std::u16string text = u"zwlive://EnterRoom/?chnlid=1&roomid=2";
    // cbData counts bytes, so the UTF-16 length is doubled.
    COPYDATASTRUCT data{12000, static_cast<DWORD>(text.size() * 2), text.data()};
    DWORD_PTR result = 0;
    ASSERT_TRUE(SendCrossProcessMessageTimeout(window, WM_COPYDATA, reinterpret_cast<WPARAM>(sender),
                                               reinterpret_cast<LPARAM>(&data), SMTO_BLOCK, 10000, &result));
    EXPECT_EQ(result, 1u);
    EXPECT_EQ(code, 12000u);
    EXPECT_EQ(from, reinterpret_cast<WPARAM>(sender));
    EXPECT_EQ(got, std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2));

    // An empty block is a valid message. The handler has to run again for got to lose the earlier
    // text.
    COPYDATASTRUCT empty{1, 0, nullptr};
    EXPECT_TRUE(SendCrossProcessMessageTimeout(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&empty), 0, 10000,
                                               &result));
    EXPECT_TRUE(got.empty());
    // WM_COPYDATA needs a structure to take the bytes from, so a null lParam fails with a
    // parameter error and not with a time-out.
    EXPECT_FALSE(SendCrossProcessMessageTimeout(window, WM_COPYDATA, 0, 0, 0, 1000, &result));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST_F(CrossProcessTest, AClosedOrDeadWindowFailsAtOnceAndIsForgotten)
{
    HWND window = AllocateWindowHandle();
    {
        CCrossProcessWindow receiver(window, u"Main", [](UINT, WPARAM, LPARAM) -> LRESULT { return 1; });
        EXPECT_TRUE(IsCrossProcessWindow(window));
    }
    EXPECT_FALSE(IsCrossProcessWindow(window));
    // Starts at 7, so the 0 checked below proves that a failed send clears the result.
    DWORD_PTR result = 7;
    EXPECT_FALSE(SendCrossProcessMessageTimeout(window, 0x401, 0, 0, SMTO_ABORTIFHUNG, 10000, &result));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
    EXPECT_EQ(result, 0u);

    HWND dead = LeaveDeadEntry("Main");
    auto started = Clock::now();
    EXPECT_FALSE(SendCrossProcessMessageTimeout(dead, 0x401, 0, 0, SMTO_ABORTIFHUNG, 10000, &result));
    // Well below the 10 seconds allowed: a refused connection must be noticed at once and not
    // waited out.
    EXPECT_LT(Clock::now() - started, std::chrono::seconds(1));
    EXPECT_FALSE(FileExists(CString(Utf8ToWide(crossproc::SocketPath(dead)))));

    // A live window of the same class is found, never a dead one.
    HWND deadToo = LeaveDeadEntry("Main");
    // The search itself must try the entry, pass over it and remove its files, not merely skip it.
    EXPECT_EQ(FindCrossProcessWindow(u"Main"), nullptr);
    EXPECT_FALSE(FileExists(CString(Utf8ToWide(crossproc::InfoPath(deadToo)))));
    LeaveDeadEntry("Main");
    HWND live = AllocateWindowHandle();
    CCrossProcessWindow receiver(live, u"Main", [](UINT, WPARAM, LPARAM) -> LRESULT { return 1; });
    EXPECT_EQ(FindCrossProcessWindow(u"Main"), live);
    EXPECT_FALSE(IsCrossProcessWindow(nullptr));
}

TEST_F(CrossProcessTest, AHungWindowGivesFailureWithinTheTimeOut)
{
    HWND window = AllocateWindowHandle();
    std::promise<void> release;
    // A shared future stays ready once set, so the held call and every later one pass through
    // after the release.
    std::shared_future<void> released = release.get_future().share();
    CCrossProcessWindow receiver(window, u"Main", [&](UINT, WPARAM, LPARAM) -> LRESULT {
        released.wait();
        return 1;
    });
    auto started = Clock::now();
    DWORD_PTR result = 0;
    EXPECT_FALSE(SendCrossProcessMessageTimeout(window, 0x401, 0, 1, SMTO_ABORTIFHUNG | SMTO_BLOCK, 300, &result));
    auto took = Clock::now() - started;
    EXPECT_EQ(GetLastError(), ERROR_TIMEOUT);
    // Ten milliseconds of slack below the 300 asked for, so that timer rounding does not fail the
    // test, while a send that gives up early still does.
    EXPECT_GE(took, std::chrono::milliseconds(290));
    EXPECT_LT(took, std::chrono::seconds(2));
    release.set_value();
    // Once it answers again, it serves the next sender.
    EXPECT_TRUE(SendCrossProcessMessageTimeout(window, 0x401, 0, 1, 0, 5000, &result));
}

TEST_F(CrossProcessTest, AnotherProcessReachesTheWindow)
{
    HWND window = AllocateWindowHandle();
    std::atomic<LPARAM> got{0};
    CCrossProcessWindow receiver(window, u"Main", [&](UINT, WPARAM, LPARAM l) -> LRESULT {
        got = l;
        return 42;
    });
    // Only the calling thread goes on in the child, so no receiver thread runs there and the
    // answer 42 has to come from the parent.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child reports through its exit code and leaves by _exit, which runs no destructors, so
    // its copies of the receiver and the runtime folder are not torn down while the parent still
    // uses them.
    if (child == 0) {
        DWORD_PTR result = 0;
        bool ok = IsCrossProcessWindow(window) && FindCrossProcessWindow(u"Main") == window &&
                  SendCrossProcessMessageTimeout(window, 0x401, 0, 1234, SMTO_BLOCK, 5000, &result) && result == 42;
        ::_exit(ok ? 0 : 1);
    }
    // If waitpid failed, this value would remain, and WIFEXITED is false for it.
    int status = -1;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(got, 1234);
}

TEST_F(CrossProcessTest, ARegistryOthersCouldEnterIsNeverUsed)
{
    // Our own runtime folder left open to others is closed again.
    ASSERT_EQ(::chmod(runtime.path().c_str(), 0755), 0);
    HWND window = AllocateWindowHandle();
    CCrossProcessWindow receiver(window, u"Main", [](UINT, WPARAM, LPARAM) -> LRESULT { return 1; });
    ASSERT_TRUE(receiver.IsOpen());
    struct stat info{};
    ASSERT_EQ(::stat(runtime.path().c_str(), &info), 0);
    // The mask covers all rights of the group and of others, so opening a window must have taken
    // away the read and enter rights that 0755 gave.
    EXPECT_EQ(info.st_mode & 077, 0u);

    // A registry others may write to could hold their sockets: nothing is
    // opened, found or sent there.
    std::string registry = crossproc::RegistryFolder();
    ASSERT_EQ(::chmod(registry.c_str(), 0733), 0);
    CCrossProcessWindow refused(AllocateWindowHandle(), u"Main", [](UINT, WPARAM, LPARAM) -> LRESULT { return 1; });
    EXPECT_FALSE(refused.IsOpen());
    EXPECT_EQ(FindCrossProcessWindow(u"Main"), nullptr);
    // The first receiver is still open, so only the folder's mode can make this send fail. The
    // same send works again once the mode is back at 0700.
    DWORD_PTR result = 0;
    EXPECT_FALSE(SendCrossProcessMessageTimeout(window, 0x401, 0, 0, SMTO_BLOCK, 10000, &result));
    ::chmod(registry.c_str(), 0700);
    EXPECT_TRUE(SendCrossProcessMessageTimeout(window, 0x401, 0, 0, SMTO_BLOCK, 10000, &result));
}
