// The system's mixer devices as the mixer helper sees them: each device is
// opened for one operation and closed again; a line's volume or mute control
// is read or written as one value for all channels.
#pragma once

#include "wintypes.h"

#include <memory>

enum class MixerLine {
    WaveOut,
    Synthesizer,
    RecordingMicrophone, // the microphone among the recording sources
    Microphone,          // the first microphone line the device reports
    RecordingAnalog,     // the analog source among the recording sources
    Speakers,            // the master output
};

enum class MixerControl { Volume, Mute };

class IMixerDevice {
public:
    virtual ~IMixerDevice() = default;
    // Whether the device has the line and its control; a control's range is
    // 0 to its maximum (1 for mute).
    virtual bool FindControl(MixerLine line, MixerControl control, DWORD& maximum) = 0;
    // Mute reads and writes 1 for muted, 0 for not muted.
    virtual bool ReadControl(MixerLine line, MixerControl control, DWORD& value) = 0;
    virtual bool WriteControl(MixerLine line, MixerControl control, DWORD value) = 0;
};

class IMixerDeviceSet {
public:
    virtual ~IMixerDeviceSet() = default;
    virtual int GetDeviceCount() = 0;
    // Null when the device cannot be opened; closed when released.
    virtual std::unique_ptr<IMixerDevice> OpenDevice(int number) = 0;
};

// The devices the mixer helper uses by default. The program installs the
// sound system's at start; until then (and in tests) there are none.
IMixerDeviceSet& GetSystemMixerDevices();
void SetSystemMixerDevices(IMixerDeviceSet* devices);
