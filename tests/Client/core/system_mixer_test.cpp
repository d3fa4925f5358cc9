/*
 * Checks the mixer's volume and mute calls against a fake set of devices that records values,
 * writes and openings. Callers name a line by number and give volumes from 0 to 100, which the
 * mixer converts to the range of each device's control. Reading and setting treat several devices
 * differently: a volume is set on all usable devices, a mute on the first one that has it, and a
 * reading comes from the last one that gives a value.
 */
#include "fake_mixer_devices.h"
#include "system_mixer.h"

#include <gtest/gtest.h>

namespace {

// Line numbers as the mixer's callers pass them. The tests also use 1 for WaveOut and 2 for
// Synthesizer as plain numbers.
constexpr int kSpeakers = 0;
constexpr int kRecordingMic = 3;
constexpr int kMic = 4;
constexpr int kAnalog = 5;

using L = MixerLine;
using C = MixerControl;

// Builds a device with one line. A control is given as its maximum and its current value; with
// mute left at -1 the mute control is not set up.
FakeMixerDevice Device(MixerLine line, DWORD maximum, DWORD volume, int mute = -1)
{
    FakeMixerDevice device;
    device.Control(line, C::Volume) = {maximum, volume};
    if (mute >= 0)
        device.Control(line, C::Mute) = {1, static_cast<DWORD>(mute)};
    return device;
}

} // namespace

TEST(SystemMixer, WithoutDevicesReadsGiveNothingAndSetsFail)
{
    FakeMixerDevices none;
    CSystemMixer mixer(none);
    EXPECT_EQ(mixer.GetVolume(kSpeakers), 0);
    // -1 means that no mute state could be read, which keeps it apart from 0, not muted. Volume
    // has no such value: 0 also stands for no reading.
    EXPECT_EQ(mixer.GetMute(kSpeakers), -1);
    EXPECT_FALSE(mixer.SetVolume(kSpeakers, 50));
    EXPECT_FALSE(mixer.SetMute(kSpeakers, 1));

    // The default device set until the program installs the sound system's.
    CSystemMixer system;
    EXPECT_EQ(system.GetVolume(1), 0);
    EXPECT_EQ(system.GetMute(1), -1);
}

TEST(SystemMixer, VolumesScaleToTheControlsRangeWithIntegerDivision)
{
    FakeMixerDevices set;
    set.devices = {Device(L::Speakers, 65535, 0)};
    CSystemMixer mixer(set);
    EXPECT_TRUE(mixer.SetVolume(kSpeakers, 50));
    // 50 * 65535 / 100 is 32767.5, cut to 32767. Reading back gives 32767 * 100 / 65535, just
    // under 50 and cut to 49, so a volume may come back one lower than it was set.
    EXPECT_EQ(set.devices[0].Control(L::Speakers, C::Volume).value, 32767u);
    EXPECT_EQ(mixer.GetVolume(kSpeakers), 49);

    EXPECT_TRUE(mixer.SetVolume(kSpeakers, 250));
    EXPECT_EQ(set.devices[0].Control(L::Speakers, C::Volume).value, 65535u) << "beyond the scale is full volume";
    EXPECT_TRUE(mixer.SetVolume(kSpeakers, -3));
    EXPECT_EQ(set.devices[0].Control(L::Speakers, C::Volume).value, 0u);
}

TEST(SystemMixer, EveryDeviceIsSetAndTheLastOneReadWins)
{
    FakeMixerDevices set;
    // Devices 0 and 2 have the microphone line and device 1 does not. Device 3 has it but refuses
    // to open.
    set.devices = {Device(L::Microphone, 100, 10, 1), Device(L::Speakers, 255, 0), Device(L::Microphone, 31, 31, 0)};
    set.devices.push_back(Device(L::Microphone, 65535, 0));
    set.devices.back().opens = false;
    CSystemMixer mixer(set);
    // Device 0 reads 10 and device 2 reads 31 of 31, which is 100; the later one wins.
    EXPECT_EQ(mixer.GetVolume(kMic), 100);
    EXPECT_EQ(mixer.GetMute(kMic), 0);
    // Two reads over the three devices that open make 6; the one that refuses is not counted.
    EXPECT_EQ(set.opened, 6) << "each operation opens every device anew";

    EXPECT_TRUE(mixer.SetVolume(kMic, 60));
    EXPECT_EQ(set.devices[0].Control(L::Microphone, C::Volume).value, 60u);
    // 60 * 31 / 100 is 18.6, cut to 18.
    EXPECT_EQ(set.devices[2].Control(L::Microphone, C::Volume).value, 18u);
    EXPECT_EQ(set.devices[1].Control(L::Speakers, C::Volume).writes, 0);
    EXPECT_EQ(set.devices[3].Control(L::Microphone, C::Volume).writes, 0);
}

