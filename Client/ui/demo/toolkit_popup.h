// The demo's popup holding the toolkit's controls: a tab bar, animated
// badges, the hue strip that retints the skin, a slider with its played
// part, a progress bar, a digits-only edit, a combo box and two panes
// with a splitter between them.
#pragma once

#include "dialog_popup.h"

class CWnd;

// Shows the popup (modeless) over the parent.
CDialogPopup* ShowToolkitPopup(CWnd* parent, int x, int y);
