// Recording and mixer access against a PulseAudio server that scripts/test
// starts (scripts/test-sound): ALSA's "default" goes to it, its source "sine"
// plays a 440 Hz tone, "nullsrc" silence, and its sink is "spk".
#include "alsa_mixer_devices.h"
#include "alsa_sound_player.h"
#include "alsa_wave_in.h"
#include "sink_monitor.h"
#include "level_meter.h"
#include "playback_mixer.h"
#include "record_mixer.h"

#include "textconv.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Generous: the tests wait on what they look for, this only ends a wait
// that would never succeed.
constexpr auto kPatience = 30s;

std::string Run(const char* command)
{
    std::string out;
    if (FILE* pipe = popen(command, "r")) {
        char chunk[256];
        while (size_t n = fread(chunk, 1, sizeof chunk, pipe))
            out.append(chunk, n);
        if (pclose(pipe) != 0)
            out.clear();
    }
    return out;
}

bool ServerAnswers()
{
    return !Run("pactl info 2>/dev/null").empty();
}

#define SKIP_WITHOUT_SERVER()                                                                           \
    if (!ServerAnswers())                                                                               \
    GTEST_SKIP() << "no PulseAudio server answers; scripts/test starts one (by hand: eval \"$(scripts/" \
                    "test-sound start /tmp/snd)\")"

// The real recording, with the level read after every buffer it hands over.
class ObservedWaveIn : public IWaveIn {
public:
    bool Open(WaveInProc proc) override
    {
        s_current = this;
        m_proc = proc;
        return m_device.Open(&Forward);
    }
    bool Start() override { return m_device.Start(); }
    void Close() override { m_device.Close(); }

    // Waits until the levels read so far satisfy the condition.
    template <class Condition>
    bool WaitFor(Condition condition)
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, kPatience, [&] { return condition(m_levels); });
    }

private:
    static void Forward(const BYTE* data, size_t size)
    {
        ObservedWaveIn* self = s_current;
        self->m_proc(data, size);
        std::lock_guard lock(self->m_mutex);
        self->m_levels.push_back(ReadInputLevel());
        self->m_changed.notify_all();
    }

    static inline ObservedWaveIn* s_current = nullptr;
    CAlsaWaveIn m_device;
    WaveInProc m_proc = nullptr;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<int> m_levels;
};

// The meter recording from the named source while it lives.
class RecordingFrom {
public:
    explicit RecordingFrom(const char* source)
    {
        setenv("PULSE_SOURCE", source, 1);
        SetLevelMeterWaveIn(&wave);
        TakeLevelMeter();
    }
    ~RecordingFrom()
    {
        ReleaseLevelMeter();
        SetLevelMeterWaveIn(nullptr);
        unsetenv("PULSE_SOURCE");
    }
    ObservedWaveIn wave;
};

// True when the last `count` levels are silent, after `after` levels.
auto SilentFor(size_t count, size_t after = 0)
{
    return [count, after](const std::vector<int>& levels) {
        if (levels.size() < after + count)
            return false;
        for (size_t i = levels.size() - count; i < levels.size(); ++i)
            if (levels[i] != 0)
                return false;
        return true;
    };
}

// front-left and front-right of "pactl get-sink-volume spk".
std::vector<long> SinkVolume()
{
    const std::string out = Run("pactl get-sink-volume spk 2>/dev/null");
    std::vector<long> volumes;
    for (const char* side : {"front-left:", "front-right:"}) {
        const size_t at = out.find(side);
        if (at != std::string::npos)
            volumes.push_back(std::strtol(out.c_str() + at + std::string(side).size(), nullptr, 10));
    }
    return volumes;
}

} // namespace

