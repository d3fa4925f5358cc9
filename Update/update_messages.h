// The worker's messages and the few standard window messages the update
// logic uses without the window layer (whose winmsg.h has the same values;
// code that includes it takes worker_messages.h alone).
#pragma once

#include "worker_messages.h"

constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_TIMER = 0x0113;
constexpr WPARAM IDOK = 1;
constexpr WPARAM IDCANCEL = 2;
