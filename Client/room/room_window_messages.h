// Messages among the room window and its panels (the connection's own are
// in room_messages.h).
#pragma once

#include "wintypes.h"

// lParam: a ChatMsgRecord for the room's chat.
constexpr UINT WM_ADD_CHAT_RECORD = WM_USER + 406;
// To the chat window. wParam low word 0: lParam is a RoomChatRecord; 1: the
// arriving user's RoomUserRecord (high word: the user-list mark); 2: the
// departing user's RoomUserRecord, valid during the call.
constexpr UINT WM_PRIVATE_MIC_NOTICE = WM_USER + 1001;
// To the chat window: lParam is a gift notice for its broadcast line.
constexpr UINT WM_BROADCAST_LINE = WM_USER + 1005;
// The room window's command that shows or hides every panel.
constexpr UINT ID_ROOM_FULL_MODE = 100;
