// Time and the C runtime's random numbers as the client expects them.
#pragma once

#include "wintypes.h"

// Milliseconds since an arbitrary start, wrapping at 2^32 like Windows' tick.
DWORD GetTickCount();
void Sleep(DWORD milliseconds);
// Local time of day.
void GetLocalTime(SYSTEMTIME* time);

// The Microsoft C runtime's generator: 0..32767 (RAND_MAX 0x7FFF), per-thread
// state, seed 1 until SeedRand is called.
constexpr int RAND_MAX_15 = 0x7FFF;
int Rand();
void SeedRand(unsigned int seed);
