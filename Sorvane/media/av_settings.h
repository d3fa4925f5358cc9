// What the engine sends: picture size and rate, encoder rates. The room's
// configuration file gives a base, the room's parameters override it, and
// ApplyConfig puts the result into use.
#pragma once

#include <string>

namespace sorvane {

struct AvSettings {
    int width = 320;
    int height = 240;
    int fps = 15;
    int videoKbps = 256;
    int keyframeDistance = 15; // frames: a late viewer waits at most this long
    int audioRate = 16000;
    int audioChannels = 1;
    int audioBitrate = 32000;
    bool operator==(const AvSettings&) const = default;
};

// Reads <AVModule><Video width= height= fps= kbps= keyframe=/><Audio rate=
// channels= bitrate=/></AVModule>; absent or bad values keep `base`'s.
// False when the file cannot be read as such a document.
bool LoadAvSettings(const std::string& path, AvSettings& settings);

// The room's video parameters: quality (kbps / 4), width, height, rate,
// keyframe distance in frames; zero or absurd values keep what was there.
void ApplyVideoParams(AvSettings& settings, int quality, int width, int height, int fps, int keyframe);
// The room's audio parameters: kind (unused), sample rate, channels, sample
// bits (unused), bitrate and two unused values.
void ApplyAudioParams(AvSettings& settings, int rate, int channels, int bitrate);

} // namespace sorvane
