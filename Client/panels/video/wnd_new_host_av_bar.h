// The host bar of the newer room layouts: its own logo, colours, video
// inset and a 22-pixel name strip; the ranking items of its menu go to the
// room window. Everything else is the host bar's.
#pragma once

#include "wnd_host_av_bar.h"

class CWndNewHostAVBar : public CWndHostAVBar {
public:
    void ReloadSkin() override;
    void Paint(CDC* dc) override;
    void GetVideoRect(RECT* out) override;
    void OnSize(UINT type, int cx, int cy) override;
    int OnCreate(LPCREATESTRUCT cs) override;

protected:
    // Rooms of kind 4, 6 and 11 show the host logo and a narrower inset.
    bool InBigScreenRoom() const;
    CString LogoPath() const;
    void ReloadLogo(const CString& path);
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
};
