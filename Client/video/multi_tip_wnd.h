// The hover tip of a watched private mic: a small popup with a close
// button ("关闭") near the top-right corner of the tool the mouse is over;
// the button ends the watching through its owner's close action. A
// stand-in with the interface the popup uses, until the room's gifts and
// effects bring the full tip (its texts, margins and reshow rules).
#pragma once

#include "cwnd.h"
#include "skin_button_ex.h"

#include <map>

class CWndPopupAVBar;

constexpr UINT IDC_MULTI_TIP_CLOSE = 2120;

class CMultiTipWnd : public CWnd {
public:
    static constexpr UINT_PTR kShowTimer = 1, kHideCheckTimer = 4;

    BOOL Create(CWndPopupAVBar* owner);
    // -1 for a text asked from the owner; the tip shows no text.
    void AddTool(CWnd* window, const CString& text);
    void AddTool(CWnd* window, int askOwner);
    void RelayEvent(MSG* msg);
    // 2 hide-check interval, 3 initial delay; 1 (reshow) is kept only.
    void SetDelayTime(int kind, UINT ms);
    void SetMargin(const RECT& margin) { m_margin = margin; }
    void SetItemSize(int width, int height);
    void SetTipBkColor(COLORREF color);
    CWnd* CurrentTool() const { return CWnd::FromHandle(m_hTool); }
    CSkinButtonEx& CloseButton() { return m_close; }

protected:
    afx_msg void OnPaint();
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnCloseClicked();
    DECLARE_MESSAGE_MAP()

private:
    void ShowAtTool();
    void Hide();

    CWndPopupAVBar* m_pOwner = nullptr;
    std::map<HWND, CString> m_tools;
    HWND m_hTool = nullptr;
    UINT m_nReshow = 100, m_nCheck = 2000, m_nInitial = 300;
    CRect m_margin{5, 5, 5, 5};
    int m_nItemWidth = 16, m_nItemHeight = 16;
    COLORREF m_crBk = 0xFCE9DA;
    CSkinButtonEx m_close;
};
