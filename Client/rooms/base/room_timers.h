// The room window's timers: one id each, so a tick names its job alone.
#pragma once

#include "wintypes.h"

namespace room_timers {

constexpr UINT_PTR kClose = 1002;      // 100 ms: the main window deletes the window
constexpr UINT_PTR kAutoMic = 1003;    // 300000 ms: the automatic seat is given back
constexpr UINT_PTR kFlashShow = 1004;  // the next Flash show
constexpr UINT_PTR kChatFlush = 1005;  // 1000 ms: held-back chat lines are released
constexpr UINT_PTR kFrameHide = 1010;  // 1000 ms after the mouse left: the frame hides
constexpr UINT_PTR kAVCheck = 1011;    // 5000 ms: the AV server check
constexpr UINT_PTR kCars = 1012;       // 1000 ms: car animations age
constexpr UINT_PTR kGiftShow = 1013;   // 30 ms: the gift show strip moves
// Not 1012: stopping the car timer must not stop the failure count's reset.
constexpr UINT_PTR kAVFailures = 1014; // 180000 ms

constexpr UINT kCloseMs = 100;
constexpr UINT kAutoMicMs = 300000;
constexpr UINT kFlashShowDefaultMs = 8000;
constexpr UINT kChatFlushMs = 1000;
constexpr UINT kFrameHideMs = 1000;
constexpr UINT kAVCheckMs = 5000;
constexpr UINT kCarsMs = 1000;
constexpr UINT kGiftShowMs = 30;
constexpr UINT kAVFailuresMs = 180000;

} // namespace room_timers
