// The network delay indicator of a video bar: a row of a strip picture (one
// row per delay level) in a rectangle of its owner, with the delay as its
// tip.
#pragma once

#include "ctooltipctrl.h"
#include "cwnd.h"

class CToolTipHolder {
public:
    CToolTipHolder() = default;
    ~CToolTipHolder();
    CToolTipHolder(const CToolTipHolder&) = delete;
    CToolTipHolder& operator=(const CToolTipHolder&) = delete;

    void SetOwner(CWnd* owner) { m_pOwner = owner; }
    // The strip is owned from here on.
    void SetStrip(HBITMAP strip, COLORREF key, int levels);
    void SetDelay(int ms);
    void Show(int shown);
    void SetTipText(const CString& text);
    void SetRect(const CRect& rect);
    void Draw(CDC* dc);
    void Redraw();
    void RelayEvent(MSG* msg);

    int GetDelay() const { return m_nDelay; }
    int GetLevel() const { return m_nLevel; }
    int IsShown() const { return m_bShown; }
    const CRect& GetRect() const { return m_rect; }
    CString GetTipText() const { return m_strTip; }

private:
    CRect m_rect;
    int m_nDelay = 0;
    int m_nLevel = 0;
    CWnd* m_pOwner = nullptr;
    HBITMAP m_hStrip = nullptr;
    COLORREF m_crKey = 0xFF00FF;
    int m_nLevels = 0;
    int m_bShown = 0;
    CToolTipCtrl m_tip;
    int m_nMaxTipWidth = 150;
    bool m_bHasTool = false;
    CString m_strTip;
};
