// The game screen's floating video: while the room shows its game page the
// public mic's video moves here. It shows the room window's engine (never
// its own), offers the back, big and small buttons, and hides itself when
// the mouse moves into the middle of its video.
#pragma once

#include "wnd_popup_av_bar.h"
#include "zw_dfl_btn.h"
#include "zw_dlg_btn.h"

constexpr UINT WM_GAME_AV_BAR_RESET = WM_USER + 5013;
constexpr UINT IDC_POPGAME_BACK = 2218, IDC_POPGAME_BIG = 2220, IDC_POPGAME_SMALL = 2221;

class CWndPopGameAvBar : public CWndPopupAVBar {
    DECLARE_DYNAMIC(CWndPopGameAvBar)
public:
    CWndPopGameAvBar();
    ~CWndPopGameAvBar() override;

    void SetShownFlag(int shown) { m_bShown = shown; }
    int GetShownFlag() const { return m_bShown; }
    // 0 normal, 1 big, 2 small.
    int GetViewMode() const { return m_nViewMode; }

    int OnCreate(LPCREATESTRUCT cs) override;
    void Paint(CDC* dc) override;
    void SetWindowRegion();
    void RecalcLayout() override;
    void GetVideoRect(RECT* out) override;
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    afx_msg void OnDestroy();
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg LRESULT OnReset(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    static constexpr int kStrip = 25;
    // A point of the bar inside its video, 30 pixels from every edge, hides it.
    void HideIfInsideVideo(CPoint point);
    void OnBig();
    void OnSmall();
    void AskViewMode(int mode);
    HBITMAP LoadButton(CZWDlgBtn& button, const char16_t* picture, UINT id);

    int m_bShown = 1;
    int m_nViewMode = 0;
    CZWDlgBtn m_backButton;
    CZWDflBtn m_bigButton;
    CZWDflBtn m_smallButton;
    HBITMAP m_hButtons[3] = {};
};
