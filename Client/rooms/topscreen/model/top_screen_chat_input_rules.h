// What the room's chat settings make of the top-screen chat input.
#pragma once

#include "wintypes.h"

#include <optional>

struct TopScreenChatInputRules {
    bool vipOnly = false;
    bool guestsBlocked = false;
    // In the input's fifths of a second; unset leaves the input's interval.
    std::optional<LONG> interval;
};

// options: the settings' flag word (0x01 open chat, 0x10 guests may speak);
// interval in seconds.
TopScreenChatInputRules TopScreenChatInputRulesFor(DWORD options, LONG interval);
