// The small windows that float over the chat panes: the about-me switch
// (about_me_wnd.h), the golden-egg window and the lucky-award window. The
// last two stand in for their own subsystems' windows with the calls the
// chat windows make.
#pragma once

#include "about_me_wnd.h"
#include "cgdiobject.h"
#include "cstring.h"
#include "cwnd.h"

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

// The lucky-award list: records what it was given and shows the newest.
class CDialogAttach : public CWnd {
public:
    explicit CDialogAttach(CWnd* owner) : m_pOwner(owner) {}
    BOOL Create();
    void SetRoomWindow(CWnd* room) { m_pRoom = room; }
    void SetOwner(CWnd* owner) { m_pOwner = owner; }
    void AddAwardList(const void* record);
    void AddAwardSummary(const void* record, const CString& text);
    // Closes itself the way the list does: the owner deletes it.
    void CloseSelf();

    std::vector<CString> m_summaries;
    int m_nLists = 0;

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    CWnd* m_pOwner;
    CWnd* m_pRoom = nullptr;
};
// The award window that is open now, if any.
extern CDialogAttach* g_pCurrentAwardWnd;

// Moves a popup by the room window's move from before to now, keeping its
// size; with keepHidden a hidden popup is moved and stays hidden.
void MovePopupBy(CWnd& window, const RECT& now, const RECT& before, bool keepHidden);
