// The rank lists the chat's send and receive rules ask about a role word.
#pragma once

#include "wintypes.h"

// May publish a temporary notice, and has a received one shown: managers of
// every kind, VIP 4 and up, the general and his wife.
bool MayPublishNotice(DWORD role);
// May speak in a VIP-only room and sends up to 150 characters: every rank
// from VIP 1 up, managers, hosts, the golden mic and star speakers.
bool IsSpeakingRank(DWORD role);
// Not held to the room's speaking interval: a speaking rank other than VIP 1
// or the golden mic alone.
bool IsIntervalExempt(DWORD role);
