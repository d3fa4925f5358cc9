// Reads and sets the system's volume and mute controls. A small value object
// that keeps no handles: every operation opens each mixer device anew.
// Line types: 1 wave output, 2 synthesizer, 3 microphone among the recording
// sources, 4 the first microphone line, 5 the analog recording source, any
// other the speakers.
#pragma once

#include "mixer_devices.h"

class CSystemMixer {
public:
    CSystemMixer() : CSystemMixer(GetSystemMixerDevices()) {}
    explicit CSystemMixer(IMixerDeviceSet& devices) : m_devices(devices) {}
    virtual ~CSystemMixer() = default;

    // 0 to 100, from the last device that has the line's volume; 0 when none.
    int GetVolume(int lineType);
    // Sets every device that has the line's volume; TRUE when one was set.
    BOOL SetVolume(int lineType, int volume);
    // 1 muted, 0 not, from the last device with the line's mute; -1 when none.
    int GetMute(int lineType);
    // On the first device that has the line's mute only.
    BOOL SetMute(int lineType, int mute);

private:
    static MixerLine LineOf(int lineType);

    IMixerDeviceSet& m_devices;
    int m_scale = 100;
};
