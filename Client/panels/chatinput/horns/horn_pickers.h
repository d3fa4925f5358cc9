// The colour and font dialogs and the emoticon picker as the horn dialogs
// and editors open them. The program installs them; a test answers in place
// of the user; without one a click opens nothing.
#pragma once

#include "logfont.h"
#include "wintypes.h"

#include <functional>

class CWnd;

struct HornPickers {
    // colour: the start colour in, the chosen one out; false when cancelled.
    std::function<bool(CWnd* owner, COLORREF& colour)> chooseColor;
    // Screen fonts with effects, on the caller's LOGFONT and colour.
    std::function<bool(CWnd* owner, LOGFONTW& font, COLORREF& colour)> chooseFont;
    // Opens the emoticon picker over the screen rectangle for the notify
    // window (mode 2 the notice editors, 3 the horn dialog); the picked
    // face comes back as WM_USER+10 with the pick parameter. The caller
    // owns and deletes the window; null when it could not be made.
    std::function<CWnd*(int mode, int pickParam, const RECT& screen, CWnd* notify, CWnd* room)> openFaces;
};

HornPickers& GetHornPickers();
