#include "alsa_mixer_devices.h"
#if OSTREL_ALSA_MODULE
#include "alsa_mixer_module.h"
#endif
#include "system_mixer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The devices straight, and (in builds with windows) as the client reaches
// them: from their own library.
struct DeviceSets {
    CAlsaMixerDevices direct;
#if OSTREL_ALSA_MODULE
    CAlsaMixerModule loaded;
#endif
    std::vector<IMixerDeviceSet*> all()
    {
#if OSTREL_ALSA_MODULE
        return {&direct, &loaded};
#else
        return {&direct};
#endif
    }
};

} // namespace

TEST(AlsaMixer, ReadsAnswerForEveryCardAndNoneWithoutOne)
{
    DeviceSets sets;
    for (IMixerDeviceSet* devices : sets.all()) {
        EXPECT_EQ(devices->GetDeviceCount(), sets.direct.GetDeviceCount());
        CSystemMixer mixer(*devices);
        const int volume = mixer.GetVolume(0);
        const int mute = mixer.GetMute(0);
        EXPECT_GE(volume, 0);
        EXPECT_LE(volume, 100);
        EXPECT_GE(mute, -1);
        EXPECT_LE(mute, 1);
        EXPECT_EQ(devices->OpenDevice(devices->GetDeviceCount()), nullptr);
        if (devices->GetDeviceCount() != 0)
            continue; // a sound card or server is present; the settings are left alone
        EXPECT_EQ(volume, 0);
        EXPECT_EQ(mute, -1);
        EXPECT_FALSE(mixer.SetVolume(0, 50));
        EXPECT_FALSE(mixer.SetMute(0, 1));
    }
}

namespace {

std::string Shell(const std::string& command)
{
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char chunk[256];
        while (size_t n = fread(chunk, 1, sizeof chunk, pipe))
            out.append(chunk, n);
        if (pclose(pipe) != 0)
            out.clear();
    }
    return out;
}

} // namespace

// With a sound server (scripts/test starts one), the helper reads and sets
// the server's output and the level of its recording, as the settings
// program shows them.
TEST(AlsaMixer, TheSoundServersLevelsAreTheSpeakersAndTheMicrophone)
{
    if (Shell("pactl info 2>/dev/null").empty())
        GTEST_SKIP() << "no PulseAudio server answers; scripts/test starts one";
    DeviceSets sets;
    for (IMixerDeviceSet* devices : sets.all()) {
        ASSERT_FALSE(Shell("pactl set-sink-volume @DEFAULT_SINK@ 49152 && pactl set-sink-mute @DEFAULT_SINK@ 0 && "
                           "pactl set-source-volume @DEFAULT_SOURCE@ 32768 && echo ok")
                         .empty());
        CSystemMixer mixer(*devices);
        EXPECT_EQ(75, mixer.GetVolume(0));
        EXPECT_EQ(0, mixer.GetMute(0));
        EXPECT_EQ(50, mixer.GetVolume(3));
        // The recording mute is only read: clients that quit put back the one
        // they found, and a muted source would silence the recording tests.
        const bool sourceMuted = Shell("pactl get-source-mute @DEFAULT_SOURCE@").find("yes") != std::string::npos;
        EXPECT_EQ(sourceMuted ? 1 : 0, mixer.GetMute(3));

        EXPECT_TRUE(mixer.SetVolume(0, 25));
        EXPECT_NE(std::string::npos, Shell("pactl get-sink-volume @DEFAULT_SINK@").find(" 16384 /"));
        EXPECT_TRUE(mixer.SetMute(0, 1));
        EXPECT_NE(std::string::npos, Shell("pactl get-sink-mute @DEFAULT_SINK@").find("yes"));
        mixer.SetMute(0, 0);
        Shell("pactl set-sink-volume @DEFAULT_SINK@ 65536; pactl set-source-volume @DEFAULT_SOURCE@ 65536");
    }
}
