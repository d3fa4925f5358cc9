// The system's mixer devices. The mixer helper opens each device for one
// operation and reads or writes a line's volume or mute as one value for all
// channels; the settings program walks a device's topology and reads and
// writes its controls channel by channel.
#pragma once

#include "mixer_topology.h"
#include "wintypes.h"

#include <memory>
#include <string>
#include <vector>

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

    // The product name (UTF-8).
    virtual bool GetName(std::string& name) = 0;
    virtual bool GetDestination(DWORD componentType, MixerLineInfo& line) = 0;
    // Source number index (0 up to destination.sources) of a destination.
    virtual bool GetSource(const MixerLineInfo& destination, DWORD index, MixerLineInfo& line) = 0;
    // The line's one control of that type.
    virtual bool GetLineControl(const MixerLineInfo& line, DWORD controlType, MixerControlInfo& control) = 0;
    virtual bool GetListItems(const MixerControlInfo& control, DWORD channels, std::vector<MixerListItem>& items) = 0;
    // channels x max(items, 1) values, the first channel's first.
    virtual bool GetValues(const MixerControlInfo& control, DWORD channels, std::vector<LONG>& values) = 0;
    virtual bool SetValues(const MixerControlInfo& control, DWORD channels, const std::vector<LONG>& values) = 0;
};

enum class MixerSide { Playback, Recording };

class IMixerDeviceSet {
public:
    virtual ~IMixerDeviceSet() = default;
    virtual int GetDeviceCount() = 0;
    // Null when the device cannot be opened; closed when released.
    virtual std::unique_ptr<IMixerDevice> OpenDevice(int number) = 0;
    // The device that the preferred output or input belongs to; null when
    // there is none.
    virtual std::unique_ptr<IMixerDevice> OpenPreferredDevice(MixerSide side) = 0;
};

// The devices the mixer helper uses by default. The program installs the
// sound system's at start; until then (and in tests) there are none.
IMixerDeviceSet& GetSystemMixerDevices();
void SetSystemMixerDevices(IMixerDeviceSet* devices);
