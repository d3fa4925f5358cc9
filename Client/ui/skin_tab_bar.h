// A row of equal buttons, each an icon cell of one picture with a caption
// below and a tip; releasing the mouse over the pressed button posts its
// command to the owner. With a mask the buttons stand on the background
// (the parent's picture or a colour) and hot and pressed show as frames.
#pragma once

#include "ctooltipctrl.h"
#include "tab_bar_layout.h"

#include <vector>

class CSkinTabBar : public CWnd {
public:
    CSkinTabBar() = default;
    ~CSkinTabBar() override;
    BOOL Create(DWORD style, int left, int top, int right, int bottom, CWnd* parent, UINT id);
    void SetButtonSize(int buttonWidth, int barHeight);
    void SetTextColors(COLORREF hotFrame, COLORREF pressedFrame);
    void SetBkColor(COLORREF color);
    // Takes a share of the picture; columns above 1: side-by-side states, the second drawn.
    void SetBackground(HBITMAP picture, int columns);
    void LoadButtonBitmap(const CString* path, COLORREF key, int columns, int rows, BOOL makeMask, BOOL tint);
    void SetButtonCount(int count);
    void SetButtonId(int i, UINT id);
    void SetButtonFlag(int i, WORD iconIndex);
    void SetButtonTip(int i, const CString& text);
    int GetTotalWidth() const { return Layout().TotalWidth(); }
    int GetTotalHeight() const { return Layout().TotalHeight(); }
    void Redraw() { Invalidate(); }
    // 0 normal (drops the hot button and the capture), 1 hot (captures), 2 pressed.
    void DrawItemState(int i, int state);
    void ClearHotItem() { DrawItemState(m_nHot, 0); }
    int ItemFromPoint(CPoint point) const;
    BOOL PreTranslateMessage(MSG* msg) override;

    int m_nHot = -1, m_nPressed = -1;
    CWnd* m_pOwner = nullptr;
    CBitmap m_bitmap, m_mask;
    HBITMAP m_hBackground = nullptr; // a share of the caller's picture
    int m_nBackgroundColumns = 1;
    int m_nCellWidth = 0, m_nCellHeight = 0;
    int m_nButtonWidth = 0, m_nBarHeight = 0;
    int m_nCount = 0;
    int m_nGap = 10;
    int m_nBorder = 2;
    COLORREF m_crBk = 0xFFFFFF, m_crCaption = 0xFFFFFF, m_crHotFrame = 0xFFFFFF, m_crPressedFrame = 0;
    CFont* m_pFont = nullptr; // not owned
    std::vector<CString> m_captions;
    std::vector<UINT> m_ids;
    std::vector<WORD> m_icons;
    CToolTipCtrl m_tooltip;
    std::vector<CString> m_tips;

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    TabBarLayout Layout() const;
    void DrawBackground(CDC* dc, const RECT& area);
    void DrawCell(CDC* dc, int i, const RECT& cell, int row);
    void DrawCaption(CDC* dc, int i, RECT box);
    void MakeMask(COLORREF key, int columns);
};
