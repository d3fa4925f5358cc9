// The bitmap button of tool bars, caption buttons and panels: a vertical
// strip of equal state pictures (rows), with toggle, blink, tooltip and
// cursor. Owners set most options through the public fields.
//
// Rows without toggle mode: 0 normal, 1 hover, 2 pressed, last disabled.
// Toggle mode: 0/1 off (normal/hover), 2/3 on, last disabled; with extended
// rows (six): 0/1 off, 2 pressed off, 3/4 on, 5 pressed on, last disabled.
#pragma once

#include "ctooltipctrl.h"
#include "hover_track_button.h"

class CSkinButtonEx : public CHoverTrackButton {
    DECLARE_DYNAMIC(CSkinButtonEx)
public:
    static constexpr UINT_PTR kBlinkTimer = 200;
    static constexpr UINT kBlinkPeriod = 1000;

    CSkinButtonEx() = default;
    ~CSkinButtonEx() override;

    int m_bHover = 0;
    int m_nToggleMode = 0;
    int m_nToggle = 0;
    int m_bTransparent = 1;
    int m_bExtendedRows = 0;
    int m_bDrawText = 0;
    CBitmap m_bitmap;
    CBitmap* m_pParentBk = nullptr; // the parent's background, not owned
    COLORREF m_crKey = 0xFF00FF;
    int m_nWidth = 0, m_nRowHeight = 0, m_nRows = 0;
    COLORREF m_crText = 0;
    COLORREF m_crBk = 0xFFFFFF; // under a transparent picture without a parent background
    CToolTipCtrl m_tooltip;
    HCURSOR m_hCursor = nullptr; // destroyed with the window
    UINT_PTR m_nBlinkTimer = 0;
    int m_nSavedToggle = 0;
    int m_nPressedState = 0;

    // Takes ownership of the picture; returns the row count (0 for a null
    // picture or fewer than one row, keeping the old picture).
    int SetBitmap(HBITMAP bitmap, COLORREF key, int rows);
    // The same with a bitmap resource of the program; 0 (and no picture)
    // when it does not load.
    int SetBitmapResource(UINT id, COLORREF key, int rows);
    virtual void SetBkColor(COLORREF color);
    virtual void UseSkinBitmap(int use) {}
    void SetToggleMode(int mode) { m_nToggleMode = mode; }
    void SetToggle(int toggle);
    // The logical state: while blinking, the one blinking started from.
    int GetToggle() const { return m_nBlinkTimer ? m_nSavedToggle : m_nToggle; }
    void SetBlink(int on);
    void SetState(int pushed);
    int GetState() const { return m_nPressedState; }
    void SetToolTipText(const CString& text);

    // The row DrawItem shows for an item state (ODS_*) and the button's flags.
    int ChooseRow(UINT itemState) const;

    void DrawItem(LPDRAWITEMSTRUCT item) override;
    void OnPointerArrived(UINT flags, CPoint point) override;
    void OnPointerLeft() override;
    BOOL PreTranslateMessage(MSG* msg) override;

    // Turns a button of any type into an owner-drawn one.
    static void SwitchToOwnerDraw(CButton* button);

protected:
    void PreSubclassWindow() override;
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

    // Replaces the picture by one the button owns and reads its rows.
    void TakePicture(HBITMAP owned, COLORREF key, int rows);
    void StopBlink();
    void EnsureToolTip();
    void DrawPicture(CDC* dc, const CRect& item, int row);
};
