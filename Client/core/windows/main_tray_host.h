// What the main window offers the tray functions and the tray tip: its tray
// icon and its notification popup. The main window derives from it; the
// others find it as the application's main window.
#pragma once

class CTrayTipWnd;
class CZWTrayIcon;

class IMainTrayHost {
public:
    virtual ~IMainTrayHost() = default;
    virtual CZWTrayIcon* GetTrayIcon() = 0;
    virtual CTrayTipWnd* GetTrayTip() = 0;
};

// The main window when it exists (its window is alive) and offers them.
IMainTrayHost* GetMainTrayHost();
