// A horizontal slider for volumes and playback positions, drawn from three
// pictures (background, channel, thumb) or flat colours; it can mark the
// played part of the range and tips the value under the pointer.
#pragma once

#include "ctooltipctrl.h"
#include "slider_model.h"

constexpr UINT WM_SLIDER_POS_CHANGED = WM_USER + 34;

class CSliderEx : public CWnd {
    DECLARE_DYNAMIC(CSliderEx)
public:
    CSliderEx() = default;
    ~CSliderEx() override;
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    // Takes shares of the pictures (the caller keeps its own).
    void SetBitmaps(HBITMAP background, HBITMAP channel, HBITMAP thumb, int filledRow, int channelRows);
    void SetRange(int minimum, int maximum, BOOL trackPlayed);
    int SetPos(int position, BOOL force = FALSE);
    int GetPos() const { return m_model.m_nPos; }
    void SetTipMode(int mode) { m_nTipMode = mode; }

    SliderModel m_model;
    int m_nFilledRow = 0, m_nChannelRows = 4;
    RECT m_rcThumb{};
    BOOL m_bDragging = FALSE, m_bThumbHover = FALSE;
    int m_nThumbWidth = 12;
    COLORREF m_crThumbFrame = 0xBE7D59, m_crThumbFill = 0xFFFFFF, m_crChannelFrame = 0, m_crChannelUpper = 0,
             m_crChannelLower = 0x333333, m_crPlayedUpper = 0xB3886D, m_crPlayedLower = 0x986F53,
             m_crBk = 0xFFFFFF;
    BOOL m_bInteractive = TRUE;
    HBITMAP m_hBackground = nullptr, m_hChannel = nullptr, m_hThumb = nullptr; // shares
    CToolTipCtrl m_tooltip; // its window is made by the owner
    int m_nTipMode = -1;    // -1 none, 0 volume, above 0 the length in seconds

    BOOL PreTranslateMessage(MSG* msg) override;
    // Paints at once.
    void Redraw();

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    void Draw(CDC* dc);
    void DrawPictures(CDC* dc, const CRect& client);
    void DrawFlat(CDC* dc, const CRect& client);
    void UpdateTip(int x);
};
