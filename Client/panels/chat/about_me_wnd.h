// The chat windows' about-me switch: a small window filled by one toggle
// button. Each completed click tells the chat window that owns it, with the
// toggle state before the click, to show only the lines about the viewer (1)
// or every line (0), in turn.
#pragma once

#include "cstring.h"
#include "cwnd.h"
#include "skin_button_ex.h"

constexpr UINT IDC_ABOUT_ME_BUTTON = 50015;

class CZWAboutMeBtn : public CSkinButtonEx {
    DECLARE_DYNAMIC(CZWAboutMeBtn)
public:
    int m_bPressedInside = 0;
    CString m_strText; // drawn over the picture when not empty
    int m_nToggleState = 1;

    void DrawItem(LPDRAWITEMSTRUCT item) override;
    virtual void DrawCaption(CDC* dc, const CRect& client);

protected:
    afx_msg int OnCreate(LPCREATESTRUCT) { return 0; }
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()
};

class CWndAboutMe : public CWnd {
    DECLARE_DYNAMIC(CWndAboutMe)
public:
    // A hidden popup of the chat window, which becomes the receiver.
    BOOL Create(CWnd* chatWindow);
    CWnd* GetChatView() const { return m_pReceiver; }
    void SetBkColor(COLORREF color);

    CWnd* m_pReceiver = nullptr;
    COLORREF m_crBk = 0xFBF4F8;
    CZWAboutMeBtn m_button;
    int m_bFlag = 0;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    afx_msg void OnMouseMove(UINT, CPoint) {}
    afx_msg void OnMouseLeave() {}
    DECLARE_MESSAGE_MAP()
};
