// The lines and controls of one destination of a mixer device. Every call
// looks its line and control up anew, so it follows changes that other
// programs make to the mixer.
#pragma once

#include "mixer_devices.h"

// The line type that stands for the destination itself.
constexpr DWORD kDestinationLine = static_cast<DWORD>(-1);

// The destination when the line type is kDestinationLine or its own type,
// else its first source of that type (sources that cannot be read are
// skipped).
bool FindMixerLine(IMixerDevice& mixer, DWORD destinationType, DWORD lineType, MixerLineInfo& line);
bool FindLineControl(IMixerDevice& mixer, const MixerLineInfo& line, DWORD controlType, MixerControlInfo& control);

// Right is -1 unless the line has two channels; both are -1 when the values
// cannot be read. The range is kept once the control is found.
struct LineVolume {
    LONG left = -1;
    LONG right = -1;
    bool hasRange = false;
    LONG minimum = 0;
    LONG maximum = 0;
};
bool GetLineVolume(IMixerDevice& mixer, DWORD destinationType, DWORD lineType, LineVolume& volume);

// GetLineVolume for the two sides' GetVolume: 1 on success, -1 on failure
// (also without a mixer); the range is updated when the control was found.
int ReadSideVolume(IMixerDevice* mixer, DWORD destinationType, DWORD lineType, LONG& left, LONG& right,
                   LONG& minimum, LONG& maximum);

// Channel 1 gets left and channel 2 right. Keeping the other channels reads
// the values first and writes nothing when that fails; a blind write gives
// the channels past the second the right value.
enum class VolumeWrite { KeepOtherChannels, Blind };
bool SetLineVolume(IMixerDevice& mixer, DWORD destinationType, DWORD lineType, LONG left, LONG right,
                   VolumeWrite how);

// The first channel's value of a line's two-state control (MUTE or ONOFF).
bool GetLineValue(IMixerDevice& mixer, DWORD destinationType, DWORD lineType, DWORD controlType, LONG& value);
// Writes the value as is, to one channel.
bool SetLineValue(IMixerDevice& mixer, DWORD destinationType, DWORD lineType, DWORD controlType, LONG value);

// The component type of the recording selector's chosen item; -1 when none
// is chosen or the selector cannot be read.
LONG GetSelectedRecordSource(IMixerDevice& mixer);

// A list control is read with one channel when it is uniform, else with
// each of its line's.
DWORD ListChannels(const MixerLineInfo& line, const MixerControlInfo& control);
