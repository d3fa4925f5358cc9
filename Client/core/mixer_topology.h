// A mixer device laid out as the sound system's mixer interface lays it out:
// destinations (the speakers, the recording) with their source lines, and
// controls on each line. The numbers are that interface's own.
#pragma once

#include "wintypes.h"

#include <string>
#include <vector>

namespace MixerComponent {
constexpr DWORD kSpeakers = 4;        // destination
constexpr DWORD kWaveIn = 7;          // the recording destination
constexpr DWORD kMicrophone = 0x1003; // sources
constexpr DWORD kWaveOut = 0x1008;
constexpr DWORD kAnalog = 0x100A;
} // namespace MixerComponent

// Where a line's sound goes.
namespace MixerTarget {
constexpr DWORD kUndefined = 0;
constexpr DWORD kWaveOut = 1;
constexpr DWORD kWaveIn = 2;
} // namespace MixerTarget

namespace MixerControlType {
constexpr DWORD kVolume = 0x50030001;
constexpr DWORD kMute = 0x20010002; // 1 muted, 0 the sound passes
constexpr DWORD kOnOff = 0x20010001; // 1 on
constexpr DWORD kMux = 0x70010001;  // one value per item, 1 for the chosen one
} // namespace MixerControlType

struct MixerLineInfo {
    DWORD lineId = 0;
    DWORD componentType = 0;
    DWORD targetType = MixerTarget::kUndefined;
    DWORD channels = 0;
    DWORD sources = 0; // source lines of a destination
    DWORD controls = 0;
    std::string name; // UTF-8
};

struct MixerControlInfo {
    DWORD controlId = 0;
    DWORD controlType = 0;
    LONG minimum = 0;
    LONG maximum = 0;
    bool uniform = false; // one value acts on every channel
    DWORD items = 0;      // a list control's items; 0 for the others
};

// An entry of a list control: the line it stands for.
struct MixerListItem {
    std::string name; // UTF-8
    DWORD componentType = 0;
};
