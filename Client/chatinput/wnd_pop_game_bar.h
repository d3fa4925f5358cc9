// The games popup over the chat tool bar, standing in for the room games'
// bar until that lands: it reads the partner's game list, shows the games'
// names and hides when it loses the focus.
#pragma once

#include "cwnd.h"

#include <vector>

class CWndPopGameBar : public CWnd {
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id = 0);
    void SetBkColor(COLORREF colour) { m_crBk = colour; }
    void SetOwnerWnd(CWnd* owner) { m_pOwnerWnd = owner; }
    CWnd* GetOwnerWnd() const { return m_pOwnerWnd; }
    int GetGameCount() const { return static_cast<int>(m_games.size()); }
    const std::vector<CString>& GameNames() const { return m_games; }
    // (Re)reads "Game\Games<partner id>.ini" of the program folder: GAME_1,
    // GAME_2, ... until a section without a NAME.
    void LoadGames();
    // After a theme change.
    void RefreshButtons() { Invalidate(); }

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    afx_msg void OnKillFocus(CWnd* next);
    DECLARE_MESSAGE_MAP()

private:
    COLORREF m_crBk = RGB(255, 255, 255);
    CWnd* m_pOwnerWnd = nullptr;
    std::vector<CString> m_games;
};
