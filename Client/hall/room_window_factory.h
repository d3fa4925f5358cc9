// The room window a room's kind opens: the only code besides the room
// windows and the main window that knows their classes.
#pragma once

#include "cstring.h"

class CPlayerDlg;

// Made, not yet created; null for a kind that opens no window.
CPlayerDlg* MakeRoomWindow(LONG kind, int roomMode);

// A game-screen room shows the game its link named; other rooms ignore it.
void ShowRoomGame(CPlayerDlg& room, LONG gameId, const CString& gameName);
