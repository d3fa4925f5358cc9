// The player behind sndPlaySound (internal): a module loaded with the first
// sound, so that a program starts without Qt Multimedia and the sound
// server's libraries.
#pragma once

#include <string>

struct SoundPlayer {
    // UI thread. A new sound stops the one that plays; the same file again
    // restarts it without loading it again.
    void (*play)(const std::string& path);
    void (*stop)();
};

extern "C" const SoundPlayer* OstrelSoundPlayer();
