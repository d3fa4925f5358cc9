// What the client core asks of the window layer, which it cannot link: the
// skin manager's theme, the screen size and whether the skinned main window
// is up. The window layer installs its implementation at start, before the
// settings are loaded; without one the core keeps the theme values itself,
// knows no screen size and treats the main window as absent.
#pragma once

#include "wintypes.h"

class IUiServices {
public:
    virtual ~IUiServices() = default;

    virtual void SetDefaultTheme() = 0;
    virtual void SetThemeColor(COLORREF color) = 0;
    virtual COLORREF GetThemeColor() = 0;
    virtual COLORREF GetLineColor() = 0;
    // The primary screen in pixels.
    virtual SIZE GetScreenSize() = 0;
    // The application's main window exists and is a skinned dialog.
    virtual bool HasSkinnedMainWindow() = 0;
};

// Not owned; null removes it.
void SetUiServices(IUiServices* services);
IUiServices* GetUiServices();
