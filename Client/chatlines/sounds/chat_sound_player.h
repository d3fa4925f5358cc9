// The chat lines' sound: a WAV of the program folder played without waiting
// by the window layer's sound call.
#pragma once

#include "chat_lists.h"

class CChatSoundPlayer : public IChatSound {
public:
    void PlayAsync(const CString& path) override;
};
