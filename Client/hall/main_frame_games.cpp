// What the room's games ask of the main window.
#include "main_frame_dlg.h"

#include "dialog_msg_box.h"
#include "game_services.h"
#include "wnd_user_info.h"

// The functions capture this window, so they must be taken out before it goes; assigning an empty
// GameServices drops them all at once.
void CMainFrameDlg::InstallGameServices(bool install)
{
    GameServices& services = GetGameServices();
    if (!install) {
        services = {};
        return;
    }
    services.downloadDone = [this] { return IsStartDownloadDone(); };
    services.startDownload = [this] { m_startDownload.Start(); };
    services.login = [this] {
        // Posted, so the game's call returns before the login command runs.
        if (m_userInfo.GetSafeHwnd())
            m_userInfo.PostMessage(WM_COMMAND, IDC_USER_LOGIN, 0);
    };
    services.openGameDialog = [this](const GameInfo& game) { m_cardGames.OpenGameDialog(game); };
    // Only an answer of 6 counts as consent.
    services.ask = [](CWnd* parent, const CString& text) { return ShowMessageBox(text, 0x4 | 0x20, parent) == 6; };
}
