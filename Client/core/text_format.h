// A text colour and font, as the chat, horn and greeting texts carry them.
#pragma once

#include "logfont.h"
#include "wintypes.h"

#include <cstddef>

#pragma pack(push, 1)

struct TextFormat {
    COLORREF color;           // 0
    LOGFONTW font;            // 4
};
static_assert(sizeof(TextFormat) == 96);
static_assert(offsetof(TextFormat, font) == 4);

#pragma pack(pop)
