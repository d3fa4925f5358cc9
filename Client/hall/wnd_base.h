// The hall's panes: a plain child window with a skin-coloured body, a
// one-pixel frame, an optional header band and a caption.
#pragma once

#include "cwnd.h"

class CWndBase : public CWnd {
public:
    CWndBase() = default;
    ~CWndBase() override = default;

    BOOL Create(CWnd* parent, UINT id = 0);
    virtual void SetCaption(const CString& text);
    virtual void DrawExtra(CDC*) {}
    virtual void LoadSkin(BOOL) {}
    virtual void OpenPage(const CString&, const CString&, int, int) {}
    virtual void DrawCaption(CDC* dc, int left, int top, int right, int bottom);

    CString m_strCaption;
    CWnd* m_pOwner = nullptr;
    CWnd* m_pContent = nullptr; // the frame goes around it when set
    int m_nHeaderHeight = 0;

protected:
    // The body, frame, caption and DrawExtra, into the DC.
    void PaintBase(CDC* dc);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    DECLARE_MESSAGE_MAP()
};
