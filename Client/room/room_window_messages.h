// Messages among the room window and its panels (the connection's own are
// in room_messages.h).
#pragma once

#include "chat_view_messages.h"
#include "wintypes.h"

// lParam: a ChatMsgRecord for the room's chat.
constexpr UINT WM_ADD_CHAT_RECORD = WM_USER + 406;
// WM_PRIVATE_MIC_NOTICE and WM_BROADCAST_LINE to the chat window are the
// chat view's (chat_view_messages.h).
// The room window's command that shows or hides every panel.
constexpr UINT ID_ROOM_FULL_MODE = 100;
