// The program folder of the build (skin, language file) and a main window
// with a tray icon and a tray tip, as the tray pieces find it.
#pragma once

#include "cwinapp.h"
#include "global_data.h"
#include "language_table.h"
#include "main_tray_host.h"
#include "paths.h"
#include "recording_wnd.h"
#include "skin_manager.h"
#include "tray_tip_wnd.h"
#include "ui_testing.h"
#include "zw_tray_icon.h"

#include <gtest/gtest.h>

#include <vector>

// The main window the tray pieces talk to; it records what they send.
class TestMainWindow : public uitest::RecordingWnd, public IMainTrayHost {
public:
    TestMainWindow() : RecordingWnd(CRect(0, 0, 200, 100)) {}
    CZWTrayIcon* GetTrayIcon() override { return &tray; }
    CTrayTipWnd* GetTrayTip() override { return &tip; }

    CZWTrayIcon tray;
    CTrayTipWnd tip;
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
