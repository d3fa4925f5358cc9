// The settings dialog from the main window: its message with the page to
// show first and whether to bring it to the front, and the two caption
// links: "个人设置" opens the user page, the colour link the theme colour.
#include "main_frame_dlg.h"

#include "dialog_settings.h"
#include "zw_tray_icon.h"

#include <utility>

namespace {
constexpr int kUserPage = 5;
}

LRESULT CMainFrameDlg::OnShowSettings(WPARAM page, LPARAM front)
{
    if (m_pSettingsDlg) {
        if (front && m_pSettingsDlg->GetSafeHwnd())
            m_pSettingsDlg->SetForegroundWindow();
        return 0;
    }
    if (front && ::GetForegroundWindow() != m_hWnd)
        SetForegroundWindow();
    CDialogSettings settings(static_cast<int>(page), this);
    m_pSettingsDlg = &settings;
    settings.DoModal();
    m_pSettingsDlg = nullptr;
    return 0;
}

LRESULT CMainFrameDlg::OnLinkClicked(WPARAM link, LPARAM)
{
    if (reinterpret_cast<HWND>(link) == m_settingsLink.GetSafeHwnd())
        PostMessage(WM_USER + 512, kUserPage, 0);
    else if (reinterpret_cast<HWND>(link) == m_link1135.GetSafeHwnd())
        OnHallCommand(ID_MAIN_SKIN_COLOR);
    return 0;
}
