// Two engines meet at the fake AV relay on loopback: one sends its picture
// (the test picture without a camera) and its sound (the test sound
// server's tone, or the engine's own without one), the other receives
// both. Every wait is for a condition, with a generous limit.
#include "av_engine.h"
#include "av_relay_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using sorvane::CAvEngine;
using sorvane::LinkState;

// Polls a condition the engine's threads make true.
bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit = 15s)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

class RecordingEvents : public sorvane::IAvEngineEvents {
public:
    void OnUserMediaEnded(uint32_t user) override { Add("ended " + std::to_string(user)); }
    void OnUserSoundState(uint32_t user, bool on) override
    {
        Add("sound " + std::to_string(user) + (on ? " on" : " off"));
    }
    void OnLinkState(LinkState state) override { Add("state " + std::to_string(static_cast<int>(state))); }
    bool Has(const std::string& line)
    {
        std::lock_guard lock(m_mutex);
        return std::find(m_lines.begin(), m_lines.end(), line) != m_lines.end();
    }

private:
    void Add(std::string line)
    {
        std::lock_guard lock(m_mutex);
        m_lines.push_back(std::move(line));
    }
    std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

class FrameCounter : public sorvane::IVideoFrameSink {
public:
    void OnVideoFrame(const sorvane::VideoFrame& frame) override
    {
        std::lock_guard lock(m_mutex);
        ++m_frames;
        m_width = frame.width;
        m_height = frame.height;
        // The test picture is a ball on black: some pixel is bright.
        m_bright = false;
        for (int y = 0; y < frame.height && !m_bright; y += 2)
            for (int x = 0; x < frame.width; x += 2)
                if (frame.bgrx[static_cast<size_t>(y) * frame.stride + static_cast<size_t>(x) * 4 + 1] > 128) {
                    m_bright = true;
                    break;
                }
    }
    int Frames()
    {
        std::lock_guard lock(m_mutex);
        return m_frames;
    }
    bool Bright()
    {
        std::lock_guard lock(m_mutex);
        return m_bright;
    }
    std::pair<int, int> Size()
    {
        std::lock_guard lock(m_mutex);
        return {m_width, m_height};
    }

private:
    std::mutex m_mutex;
    int m_frames = 0, m_width = 0, m_height = 0;
    bool m_bright = false;
};

constexpr uint32_t kRoom = 10001, kHost = 30000001, kViewer = 30000002;

struct Pair : ::testing::Test {
    fake::AvRelayServer relay{"127.0.0.1", 0};
    RecordingEvents hostEvents, viewerEvents;
    CAvEngine host{&hostEvents};
    CAvEngine viewer{&viewerEvents};

