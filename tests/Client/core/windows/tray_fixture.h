// The program folder of the build (skin, language file) and a main window
// with a tray icon and a tray tip, as the tray pieces find it.
#pragma once

#include "cwinapp.h"
#include "global_data.h"
#include "language_table.h"
#include "main_tray_host.h"
#include "paths.h"
#include "skin_manager.h"
#include "tray_tip_wnd.h"
#include "ui_testing.h"
#include "zw_tray_icon.h"

#include <gtest/gtest.h>

#include <vector>

class TestMainWindow : public CWnd, public IMainTrayHost {
public:
    TestMainWindow() { CreateEx(0, nullptr, u"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 100), nullptr, 0); }
    CZWTrayIcon* GetTrayIcon() override { return &tray; }
    CTrayTipWnd* GetTrayTip() override { return &tip; }

    struct Received {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    std::vector<Received> received;
    CZWTrayIcon tray;
    CTrayTipWnd tip;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_COMMAND || message == WM_NULL || message >= WM_USER)
            received.push_back({message, wParam, lParam});
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class TrayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetAppPathOverride(u"" OSTREL_PROGRAM_DIR);
        g_LanguageTable.LoadFile(0);
        g_SkinManager.CreateFonts();
        g_SkinManager.SetDefaultTheme();
        g_SkinManager.ReloadSkinBitmaps();
        g_GlobalData.FrameName = u"星光";
        g_GlobalData.PopTipMsg = 1;
        m_main = std::make_unique<TestMainWindow>();
        m_app.m_pMainWnd = m_main.get();
    }
    void TearDown() override
    {
        m_app.m_pMainWnd = nullptr;
        m_main.reset();
        SetPopupMenuRunner(nullptr);
        SetAppPathOverride(u"");
    }
    // A text of the UI text table.
    static CString Text(const char16_t* section, const char16_t* key) { return g_LanguageTable.GetString(section, key); }

    CWinApp m_app;
    std::unique_ptr<TestMainWindow> m_main;
};
