// The room window's horn dialog and the package horns it sends.
#include "player_dlg.h"

#include "new_dialog_horn.h"

// Keeps one horn dialog for the room window, made on first use and held in m_pHornDialog. The
// object and its window are separate steps: each show function makes whichever is missing, centres
// a newly created window and then shows it. The horn mode, package mode and choice of class are
// fixed when the object is made and last until DestroyHornDialog drops it, which closing the room
// popup does. The package senders pass requests on only while the connection has a room id, and
// otherwise return 0.
int CPlayerDlg::ShowHornDialog(int hornMode, int packageMode)
{
    if (!m_pHornDialog) {
        m_pHornDialog = m_nNewHornDialog ? new CNewDialogHorn(m_links.hornHost, hornMode) : new CDialogHorn(m_links.hornHost, hornMode);
        m_pHornDialog->SetPackageMode(packageMode);
    }
    if (!m_pHornDialog->GetSafeHwnd()) {
        if (!m_pHornDialog->Create(IDD_HORN, this))
            return 0;
        m_pHornDialog->CenterWindow();
    }
    return m_pHornDialog->ShowWindow(SW_SHOW);
}

void CPlayerDlg::ShowHornDialogText(const CString& text)
{
    if (!m_pHornDialog)
        m_pHornDialog = new CDialogHorn(m_links.hornHost, 0);
    if (!m_pHornDialog->GetSafeHwnd()) {
        // The text is set before Create here, so it is already in the object while the window is
        // being built.
        m_pHornDialog->SetText(text);
        if (!m_pHornDialog->Create(IDD_HORN, this))
            return;
        m_pHornDialog->CenterWindow();
    } else {
        m_pHornDialog->SetText(text);
    }
    m_pHornDialog->ShowWindow(SW_SHOW);
}

void CPlayerDlg::DestroyHornDialog()
{
    if (!m_pHornDialog)
        return;
    CDialogHorn* dialog = m_pHornDialog;
    // The member is cleared before the window goes, so code that runs during DestroyWindow finds
    // no dialog and cannot delete it a second time.
    m_pHornDialog = nullptr;
    if (dialog->GetSafeHwnd())
        dialog->DestroyWindow();
    delete dialog;
}

LRESULT CPlayerDlg::OnCloseRoomPopup(WPARAM, LPARAM)
{
    DestroyHornDialog();
    return 0;
}

int CPlayerDlg::SendPackageHornRequest(LONG roomId, const char* json, LONG length)
{
    if (m_connection.GetRoomId() == 0)
        return 0;
    return m_connection.SendRoomRequest27(roomId, json, length);
}

int CPlayerDlg::SendPackageFlyScreenRequest(LONG roomId, const char* json, LONG length)
{
    if (m_connection.GetRoomId() == 0)
        return 0;
    return m_connection.SendRoomRequest26(roomId, json, length);
}
