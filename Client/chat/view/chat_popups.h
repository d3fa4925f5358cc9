// The small windows that float over the chat panes: the about-me switch
// (about_me_wnd.h) and the golden-egg window (the lucky-award strip is the
// gifts' own).
#pragma once

#include "about_me_wnd.h"
#include "cgdiobject.h"
#include "cstring.h"
#include "cwnd.h"
#include "dialog_attach.h"

#include <vector>

// The golden egg: a 67x62 popup over the private pane.
class CWndGlodenEgg : public CWnd {
public:
    BOOL Create(CWnd* owner);

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    DECLARE_MESSAGE_MAP()
};


// Moves a popup by the room window's move from before to now, keeping its
// size; with keepHidden a hidden popup is moved and stays hidden.
void MovePopupBy(CWnd& window, const RECT& now, const RECT& before, bool keepHidden);
