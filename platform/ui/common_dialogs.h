// The system's font and colour dialogs. ChooseFontW shows a modal font
// dialog over its owner, preset with *lpLogFont (and, with CF_EFFECTS, the
// colour in rgbColors, asked for next); ChooseColorW a colour dialog. Each
// returns TRUE when the user chose and FALSE when cancelled. Tests replace
// either with a runner that answers in place of the user.
#pragma once

#include "logfont.h"
#include "winmsg.h"

#include <functional>

constexpr DWORD CF_SCREENFONTS = 0x00000001, CF_INITTOLOGFONTSTRUCT = 0x00000040, CF_EFFECTS = 0x00000100;
constexpr DWORD CC_RGBINIT = 0x00000001, CC_FULLOPEN = 0x00000002;

struct CHOOSEFONTW {
    DWORD lStructSize = sizeof(CHOOSEFONTW);
    HWND hwndOwner = nullptr;
    LOGFONTW* lpLogFont = nullptr;
    int iPointSize = 0; // tenths of a point, filled in on TRUE
    DWORD Flags = 0;
    COLORREF rgbColors = 0;
};

struct CHOOSECOLORW {
    DWORD lStructSize = sizeof(CHOOSECOLORW);
    HWND hwndOwner = nullptr;
    COLORREF rgbResult = 0;
    COLORREF* lpCustColors = nullptr; // 16 entries, may be null
    DWORD Flags = 0;
};

BOOL ChooseFontW(CHOOSEFONTW* choice);
BOOL ChooseColorW(CHOOSECOLORW* choice);

// A runner fills the structure as the dialog would and answers TRUE or
// FALSE. An empty runner puts the toolkit's dialog back.
using FontDialogRunner = std::function<BOOL(CHOOSEFONTW& choice)>;
using ColorDialogRunner = std::function<BOOL(CHOOSECOLORW& choice)>;
void SetFontDialogRunner(FontDialogRunner runner);
void SetColorDialogRunner(ColorDialogRunner runner);
