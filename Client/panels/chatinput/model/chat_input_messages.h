// The messages between the chat input's windows and the windows that hold
// them (the chat view, the input bars, the emoticon picker).
#pragma once

#include "winmsg.h"

constexpr UINT WM_FACE_PICKED = WM_USER + 10;        // lParam: the picked face, its code text first
constexpr UINT WM_CHAT_INSERT_TEXT = WM_USER + 5016; // lParam: text; wParam 261 for a colour bar
constexpr UINT WM_CHAT_FORMAT_CHANGED = WM_USER + 5017;
constexpr UINT WM_CHAT_SEND_NOW = WM_CHAT_FORMAT_CHANGED; // the input bars' name for it
