// How a WM_COPYDATA from a page or another program becomes the pending web
// command, and which code its dispatch runs with.
#pragma once

#include "copydata.h"
#include "pending_web_command.h"

constexpr DWORD kWebCommandRoomLink = 12007, kWebCommandUser = 12009;
constexpr DWORD kWebCommandDeferred = 12006, kWebCommandStartup = 12004, kWebCommandInert = 12008;
// A stored command is still run by timer 120 when younger than this.
constexpr DWORD kWebCommandFreshMs = 20000;

struct CopyDataStep {
    BOOL accepted = FALSE;   // FALSE: the default handling answers
    DWORD dispatchCode = 0;  // 0: nothing to dispatch now
};

// 12000, 12003, 12004 and 12006 to 12009; the others are left to the default handling.
bool IsWebCommandCode(DWORD code);

// The text of the data: up to its first zero character, never beyond cbData.
CString CopyDataText(const COPYDATASTRUCT& data);

// Stores an accepted command as the pending one; a text naming EnterRoom
// becomes a room link whatever code it came with (except 12008).
CopyDataStep StoreWebCommand(PendingWebCommand& pending, const COPYDATASTRUCT& data, bool firstNavigationPending,
                             DWORD now);

bool IsFreshWebCommand(const PendingWebCommand& pending, DWORD now);
// The code a stored command runs with: a text naming EnterRoom is a room
// link whatever code it came with (except 12008).
DWORD DispatchCodeOf(const PendingWebCommand& pending);
