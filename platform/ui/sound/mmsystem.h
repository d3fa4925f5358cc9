// Short sounds, played the way the system's sound call plays them: a WAV
// file named by its path, one sound at a time (a new one stops the one that
// plays), without waiting. Any thread; the sound plays on the UI thread.
#pragma once

#include "wintypes.h"

constexpr UINT SND_SYNC = 0x0000;
constexpr UINT SND_ASYNC = 0x0001;
constexpr UINT SND_NODEFAULT = 0x0002;

// Plays the WAV file at `sound` ("\" or "/" separators) and returns at once;
// only SND_ASYNC is played (SND_NODEFAULT is accepted: no other sound ever
// stands in for a missing one). FALSE and nothing played for a missing
// path, a file that is not RIFF/WAVE, a call without SND_ASYNC or a process
// without the window layer. With no sound server nothing is heard.
BOOL sndPlaySoundW(LPCWSTR sound, UINT flags);
inline BOOL sndPlaySound(LPCWSTR sound, UINT flags) { return sndPlaySoundW(sound, flags); }
