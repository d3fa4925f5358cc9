#include "recording_quillet.h"

#include <gtest/gtest.h>

#include <map>
#include <thread>

namespace {

constexpr LONG kRoom = 10001;
constexpr WORD kPlainKind = 1;

RoomChatRecord Line(LONG number, WORD kind = kPlainKind)
{
    RoomChatRecord chat{};
    chat.senderTick = number;
    std::memcpy(chat.chat, &kind, sizeof kind);
    return chat;
}

LONG NumberOf(const RoomNotice* notice)
{
    LONG number;
    std::memcpy(&number, notice->payload + 8, sizeof number);
    return number;
}

// The room window's side: shows each line it is posted and releases it;
// type 21 only starts the release timer.
class FloodFixture : public ::testing::Test, public RoomConnectionFixture {
protected:
    void SetUp() override { Enter(kRoom); }

    // Quillet's network thread: a real second thread that reports the lines.
    void Burst(const std::vector<RoomChatRecord>& lines, LONG live = 1)
    {
        std::thread network([&] {
            for (const RoomChatRecord& line : lines)
                connection.OnChatMessage(&line, live);
        });
        network.join();
    }
    void Burst(LONG first, LONG count)
    {
        std::vector<RoomChatRecord> lines;
        for (LONG i = 0; i < count; ++i)
            lines.push_back(Line(first + i));
        Burst(lines);
    }
    // One pass of the message loop; onLine runs inside a line's handling.
    void Pump(const std::function<void(LONG)>& onLine = {})
    {
        for (const WindowMessage& m : window.Take()) {
            ASSERT_EQ(m.message, WM_ROOM_NOTIFY);
            auto* notice = reinterpret_cast<RoomNotice*>(m.lParam);
            if (m.wParam == 21) {
                timerStarted = true;
                continue;
            }
            shownTypes.push_back(static_cast<LONG>(m.wParam));
            shown.push_back(NumberOf(notice));
            if (onLine)
                onLine(NumberOf(notice));
            connection.ReleaseNotice(notice);
        }
    }
    // The timer's tick followed by the messages it posted; the lines shown.
    std::vector<LONG> Tick()
    {
        shown.clear();
        connection.FlushQueuedChat();
        Pump();
        return shown;
    }

    bool timerStarted = false;
    std::vector<LONG> shown;
    std::vector<LONG> shownTypes;
};

} // namespace

TEST_F(FloodFixture, FirstHeldBackLineStartsTheTimerAndShowsAtTheFirstTick)
{
    Burst(1, 1);
    Pump();
    EXPECT_TRUE(timerStarted);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(connection.HeldBackCount(), 1);
    // Lines arriving before the tick wait too; only the first signalled.
    Burst(2, 2);
    EXPECT_TRUE(window.Take().empty());
    EXPECT_EQ(Tick(), (std::vector<LONG>{1}));
    EXPECT_EQ(shownTypes, (std::vector<LONG>{4}));
    EXPECT_EQ(Tick(), (std::vector<LONG>{2}));
    EXPECT_EQ(Tick(), (std::vector<LONG>{3}));
    EXPECT_TRUE(Tick().empty());
    EXPECT_EQ(connection.QueuedNoticeCount(), 0u);
    EXPECT_EQ(connection.HeldBackCount(), 0);
}

TEST_F(FloodFixture, EachTickReleasesASeventhOfTheBacklogOldestFirst)
{
    struct Case {
        LONG waiting;
        std::vector<size_t> perTick;
    };
    const Case cases[] = {
        {15, {3, 2, 2, 2, 1, 1, 1, 1, 1, 1}},
        {7, {1, 1, 1, 1, 1, 1, 1}},
        {8, {2, 1, 1, 1, 1, 1, 1}},
        {22, {4, 3, 3, 2, 2, 2, 1, 1, 1, 1, 1, 1}},
    };
    LONG next = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.waiting);
        Burst(next, c.waiting);
        Pump();
        LONG expected = next;
        for (size_t n : c.perTick) {
            std::vector<LONG> lines = Tick();
            ASSERT_EQ(lines.size(), n);
            for (LONG line : lines)
                EXPECT_EQ(line, expected++);
        }
        EXPECT_TRUE(Tick().empty());
        next += c.waiting;
    }
}

TEST_F(FloodFixture, ImmediateKindsPassTheFloodControlUncounted)
{
    Burst(1, 8);
    Pump();
    Burst({Line(100, 260), Line(101, 264), Line(102, 277), Line(103, 278)}, 5);
    std::vector<WindowMessage> m = window.Take();
    ASSERT_EQ(m.size(), 4u);
    const WPARAM types[] = {4, 4, 4, 42};
    const LONG extras[] = {5, 5, 5, 0};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(m[i].wParam, types[i]);
        EXPECT_EQ(NoticeOf(m[i])->type, 4);
        EXPECT_EQ(NoticeOf(m[i])->extra, extras[i]);
    }
    EXPECT_EQ(connection.HeldBackCount(), 8);
    for (const WindowMessage& message : m)
        connection.ReleaseNotice(reinterpret_cast<RoomNotice*>(message.lParam));
    EXPECT_EQ(connection.HeldBackCount(), 8);
    // The tick walks past them (they are gone anyway) to the plain lines.
    EXPECT_EQ(Tick(), (std::vector<LONG>{1, 2}));
}