TEST(SystemMixer, OnlyTheFirstDeviceWithTheMuteIsSet)
{
    FakeMixerDevices set;
    set.devices = {Device(L::Speakers, 100, 0), Device(L::RecordingMicrophone, 100, 0, 0),
                   Device(L::RecordingMicrophone, 100, 0, 0)};
    CSystemMixer mixer(set);
    EXPECT_TRUE(mixer.SetMute(kRecordingMic, 1));
    EXPECT_EQ(set.devices[1].Control(L::RecordingMicrophone, C::Mute).value, 1u);
    EXPECT_EQ(set.devices[2].Control(L::RecordingMicrophone, C::Mute).writes, 0);
    // Setting stops at the first device and reading goes on to the last, so a mute just set can
    // still read as 0 when two devices share the line.
    EXPECT_EQ(mixer.GetMute(kRecordingMic), 0) << "the last device reads";
    EXPECT_FALSE(mixer.SetMute(kAnalog, 1));
    EXPECT_FALSE(mixer.SetMute(kMic, 1)) << "the microphone line is not the recording source";
}

TEST(SystemMixer, ControlsWithoutARangeOrAReadingAreSkipped)
{
    FakeMixerDevices set;
    // The second control has maximum 0, which leaves nothing to scale to, and the third cannot be
    // read, so the reading stays at the first one's 40.
    set.devices = {Device(L::WaveOut, 100, 40), Device(L::WaveOut, 0, 0), Device(L::WaveOut, 100, 70)};
    set.devices[2].Control(L::WaveOut, C::Volume).readable = false;
    CSystemMixer mixer(set);
    EXPECT_EQ(mixer.GetVolume(1), 40);
    EXPECT_TRUE(mixer.SetVolume(1, 20));
    EXPECT_EQ(set.devices[1].Control(L::WaveOut, C::Volume).writes, 0);

    FakeMixerDevices empty;
    empty.devices = {Device(L::Synthesizer, 0, 0)};
    CSystemMixer noRange(empty);
    EXPECT_EQ(noRange.GetVolume(2), 0);
    // With no control that has a range, nothing is set and the call reports failure.
    EXPECT_FALSE(noRange.SetVolume(2, 20));
}

TEST(SystemMixer, MuteStatesReadAtStartAreRestored)
{
    FakeMixerDevices set;
    FakeMixerDevice device;
    device.Control(L::RecordingMicrophone, C::Mute) = {1, 0};
    device.Control(L::Microphone, C::Mute) = {1, 1};
    set.devices = {device};
    CSystemMixer mixer(set);
    const int lines[] = {kRecordingMic, kMic, kAnalog};
    int saved[3];
    for (int i = 0; i < 3; ++i)
        saved[i] = mixer.GetMute(lines[i]);
    EXPECT_EQ(saved[2], -1);

    mixer.SetMute(kRecordingMic, 1);
    mixer.SetMute(kMic, 0);
    // A line that read -1 has no mute to restore, so it is skipped; -1 != 0 would otherwise ask
    // for it to be muted.
    for (int i = 0; i < 3; ++i)
        if (saved[i] != -1)
            mixer.SetMute(lines[i], saved[i] != 0);
    EXPECT_EQ(mixer.GetMute(kRecordingMic), 0);
    EXPECT_EQ(mixer.GetMute(kMic), 1);
}
