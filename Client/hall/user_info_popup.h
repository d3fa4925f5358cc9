// The user card of the user panel. The card itself comes with the room's
// user lists; until then it takes the panel's calls and shows nothing.
#pragma once

#include "cwnd.h"

class CUserInfoPopup {
public:
    CUserInfoPopup() = default;

    void SetOwner(CWnd* owner) { m_pOwner = owner; }
    void SetFont(CFont* font) { m_pFont = font; }
    // Kind 1, 2 (its timers 4 and 5) and 3 (its first timer), in ms.
    void SetValue(int kind, int value);
    int GetValue(int kind) const;
    void SetAnchorRect(const RECT& rect) { m_anchor = rect; }
    void SetLevel(int first, int second) { m_level[0] = first, m_level[1] = second; }
    BOOL Create() { return TRUE; }
    void SetBkColor(COLORREF color) { m_crBk = color; }
    void SetTextColor(COLORREF color) { m_crText = color; }
    // The owner passes every message first; the card takes none yet.
    BOOL RelayMessage(MSG*) { return FALSE; }
    void RefreshTexts() {}
    HWND GetSafeHwnd() const { return nullptr; }

private:
    CWnd* m_pOwner = nullptr;
    CFont* m_pFont = nullptr;
    int m_values[3] = {100, 2000, 800};
    RECT m_anchor{};
    int m_level[2] = {};
    COLORREF m_crBk = 0, m_crText = 0;
};

inline void CUserInfoPopup::SetValue(int kind, int value)
{
    if (kind >= 1 && kind <= 3)
        m_values[kind - 1] = value;
}

inline int CUserInfoPopup::GetValue(int kind) const { return kind >= 1 && kind <= 3 ? m_values[kind - 1] : 0; }