TEST_F(FloodFixture, OldWaitingLinesArePurgedOnlyBeforeTheReleasedNotice)
{
    Burst(1, 3);
    Pump();
    Burst({Line(100, 260)});
    Burst(4, 1);
    std::vector<WindowMessage> m = window.Take();
    ASSERT_EQ(m.size(), 1u); // the immediate line; 4 waits for the tick
    now += 181;
    connection.ReleaseNotice(reinterpret_cast<RoomNotice*>(m[0].lParam));
    EXPECT_EQ(connection.QueuedNoticeCount(), 1u);
    EXPECT_EQ(connection.HeldBackCount(), 1);
    EXPECT_EQ(Tick(), (std::vector<LONG>{4}));

    // Exactly 180 seconds is not older than 180.
    Burst(5, 1);
    Burst({Line(101, 264)});
    m = window.Take();
    now += 180;
    connection.ReleaseNotice(reinterpret_cast<RoomNotice*>(m.back().lParam));
    EXPECT_EQ(Tick(), (std::vector<LONG>{5}));
}

TEST_F(FloodFixture, ThePurgeNeverFreesALinePostedAndNotYetHandled)
{
    Burst(1, 3);
    Pump();
    connection.FlushQueuedChat(); // posts line 1; the window has not handled it yet
    Burst({Line(100, 260)});
    std::vector<WindowMessage> m = window.Take();
    ASSERT_EQ(m.size(), 2u);
    now += 181;
    connection.ReleaseNotice(reinterpret_cast<RoomNotice*>(m[1].lParam));
    // Lines 2 and 3 waited too long; line 1 is still the window's.
    EXPECT_EQ(connection.QueuedNoticeCount(), 1u);
    EXPECT_EQ(NumberOf(NoticeOf(m[0])), 1);
    connection.ReleaseNotice(reinterpret_cast<RoomNotice*>(m[0].lParam));
    EXPECT_EQ(connection.QueuedNoticeCount(), 0u);
    EXPECT_EQ(connection.HeldBackCount(), 0);
}

TEST_F(FloodFixture, AModalLoopInsideALineShowsNothingTwice)
{
    Burst(1, 8);
    Pump();
    connection.FlushQueuedChat(); // lines 1 and 2
    bool nested = false;
    Pump([&](LONG) {
        if (nested)
            return;
        // A message box inside the line's handling: its loop runs the timer.
        nested = true;
        connection.FlushQueuedChat();
        Pump();
    });
    std::map<LONG, int> times;
    for (LONG line : shown)
        ++times[line];
    for (const auto& [line, count] : times)
        EXPECT_EQ(count, 1) << line;
    EXPECT_EQ(times.size(), 4u); // 1 and 2, then the nested tick's 3 and 4
    EXPECT_EQ(connection.HeldBackCount(), 4);
}

TEST_F(FloodFixture, CreateAndReleaseEndTheBurst)
{
    Burst(1, 1);
    Pump();
    connection.Release(0);
    connection.Create(&window);
    EXPECT_EQ(connection.HeldBackCount(), 0);
    timerStarted = false;
    Burst(2, 1);
    Pump();
    EXPECT_TRUE(timerStarted);
}

// Lines arrive on the network thread while the window ticks and releases on
// this one, as fast as they can: each line is shown once, nothing is left.
TEST_F(FloodFixture, ConcurrentBurstAndTicksLoseAndRepeatNothing)
{
    constexpr LONG kLines = 3000;
    std::atomic<bool> done{false};
    std::thread network([&] {
        for (LONG i = 1; i <= kLines; ++i) {
            RoomChatRecord line = Line(i, i % 10 == 0 ? 260 : kPlainKind);
            connection.OnChatMessage(&line, 1);
        }
        done = true;
    });
    std::vector<LONG> all;
    while (!(done && static_cast<LONG>(all.size()) == kLines)) {
        connection.FlushQueuedChat();
        shown.clear();
        Pump();
        all.insert(all.end(), shown.begin(), shown.end());
        if (shown.empty())
            std::this_thread::yield();
    }
    network.join();
    std::sort(all.begin(), all.end());
    ASSERT_EQ(all.size(), static_cast<size_t>(kLines));
    for (LONG i = 0; i < kLines; ++i)
        ASSERT_EQ(all[static_cast<size_t>(i)], i + 1);
    EXPECT_EQ(connection.QueuedNoticeCount(), 0u);
    EXPECT_EQ(connection.HeldBackCount(), 0);
}
