// The small windows that float over the chat panes: the about-me switch
// (about_me_wnd.h) and the golden-egg window (the games' own, as is the
// lucky-award strip the gifts').
#pragma once

#include "about_me_wnd.h"
#include "cgdiobject.h"
#include "cstring.h"
#include "cwnd.h"
#include "dialog_attach.h"
#include "wnd_gloden_egg.h"

#include <vector>

// Moves a popup by the room window's move from before to now, keeping its
// size; with keepHidden a hidden popup is moved and stays hidden.
void MovePopupBy(CWnd& window, const RECT& now, const RECT& before, bool keepHidden);
