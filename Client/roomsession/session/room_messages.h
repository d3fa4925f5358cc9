// The messages of the room window and its connection. The connection posts
// them from Quillet's network thread, except the two it sends (marked), whose
// handlers must not wait for anything that thread does.
#pragma once

#include "threadqueue.h"
#include "wintypes.h"

// lParam: the connection's redirect triple {server ip, port, room id}; read it
// with CRoomConnection::GetRedirect.
constexpr UINT WM_ROOM_REENTER = WM_USER + 17;
// wParam: enter result (0 entered), lParam: room id.
constexpr UINT WM_ROOM_CONNECT_STATE = WM_USER + 18;
// The room's chat settings are stored: CRoomConnection::GetRoomSettings.
constexpr UINT WM_ROOM_RECORD_STORED = WM_USER + 770;
// A user new to the table. wParam: (mark << 16) | 1, lParam: the user id; the
// handler copies the record with CRoomConnection::GetUser.
constexpr UINT WM_ROOM_USER_UPDATED = WM_USER + 771;
// The WM_ROOM_NOTIFY notice of an entry list's newcomers: their user ids, the
// entry mark in its extra.
constexpr LONG kEntryNewcomersNotice = 48;
// lParam: the id of a user who left.
constexpr UINT WM_ROOM_USER_LIST_CHANGED = WM_USER + 772;
// wParam: result, lParam: room id.
constexpr UINT WM_ROOM_KICK_WARNING = WM_USER + 780;
constexpr UINT WM_ROOM_RESULT_781 = WM_USER + 781;
constexpr UINT WM_ROOM_RESULT_782 = WM_USER + 782;
constexpr UINT WM_ROOM_MUTED = WM_USER + 783;
// wParam: notice type, lParam: RoomNotice*. The handler hands every notice
// back with CRoomConnection::ReleaseNotice, except type 21: that one only says
// a burst of chat began (start timer 1005); its notice stays queued for the
// tick, so the handler neither reads nor releases it.
constexpr UINT WM_ROOM_NOTIFY = WM_USER + 785;
// wParam: the room the users are moved to.
constexpr UINT WM_ROOM_TRANSFER_TO = WM_USER + 786;
constexpr UINT WM_ROOM_TRANSFER_RESULT = WM_USER + 787;
// wParam: result.
constexpr UINT WM_ROOM_PASSWORD_RESULT = WM_USER + 788;
constexpr UINT WM_ROOM_LOGGED_ELSEWHERE = WM_USER + 789;
// Sent. wParam: error, lParam: const RoomUserRecord* (or 0), valid during the call.
constexpr UINT WM_ROOM_SYNC_790 = WM_USER + 790;
// Sent. wParam: result, lParam: room id.
constexpr UINT WM_ROOM_CONNECT_ERROR = WM_USER + 791;
constexpr UINT WM_ROOM_TREASURE_POOL = WM_USER + 792;
// wParam: notice type 33, 34 or 35, lParam: RoomNotice*.
constexpr UINT WM_ROOM_TEXT_NOTIFY = WM_USER + 793;
constexpr UINT WM_ROOM_NOTIFY_794 = WM_USER + 794;
// wParam: value, lParam: remaining time.
constexpr UINT WM_ROOM_NOTIFY_798 = WM_USER + 798;

// Posted to the main window by the room window's close timer: delete the room window.
constexpr UINT WM_ROOM_WINDOW_CLOSED = WM_USER + 515;

// The room window's chat release timer, which runs CRoomConnection::FlushQueuedChat.
constexpr UINT_PTR kChatReleaseTimer = 1005;
