// The camera library's C interface: cameras listed by index, one opened
// with a live preview in a window, switched, and its picture adjusted.
// Every value is 32-bit: the camera object is a table number, the window
// its handle number; names are UTF-8.
#pragma once

#include <cstdint>

extern "C" {
int32_t GM_CreateObject();
int32_t GM_GetDeviceCount(int32_t object);
int32_t GM_GetDeviceName(int32_t object, int32_t index, char* buffer, int32_t size);
int32_t GM_Init(int32_t object, int32_t window, int32_t index, int32_t captureWidth, int32_t captureHeight,
                int32_t previewWidth, int32_t previewHeight);
int32_t GM_ChangeDevice(int32_t object, int32_t index);
int32_t GM_Adjustment(int32_t object);
int32_t GM_Close(int32_t object);
}

using GM_CreateObjectFn = int32_t (*)();
using GM_GetDeviceCountFn = int32_t (*)(int32_t);
using GM_GetDeviceNameFn = int32_t (*)(int32_t, int32_t, char*, int32_t);
using GM_InitFn = int32_t (*)(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t);
using GM_ChangeDeviceFn = int32_t (*)(int32_t, int32_t);
using GM_AdjustmentFn = int32_t (*)(int32_t);
using GM_CloseFn = int32_t (*)(int32_t);
