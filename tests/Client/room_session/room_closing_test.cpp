// The room window closing while Quillet's network thread is reporting: one
// report sent and waiting on the window, lines posted and not yet handled.
// Run under the address and thread sanitizers, a window freed while the
// connection still calls it, or a notice lost, shows here.
#include "recording_quillet.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <utility>

namespace {

constexpr LONG kRoom = 10001;

// A window as the room window's link presents it: posts queue for the UI
// thread; a send waits, in slices, for the UI thread while the window is
// open, and a closing window is noticed at the next slice. The UI thread
// here never answers: it is busy closing the window.
class CClosingWindow : public IRoomWindowTarget {
public:
    static constexpr auto kSlice = std::chrono::milliseconds(20);

    void Post(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_open)
            m_posted.push_back({message, wParam, lParam, false});
    }
    LRESULT Send(UINT message, WPARAM, LPARAM) override
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_waitingSend = message;
        }
        m_sendWaiting.notify_all();
        while (m_open)
            std::this_thread::sleep_for(kSlice);
        return 0;
    }
    CString RoomName() const override { return u"测试房间一"; }

    // UI thread.
    std::vector<WindowMessage> Take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_posted, {});
    }
    void WaitForSend(UINT message)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_sendWaiting.wait(lock, [&] { return m_waitingSend == message; });
    }
    void Close() { m_open = false; }

private:
    std::mutex m_mutex;
    std::condition_variable m_sendWaiting;
    std::vector<WindowMessage> m_posted;
    std::atomic<bool> m_open{true};
    UINT m_waitingSend = 0;
};

RoomChatRecord Line(LONG number)
{
    RoomChatRecord chat{};
    chat.senderTick = number;
    const WORD kind = 1;
    std::memcpy(chat.chat, &kind, sizeof kind);
    return chat;
}

class RoomClosingTest : public ::testing::Test, public RoomConnectionFixture {
protected:
    void SetUp() override
    {
        roomWindow = new CClosingWindow;
        connection.Create(roomWindow);
        connection.EnterRoom(0x0100007F, kRoom, 1600, 0, CString());
        connection.SetInRoom(1);
    }
    void TearDown() override { delete roomWindow; }

    // The UI thread's part of a pass: shows the lines posted so far, the
    // flood control's first signal aside.
    void HandlePosted()
    {
        for (const WindowMessage& m : roomWindow->Take())
            if (m.message == WM_ROOM_NOTIFY && m.wParam != 21)
                connection.ReleaseNotice(reinterpret_cast<RoomNotice*>(m.lParam));
    }
    // What the window does as it is destroyed, then its deletion.
    void CloseWindow()
    {
        roomWindow->Close();
        connection.Release(0);
        delete roomWindow;
        roomWindow = nullptr;
    }

    CClosingWindow* roomWindow = nullptr;
};

} // namespace

TEST_F(RoomClosingTest, TheWindowGoesWhileAReportWaitsOnItAndLinesAreInFlight)
{
    RoomUserRecord found{};
    found.userId = 30000001;
    struct Case {
        const char* name;
        UINT message;
        std::function<void(CRoomConnection&)> send;
    };
    const Case cases[] = {
        {"user found", WM_ROOM_SYNC_790, [&](CRoomConnection& c) { c.OnFindUserResult(0, &found); }},
        {"server changed", WM_ROOM_CONNECT_ERROR, [](CRoomConnection& c) { c.OnServerChanged(4101, kRoom); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!roomWindow)
            SetUp();
        std::atomic<bool> sendReturned{false};
        std::thread network([&] {
            for (LONG i = 1; i <= 40; ++i) {
                RoomChatRecord line = Line(i);
                connection.OnChatMessage(&line, 1);
            }
            c.send(connection);
            sendReturned = true;
            // The window is gone: these reach nobody, the second send returns at once.
            for (LONG i = 41; i <= 60; ++i) {
                RoomChatRecord line = Line(i);
                connection.OnChatMessage(&line, 1);
            }
            c.send(connection);
        });
        HandlePosted();
        connection.FlushQueuedChat(); // posted, never handled: the window closes first
        roomWindow->WaitForSend(c.message);
        EXPECT_FALSE(sendReturned);
        CloseWindow(); // the release waits for the send to leave the window
        network.join();
        EXPECT_TRUE(sendReturned);
        // The lines left waiting or posted are the connection's to free.
        EXPECT_GT(connection.QueuedNoticeCount(), 0u);
        connection.ClearNotices();
        EXPECT_EQ(connection.QueuedNoticeCount(), 0u);
    }
}
