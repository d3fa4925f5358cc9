// Window handle values: numbers below 2^31, unique among the running
// processes of the user, so that a handle can be given to another program on
// its command line ("hwnd=%d") and found again there.
#pragma once

#include "wintypes.h"

HWND AllocateWindowHandle();
// The handle as the decimal number programs pass around, and back.
inline long WindowHandleNumber(HWND window) { return static_cast<long>(reinterpret_cast<std::intptr_t>(window)); }
inline HWND WindowHandleFromNumber(long number) { return reinterpret_cast<HWND>(static_cast<std::intptr_t>(number)); }