TEST(TestSound, TheSineIsHeardAtOnceAndSilencedByTheRecordingMicrophoneVolume)
{
    SKIP_WITHOUT_SERVER();
    CAlsaMixerDevices devices;
    CRecordMixer mixer(devices);
    ASSERT_TRUE(mixer.Open());
    EXPECT_EQ(mixer.GetName(), CString(u"PulseAudio"));
    LONG left = -1, right = -1;
    ASSERT_EQ(mixer.GetVolume(MixerComponent::kMicrophone, left, right), 1);
    ASSERT_GT(mixer.GetMaximum(), 0);
    const LONG full = mixer.GetMaximum();
    ASSERT_TRUE(mixer.SetVolume(MixerComponent::kMicrophone, full, full));

    RecordingFrom sine("sine");
    // Three buffers are 192 ms of sound: the tone shows in one of them.
    ASSERT_TRUE(sine.wave.WaitFor([](const std::vector<int>& levels) { return levels.size() >= 3; }));
    EXPECT_TRUE(sine.wave.WaitFor([](const std::vector<int>& levels) {
        return levels[0] > 0 || levels[1] > 0 || levels[2] > 0;
    })) << "levels " << ReadInputLevel();

    ASSERT_TRUE(mixer.SetVolume(MixerComponent::kMicrophone, 0, 0));
    size_t heard = 0;
    sine.wave.WaitFor([&](const std::vector<int>& levels) { return (heard = levels.size()) > 0; });
    EXPECT_TRUE(sine.wave.WaitFor(SilentFor(8, heard))) << "the tone at volume 0";
    EXPECT_EQ(mixer.GetVolume(MixerComponent::kMicrophone, left, right), 1);
    EXPECT_EQ(left, 0);
    mixer.SetVolume(MixerComponent::kMicrophone, full, full);
}

TEST(TestSound, TheNullSourceReadsSilence)
{
    SKIP_WITHOUT_SERVER();
    RecordingFrom silence("nullsrc");
    EXPECT_TRUE(silence.wave.WaitFor(SilentFor(8)));
}

TEST(TestSound, APlaybackVolumeReachesTheSinkChannelByChannel)
{
    SKIP_WITHOUT_SERVER();
    CAlsaMixerDevices devices;
    CPlaybackMixer mixer(devices);
    ASSERT_TRUE(mixer.Open());
    EXPECT_EQ(mixer.GetName(), CString(u"PulseAudio"));
    LONG left = -1, right = -1;
    ASSERT_EQ(mixer.GetVolume(MixerComponent::kSpeakers, left, right), 1);
    EXPECT_EQ(mixer.GetMaximum(), 65535);
    ASSERT_TRUE(mixer.SetVolume(MixerComponent::kSpeakers, 32768, 16384));
    // The server's full scale is 65536, ours 65535: half is 32768 or 32769.
    const auto near = [](const std::vector<long>& volumes) {
        return volumes.size() == 2 && std::labs(volumes[0] - 32768) <= 1 && std::labs(volumes[1] - 16384) <= 1;
    };
    std::vector<long> volumes;
    const auto until = std::chrono::steady_clock::now() + kPatience;
    // The server applies the change on its own thread.
    while (!near(volumes = SinkVolume()) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(10ms);
    EXPECT_TRUE(near(volumes)) << volumes.size() << " channels, front-left " << (volumes.empty() ? -1 : volumes[0]);
    ASSERT_EQ(mixer.GetVolume(MixerComponent::kSpeakers, left, right), 1);
    EXPECT_EQ(left, 32768);
    EXPECT_EQ(right, 16384);
    mixer.SetVolume(MixerComponent::kSpeakers, 65535, 65535);
}

TEST(TestSound, TheTestSoundLoopsOnTheSpeakersUntilStopped)
{
    SKIP_WITHOUT_SERVER();
    ::Run("pactl set-sink-volume spk 100% 2>/dev/null; pactl set-sink-mute spk 0 2>/dev/null");
    SinkMonitor monitor;
    ASSERT_TRUE(monitor.IsOpen());
    const auto loud = [](int peak) { return peak > 8; };
    const auto silent = [](int peak) { return peak <= 1; };
    ASSERT_TRUE(monitor.NextBuffers(4, silent)) << "the sink is quiet before the test";

    CAlsaSoundPlayer player;
    player.PlayLooped(CString(Utf8ToWide(TAMBOR_BLIP_WAV)));
    EXPECT_TRUE(monitor.NextBuffers(1, loud));
    // The blip is 0.5 s long: a second loud buffer after a quiet one is the loop.
    EXPECT_TRUE(monitor.NextBuffers(2, silent));
    EXPECT_TRUE(monitor.NextBuffers(1, loud)) << "the sound did not loop";
    player.Stop();
    // 16 buffers are a second: longer than the blip's own pause.
    EXPECT_TRUE(monitor.NextBuffers(16, silent));

    player.PlayLooped(u"/nonexistent/sound\\Blip.wav");
    player.PlayLooped(CString(Utf8ToWide(std::string(TAMBOR_BLIP_WAV) + ".txt")));
    EXPECT_TRUE(monitor.NextBuffers(16, silent)) << "a missing file plays nothing";
}
