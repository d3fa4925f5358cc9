/*
 * Converts packed colours between RGB and HSL, with red or hue in bits 16-23, so a COLORREF must
 * have its bytes swapped first. RgbToHsl works in integers and picks one of three hue sectors, 85
 * steps apart, by the largest channel. HslToRgb works in floats and has Value read each channel
 * from one curve, with the hue turned 120 degrees on for red and 120 back for blue.
 */
#include "skin_color.h"

#include <algorithm>

DWORD RgbToHsl(DWORD rgb)
{
    int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    int max = std::max({r, g, b}), min = std::min({r, g, b});
    int l = (max + min + 1) * 255 / 510;
    if (max == min)
        return (170u << 16) | static_cast<DWORD>(l);
    int d = max - min;
    // Not zero here, as unequal channels exclude both black and white, so the division by s holds.
    int s = l <= 127 ? max + min : 510 - max - min;
    int sat = (d * 255 + s / 2) / s;
    // For 0xFF0080, delta(b) is 21 and delta(g) is 42, so the hue comes to -21 and is stored as
    // 235.
    auto delta = [&](int c) { return ((max - c) * 42 + d / 2) / d; };
    int h;
    if (r == max)
        h = delta(b) - delta(g);
    else if (g == max)
        h = 85 + delta(r) - delta(b);
    else
        h = 170 + delta(g) - delta(r);
    BYTE hue = static_cast<BYTE>(h); // 8 bits: a negative hue wraps
    return (static_cast<DWORD>(hue) << 16) | (static_cast<DWORD>(sat & 0xFF) << 8) | static_cast<DWORD>(l);
}

namespace {

float Value(float m1, float m2, float x)
{
    if (x > 360.0f)
        x -= 360.0f;
    else if (x < 0.0f)
        x += 360.0f;
    if (x < 60.0f)
        return m1 + (m2 - m1) * x * 0.016666668f;
    if (x < 180.0f)
        return m2;
    if (x < 240.0f)
        return m1 + (m2 - m1) * (240.0f - x) * 0.016666668f;
    return m1;
}

} // namespace

DWORD HslToRgb(DWORD hsl)
{
    float h = static_cast<float>((hsl >> 16) & 0xFF) * 1.4117647f;
    float s = static_cast<float>((hsl >> 8) & 0xFF) * 0.003921569f;
    float l = static_cast<float>(hsl & 0xFF) * 0.003921569f;
    float m2 = l <= 0.5f ? l * (1.0f + s) : l + s - l * s;
    float m1 = 2.0f * l - m2;
    int r, g, b;
    if (s == 0.0f) {
        r = g = b = static_cast<int>(l * 255.0f);
    } else {
        r = static_cast<int>(Value(m1, m2, h + 120.0f) * 255.0f);
        g = static_cast<int>(Value(m1, m2, h) * 255.0f);
        b = static_cast<int>(Value(m1, m2, h - 120.0f) * 255.0f);
    }
    auto clamp = [](int v) { return static_cast<DWORD>(std::clamp(v, 0, 255)); };
    return (clamp(r) << 16) | (clamp(g) << 8) | clamp(b);
}
