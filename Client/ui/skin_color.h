// Colour forms of the skin: COLORREF is 0x00BBGGRR, the RGB form swaps bytes
// 0 and 2 (0x00RRGGBB), and HSL packs hue, saturation and lightness (each
// 0..255, hue 255 = 360 degrees) in bits 16-23, 8-15 and 0-7.
#pragma once

#include "wintypes.h"

constexpr DWORD SwapRedBlue(DWORD c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); }
DWORD RgbToHsl(DWORD rgb);
DWORD HslToRgb(DWORD hsl);
