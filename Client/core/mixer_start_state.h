// The mutes and the recording source as the client found them at start, put
// back when the user quits (the rooms change them while they run).
#pragma once

#include "mixer_devices.h"

struct MixerStartState {
    // Line types 3, 4 and 5 of the mixer helper; -1: not read.
    int mutes[3] = {-1, -1, -1};
    // The recording destination's chosen item; -1: not read.
    int recordingSource = -1;
};

MixerStartState SaveMixerStartState(IMixerDeviceSet& devices);
// Skips every value that is -1 and every device without the controls.
void RestoreMixerStartState(const MixerStartState& state, IMixerDeviceSet& devices);
