// The big-screen room's host screen: only the picture, no name line and no
// menu button; the delay still goes to the room while the own camera runs.
#pragma once

#include "wnd_new_host_av_bar.h"

class CBigScreenAvBar : public CWndNewHostAVBar {
    DECLARE_DYNAMIC(CBigScreenAvBar)
public:
    void SetBackground(HBITMAP bitmap, int mode, int offsetFlag) override;
    void Paint(CDC* dc) override;
    void GetVideoRect(RECT* out) override;
    void RecalcLayout() override;
    void OnSize(UINT type, int cx, int cy) override;
    int OnCreate(LPCREATESTRUCT cs) override;
};
