// The settings program's numbered pictures and its icon; their files lie in
// TamborRes of the program folder (drawn by the skin painter).
#pragma once

#include "wintypes.h"

constexpr UINT IDR_MAINFRAME = 128;     // the program icon
constexpr UINT IDB_SLIDER_AFTER = 129;  // slider channel after the thumb, 119 x 9
constexpr UINT IDB_SLIDER_BEFORE = 130; // slider channel before the thumb, 119 x 9
constexpr UINT IDB_MICROPHONE = 131;    // the microphone step's picture
constexpr UINT IDB_SLIDER_THUMB = 132;  // three 17 x 9 thumb frames: normal, hover, pressed
constexpr UINT IDB_SPEAKER = 133;       // the speaker step's picture
