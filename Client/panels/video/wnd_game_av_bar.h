// The game-screen room's host bar: a 29-pixel strip picture under the
// video, the name beside the delay indicator, and a button that switches
// the room to its game page.
#pragma once

#include "wnd_new_host_av_bar.h"
#include "zw_dlg_btn.h"

constexpr UINT IDC_AVBAR_GAME = 2219;

class CWndGameAvBar : public CWndNewHostAVBar {
    DECLARE_DYNAMIC(CWndGameAvBar)
public:
    ~CWndGameAvBar() override;

    void SetBackground(HBITMAP bitmap, int mode, int offsetFlag) override;
    void ReloadSkin() override;
    void Paint(CDC* dc) override;
    void GetVideoRect(RECT* out) override;
    void RecalcLayout() override;
    void OnSize(UINT type, int cx, int cy) override;
    int OnCreate(LPCREATESTRUCT cs) override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    static constexpr int kStrip = 29;
    void LoadPictures();
    void FreePictures();

    HBITMAP m_hStrip = nullptr;
    CZWDlgBtn m_gameButton;
    HBITMAP m_hGameButton = nullptr;
};
