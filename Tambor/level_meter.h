// The input level meter: while any window holds it, the preferred input
// records all the time, and from every buffer the meter keeps the distance
// of its first sample from silence (0 to 127).
#pragma once

#include "wave_in.h"

int OpenLevelMeter();  // 1 on success, 0 on failure
int StartLevelMeter(); // 0 recording, -1 failed
int CloseLevelMeter(); // 1
void LevelMeterProc(const BYTE* data, size_t size);
// The level of the latest buffer; reading it changes nothing.
int ReadInputLevel();

// The windows that show the level share the meter: the first to take it
// opens and starts it (a failed open still counts), the last to release it
// closes it. UI thread only.
void TakeLevelMeter();
void ReleaseLevelMeter();

// The device the meter records from: ALSA's "default" unless set (tests);
// null restores it. Only while the meter is closed.
void SetLevelMeterWaveIn(IWaveIn* device);
