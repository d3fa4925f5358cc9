// WM_COPYDATA and the send-with-time-out flags: shared by the window layer
// and the cross-process messages, which carry the same records.
#pragma once

#include "wintypes.h"

constexpr UINT WM_COPYDATA = 0x004A;

struct COPYDATASTRUCT {
    DWORD_PTR dwData;
    DWORD cbData;
    void* lpData;
};
using PCOPYDATASTRUCT = COPYDATASTRUCT*;

constexpr UINT SMTO_NORMAL = 0x0000;
constexpr UINT SMTO_BLOCK = 0x0001;
constexpr UINT SMTO_ABORTIFHUNG = 0x0002;
