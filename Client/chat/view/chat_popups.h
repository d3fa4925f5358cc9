// The small windows that float over the chat panes: the about-me button and
// the golden-egg window (the lucky-award strip is the gifts' own).
#pragma once

#include "cgdiobject.h"
#include "cstring.h"
#include "cwnd.h"
#include "dialog_attach.h"

#include <vector>

// Posts WM_CHAT_FILTER_CHANGED to its owner with 1 (only lines about the
// viewer) and 0 (all lines) in turn.
class CWndAboutMe : public CWnd {
public:
    BOOL Create(CWnd* owner);
    void SetBkColor(COLORREF color);
    int IsFiltering() const { return m_nNext == 0; }
    int m_bFlag = 0;

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    CWnd* m_pOwner = nullptr;
    CBitmap m_picture;
    COLORREF m_crBk = RGB(0xF0, 0xF8, 0xFF);
    int m_nNext = 1;
};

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
