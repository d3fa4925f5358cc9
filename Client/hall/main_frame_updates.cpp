// The main window's updater launches and the updater's answers.
#include "main_frame_dlg.h"

#include "player_dlg.h"

#include "dialog_msg_box.h"
#include "dialog_update.h"
#include "global_data.h"
#include "language_table.h"

#include <cstdio>

// The kind is chosen by m_updaters; this starts the updater hidden and reports back whether it
// started, a failed start included. UpdaterKind::None means there is nothing to run.
void CMainFrameDlg::Launch(UpdaterKind kind)
{
    if (kind == UpdaterKind::None)
        return;
    // The result is read by the ShellExecute convention: values up to 32 are errors, so only a
    // larger one counts as started.
    const INT_PTR started = StartUpdaterProgram(HiddenUpdaterParameters(kind, 0, m_hWnd), SW_HIDE);
    m_updaters.OnLaunched(kind, started > 32);
}

LRESULT CMainFrameDlg::OnStageRequest(WPARAM build, LPARAM)
{
    Launch(m_updaters.OnStageRequest(static_cast<int>(build), g_GlobalData.StageBuilderId));
    return 0;
}

LRESULT CMainFrameDlg::OnGameRequest(WPARAM build, LPARAM)
{
    Launch(m_updaters.OnGameRequest(static_cast<int>(build), g_GlobalData.GameBuilderId));
    return 0;
}

LRESULT CMainFrameDlg::OnStageAnswer(WPARAM, LPARAM installed)
{
    bool changed = false;
    // The build id is passed by address, so the lines below store and announce whatever value the
    // call left there. Only an installed value of exactly 1 counts as success.
    const UpdaterKind next = m_updaters.OnStageAnswer(installed == 1, &g_GlobalData.StageBuilderId, &changed);
    if (changed) {
        CSettingsFiles::SetIniInt(u"Update.ini", u"Stage", u"BuilderId", g_GlobalData.StageBuilderId);
        if (m_pCarrow)
            m_pCarrow->SetClientValue2(g_GlobalData.StageBuilderId);
        g_GlobalData.LoadStars();
        if (GetRoomWindow() && GetRoomWindow()->GetSafeHwnd())
            GetRoomWindow()->Catalogue().Reload();
    }
    // Runs whether or not the id changed, and only after the new id is stored and the room
    // catalogue reloaded.
    Launch(next);
    return 0;
}

LRESULT CMainFrameDlg::OnGameAnswer(WPARAM, LPARAM installed)
{
    bool changed = false;
    const UpdaterKind next = m_updaters.OnGameAnswer(installed == 1, &g_GlobalData.GameBuilderId, &changed);
    if (changed) {
        CSettingsFiles::SetIniInt(u"Update.ini", u"Game", u"BuilderId", g_GlobalData.GameBuilderId);
        if (m_pCarrow)
            m_pCarrow->SetClientValue1(g_GlobalData.GameBuilderId);
        // The chat input's games come from the files just installed.
        if (GetRoomWindow() && GetRoomWindow()->GetSafeHwnd())
            GetRoomWindow()->Lines().NotifyChatInputBar();
    }
    Launch(next);
    return 0;
}

LRESULT CMainFrameDlg::OnClientAnswer(WPARAM, LPARAM installed)
{
    // The updater counts in Update.ini each time it replaced client files:
    // the client that runs from now on is the new one, which shows the notes.
    const bool replaced = installed == 1 && UpdateContentsDue() > m_updaters.ShowUpdateContents;
    if (installed != 1)
        std::fprintf(stderr, "Lanmoor: the client update was not installed; the files are as they were\n");
    // Handed on for every answer, and before the quit below, while this window still exists.
    Launch(m_updaters.OnClientAnswer(replaced));
    if (replaced) {
        RestartAfterExit();
        OnMainQuit();
    }
    return 0;
}

void CMainFrameDlg::OnCheckUpdate()
{
    const ClientLoginResult reply = m_sink.GetLoginReply();
    // Either the connector's flag or a differing version leads to the update dialog; a word5 of 0
    // does not count as a difference.
    if (m_connector.m_nUpdateAvailable || (reply.word5 != 0 && reply.word5 != reply.serverVersion)) {
        CDialogUpdate update(this);
        if (update.DoModal() != IDOK)
            return;
        // Started visibly and without going through m_updaters, unlike Launch. The client then
        // quits through its normal menu command, and the return keeps the message about the latest
        // version from showing.
        StartUpdaterProgram(CString(), SW_SHOWNORMAL);
        SendMessage(WM_COMMAND, ID_MAIN_QUIT, 0);
        return;
    }
    ShowMessageBox(g_LanguageTable.GetString(u"TIPS", u"IDS_LAST_VERSION"), 64, this);
}
