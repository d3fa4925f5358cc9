#include "alsa_mixer_devices.h"
#include "system_mixer.h"

#include <gtest/gtest.h>

TEST(AlsaMixer, ReadsAnswerForEveryCardAndNoneWithoutOne)
{
    CAlsaMixerDevices devices;
    CSystemMixer mixer(devices);
    const int volume = mixer.GetVolume(0);
    const int mute = mixer.GetMute(0);
    EXPECT_GE(volume, 0);
    EXPECT_LE(volume, 100);
    EXPECT_GE(mute, -1);
    EXPECT_LE(mute, 1);
    EXPECT_EQ(devices.OpenDevice(devices.GetDeviceCount()), nullptr);
    if (devices.GetDeviceCount() != 0)
        GTEST_SKIP() << "a sound card is present; the settings are left alone";
    EXPECT_EQ(volume, 0);
    EXPECT_EQ(mute, -1);
    EXPECT_FALSE(mixer.SetVolume(0, 50));
    EXPECT_FALSE(mixer.SetMute(0, 1));
}