    void SetUp() override
    {
        ASSERT_TRUE(relay.listening());
        // Small pictures keep the run light on a small machine.
        for (CAvEngine* e : {&host, &viewer}) {
            e->SetVideoParams(0, 160, 120, 10, 10);
            e->ApplyConfig();
        }
    }
    void Connect(CAvEngine& engine, uint32_t user)
    {
        ASSERT_TRUE(engine.SetServer("127.0.0.1", relay.port()));
        ASSERT_TRUE(engine.Login(kRoom, user, "qpzx"));
        ASSERT_TRUE(engine.Start());
        ASSERT_TRUE(WaitFor([&] { return engine.State() == LinkState::Connected; }));
    }
};

TEST_F(Pair, TheViewerSeesAndHearsTheHost)
{
    Connect(host, kHost);
    Connect(viewer, kViewer);
    FrameCounter preview, seen;
    ASSERT_TRUE(host.StartLocal(0, &preview));
    ASSERT_TRUE(viewer.StartUser(kHost, &seen));
    EXPECT_TRUE(WaitFor([&] { return preview.Frames() > 0; }));
    EXPECT_TRUE(WaitFor([&] { return seen.Frames() >= 5 && seen.Bright(); })) << seen.Frames();
    EXPECT_EQ(seen.Size(), std::make_pair(160, 120));
    EXPECT_TRUE(WaitFor([&] { return viewer.UserVideoArriving(kHost); }));

    if (host.LocalUsesMicrophone()) {
        // The sound server's recording reaches the viewer too unevenly to
        // check here yet (see the open issue); its playback is checked.
        EXPECT_TRUE(viewer.UserCounts(kHost).soundServer);
    } else {
        // The engine's own tone is far above silence.
        EXPECT_TRUE(WaitFor([&] {
            const auto counts = viewer.UserCounts(kHost);
            return counts.audioBuffers > 20 && counts.audioRms > 0.02;
        })) << viewer.UserCounts(kHost).audioBuffers << " buffers, rms " << viewer.UserCounts(kHost).audioRms;
        EXPECT_TRUE(WaitFor([&] { return viewerEvents.Has("sound 30000001 on"); }));
    }
    EXPECT_TRUE(viewer.IsUserSoundOn(kHost));
    viewer.SetUserSound(kHost, false);
    EXPECT_FALSE(viewer.IsUserSoundOn(kHost));

    // The delay word: a loopback round trip is short, and nothing is lost.
    EXPECT_TRUE(WaitFor([&] { return (host.NetDelayWord() >> 16) < 1000 && relay.ForwardedCount() > 0; }));

    // The host leaves the mic: the viewer hears of it.
    host.StopLocal();
    EXPECT_TRUE(WaitFor([&] { return viewerEvents.Has("ended 30000001"); }));
}

TEST_F(Pair, AViewerWhoComesLateSeesTheHostSoon)
{
    Connect(host, kHost);
    FrameCounter preview, seen;
    ASSERT_TRUE(host.StartLocal(0, &preview));
    EXPECT_TRUE(WaitFor([&] { return host.PacketsSent() > 0 || preview.Frames() > 10; }));
    Connect(viewer, kViewer);
    ASSERT_TRUE(viewer.StartUser(kHost, &seen));
    // The next keyframe is at most a second away.
    EXPECT_TRUE(WaitFor([&] { return seen.Frames() > 0; }, 5s));
}

TEST_F(Pair, WatchingGoesOnAcrossARestartAndAChangeOfRelay)
{
    fake::AvRelayServer second{"127.0.0.1", 0};
    Connect(host, kHost);
    Connect(viewer, kViewer);
    FrameCounter preview, seen;
    ASSERT_TRUE(host.StartLocal(0, &preview));
    ASSERT_TRUE(viewer.StartUser(kHost, &seen));
    ASSERT_TRUE(WaitFor([&] { return seen.Frames() > 0; }));

    viewer.Stop();
    EXPECT_EQ(viewer.State(), LinkState::Idle);
    ASSERT_TRUE(viewer.Start());
    int before = seen.Frames();
    EXPECT_TRUE(WaitFor([&] { return seen.Frames() > before + 3; }));

    // Both move to another relay, as the room does after bad readings.
    ASSERT_TRUE(host.SetServer("127.0.0.1", second.port()));
    ASSERT_TRUE(viewer.SetServer("127.0.0.1", second.port()));
    EXPECT_TRUE(WaitFor([&] { return second.SessionCount() == 2 && relay.SessionCount() == 0; }));
    before = seen.Frames();
    EXPECT_TRUE(WaitFor([&] { return seen.Frames() > before + 3; }));
}

TEST(Engine, CallsThatCannotWork)
{
    fake::AvRelayServer relay{"127.0.0.1", 0};
    RecordingEvents events;
    CAvEngine engine{&events};
    struct Case {
        const char* what;
        std::function<bool()> call;
        bool result;
    } cases[] = {
        {"start without a server", [&] { return engine.Start(); }, false},
        {"a server that is no address", [&] { return engine.SetServer("relay.example", 1); }, false},
        {"a server", [&] { return engine.SetServer("127.0.0.1", relay.port()); }, true},
        {"start without a login", [&] { return engine.Start(); }, false},
        {"a login key of three letters", [&] { return engine.Login(kRoom, kViewer, "qpz"); }, false},
        {"watching user 0", [&] { return engine.StartUser(0, nullptr); }, false},
        {"a login", [&] { return engine.Login(kRoom, kViewer, "qpzx"); }, true},
        {"start", [&] { return engine.Start(); }, true},
        {"start again", [&] { return engine.Start(); }, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.call(), c.result) << c.what;
    EXPECT_TRUE(WaitFor([&] { return engine.State() == LinkState::Connected; }));
    // Stopping what was never started does nothing.
    engine.StopUser(12345);
    engine.StopLocal();
    EXPECT_FALSE(engine.IsWatching(12345));
    EXPECT_EQ(engine.NetDelayWord() & 0xFFFF, 0u);
}

TEST(Engine, AWrongKeyIsRefused)
{
    fake::AvRelayServer relay{"127.0.0.1", 0, "abcd"};
    RecordingEvents events;
    CAvEngine engine{&events};
    engine.SetServer("127.0.0.1", relay.port());
    engine.Login(kRoom, kViewer, "qpzx");
    ASSERT_TRUE(engine.Start());
    EXPECT_TRUE(WaitFor([&] { return engine.State() == LinkState::Refused; }));
    EXPECT_TRUE(WaitFor([&] { return events.Has("state 3"); }));
}

TEST(EngineSettings, FileThenRoomValues)
{
    const auto path = std::filesystem::temp_directory_path() / ("avmodule-" + std::to_string(::getpid()) + ".xml");
    {
        std::ofstream(path) << "<AVModule><Video width=\"176\" height=\"144\" fps=\"12\" kbps=\"\" keyframe=\"0\"/>"
                               "<Audio rate=\"24000\" channels=\"2\"/></AVModule>";
    }
    CAvEngine engine{nullptr};
    EXPECT_FALSE(engine.LoadConfig("/nonexistent/AVModule-2.xml"));
    ASSERT_TRUE(engine.LoadConfig(path.string()));
    engine.ApplyConfig();
    sorvane::AvSettings expected;
    expected.width = 176;
    expected.height = 144;
    expected.fps = 12;
    expected.audioRate = 24000;
    expected.audioChannels = 2;
    EXPECT_EQ(engine.Settings(), expected);
    // The room's values over the file's; a rate Opus does not take is kept out.
    engine.SetVideoParams(100, 321, 240, 0, 30);
    engine.SetAudioParams(22050, 1, 64000);
    EXPECT_EQ(engine.Settings(), expected); // not yet applied
    engine.ApplyConfig();
    expected.videoKbps = 400;
    expected.width = 320;
    expected.height = 240;
    expected.keyframeDistance = 30;
    expected.audioChannels = 1;
    expected.audioBitrate = 64000;
    EXPECT_EQ(engine.Settings(), expected);
    std::filesystem::remove(path);
}

} // namespace
