// Plays a wave file in a loop in the background, as the speaker test does.
#pragma once

#include "cstring.h"

class ISoundPlayer {
public:
    virtual ~ISoundPlayer() = default;
    // Replaces what plays. A missing or unreadable file plays nothing.
    virtual void PlayLooped(const CString& path) = 0;
    // Stops any sound; returns once it is silent.
    virtual void Stop() = 0;
};

// The process's player: ALSA's "default" device.
ISoundPlayer& GetSystemSoundPlayer();
