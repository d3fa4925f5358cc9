// The settings dialog from the main window: its message with the page to
// show first, and the "个人设置" link, which opens the user page.
#include "main_frame_dlg.h"

#include "dialog_settings.h"

namespace {
constexpr int kUserPage = 5;
}

LRESULT CMainFrameDlg::OnShowSettings(WPARAM page, LPARAM)
{
    CDialogSettings settings(static_cast<int>(page), this);
    settings.DoModal();
    return 0;
}

LRESULT CMainFrameDlg::OnLinkClicked(WPARAM link, LPARAM)
{
    if (reinterpret_cast<HWND>(link) == m_settingsLink.GetSafeHwnd())
        PostMessage(WM_USER + 512, kUserPage, 0);
    return 0;
}
