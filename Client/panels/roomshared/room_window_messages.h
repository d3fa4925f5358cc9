// Messages among the room window and its panels (the connection's own are
// in room_messages.h).
#pragma once

#include "chat_view_messages.h"
#include "wintypes.h"

// WM_ADD_CHAT_RECORD (the panels' lines for the room's chat),
// WM_PRIVATE_MIC_NOTICE and WM_BROADCAST_LINE are the chat view's
// (chat_view_messages.h).
// The room window's command that shows or hides every panel.
constexpr UINT ID_ROOM_FULL_MODE = 100;

// Posted by the room connection: wParam kind, lParam a RoomUserRecord whose
// rank changed (copied by the handler).
constexpr UINT WM_ROOM_USER_795 = WM_USER + 795;
constexpr UINT WM_ROOM_TEXT_796 = WM_USER + 796;
// Posted by the horn dialogs: the room's horn dialog goes.
constexpr UINT WM_CLOSE_ROOM_POPUP = WM_USER + 531;
// wParam the private-mic video operation, lParam the user.
constexpr UINT WM_MIC_STATE_CHANGED = WM_USER + 400;
// wParam seat, lParam user: a fans mic was left.
constexpr UINT WM_AV_PANEL_COMMAND = WM_USER + 405;
// The gift catalogue's pictures are downloaded, or their download failed.
constexpr UINT WM_STAGE_RES_DONE = WM_USER + 850;
constexpr UINT WM_STAGE_RES_FAILED = WM_USER + 851;
// The room window to itself: a server change asked for while Quillet's
// thread waited, carried out once it no longer does.
constexpr UINT WM_ROOM_CHANGE_SERVER = WM_USER + 1790;
// A room caption bar to the main window: the room's settings menu at the
// cursor (wParam a packed point, not used).
constexpr UINT WM_ROOM_HEADER_MENU = WM_USER + 526;
