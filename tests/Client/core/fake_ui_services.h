// A window layer stand-in that records what the core asks of it.
#pragma once

#include "ui_services.h"

#include <vector>

class FakeUiServices : public IUiServices {
public:
    // Registers itself as the current services, so the object must exist before the code under
    // test runs. The destructor sets null rather than an earlier object, so two of these must not
    // overlap.
    FakeUiServices() { SetUiServices(this); }
    ~FakeUiServices() override { SetUiServices(nullptr); }

    void SetDefaultTheme() override
    {
        defaultTheme = true;
        // Zero replaces any earlier own colour, so GetThemeColor then returns 0.
        themeColor = 0;
        calls.push_back("SetDefaultTheme");
    }
    void SetThemeColor(COLORREF color) override
    {
        defaultTheme = false;
        themeColor = color;
        calls.push_back("SetThemeColor");
    }
    COLORREF GetThemeColor() override { return themeColor; }
    COLORREF GetLineColor() override { return lineColor; }
    SIZE GetScreenSize() override { return screen; }
    bool HasSkinnedMainWindow() override { return mainWindow; }

    bool defaultTheme = false;
    COLORREF themeColor = 0;
    COLORREF lineColor = RGB(0x12, 0x34, 0x56);
    SIZE screen = {1920, 1080};
    bool mainWindow = false;
    // Holds pointers to string literals, in call order; compare them as text, not as pointers.
    std::vector<const char*> calls;
};
