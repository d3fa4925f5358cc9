/*
 * Turns room option flags into limits for the chat input.
 */
#include "top_screen_chat_input_rules.h"

#include "room_chat_settings.h"

TopScreenChatInputRules TopScreenChatInputRulesFor(DWORD options, LONG interval)
{
    TopScreenChatInputRules rules;
    rules.vipOnly = !(options & RoomOption::kNonVipMaySpeak);
    // Seconds become fifths, so 2 gives 10; a VIP-only room leaves it unset.
    if (!rules.vipOnly)
        rules.interval = interval * 5;
    rules.guestsBlocked = !(options & RoomOption::kGuestsMaySpeak);
    return rules;
}
