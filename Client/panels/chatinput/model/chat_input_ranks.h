// The rank sets the chat input asks about the viewer's role word (and the
// event badge word) beyond those the chat lines share (chat_ranks.h).
#pragma once

#include "wintypes.h"

// VIP 1 and up, managers of every kind, the seller, star speakers and hosts,
// a badge, the golden mic: may whisper once a target is chosen (SetWhisper)
// and sees the auto-reply part of the send-mode menu.
bool HasMemberPrivilege(DWORD role, DWORD badge);
// The same without the seller: may tick the whisper box by hand.
bool HasWhisperRights(DWORD role, DWORD badge);
// The member privilege without the room manager: emoticons of letters B to G
// and the picker's second and third categories.
bool HasMemberEmoticons(DWORD role, DWORD badge);
// VIP 3 and up, owners, area and system managers, the seller, star speakers,
// hosts, a badge, the golden mic: crown emoticons (letters D and E, the
// picker's fourth category on).
bool HasCrownEmoticons(DWORD role, DWORD badge);
// Whether a chat target is there for the sender: invisible system managers
// never are, invisible patrol managers only for system managers, invisible
// VIP 6/7 and system managers with VIP 7 only for system and patrol managers.
bool IsTargetVisibleTo(DWORD targetRole, DWORD senderRole);
