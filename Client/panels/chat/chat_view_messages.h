// The messages the chat windows take from the room window, the input side
// and their popups.
#pragma once

#include "chat_input_messages.h"
#include "winmsg.h"

constexpr UINT WM_AWARD_WND_CLOSED = WM_USER + 532;      // posted by the award window
constexpr UINT WM_PRIVATE_MIC_NOTICE = WM_USER + 1001;   // chat records, arrivals (1), departures (2)
constexpr UINT WM_BROADCAST_LINE = WM_USER + 1005;       // a gift broadcast line
constexpr UINT WM_CLEAR_PRIVATE_PANE = WM_USER + 1006;
constexpr UINT WM_CHAT_ALT_ENTER = WM_USER + 2004;       // the input box: Alt+Enter
constexpr UINT WM_CHAT_FILTER_CHANGED = WM_USER + 9076;  // lParam 1: only lines about the viewer

// Control ids of the chat view.
constexpr UINT IDC_CHAT_INPUT = 2106, IDC_CHAT_TOOLBAR = 2161, IDC_CHAT_SEND = 2311, IDC_CHAT_SEND_MODE = 2315,
               IDC_CHAT_SPLITTER = 65470;
constexpr UINT ID_CHAT_AUTO_SCROLL = 2309, ID_CHAT_NOTIFY_ROOM = 2310, ID_CHAT_NOTHING = 2312,
               ID_CHAT_HORN = 2173;
// The pane's mouse report and the two hooks of control 3999.
constexpr UINT HTML_PANE_MOUSE = 1803;
constexpr UINT IDC_CHAT_HOOKED = 3999;

// To the room window from its panels and popups: lParam a ChatMsgRecord for
// the room's chat, read during the call.
constexpr UINT WM_ADD_CHAT_RECORD = WM_USER + 406;
