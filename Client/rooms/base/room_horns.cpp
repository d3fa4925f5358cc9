#include "room_horns.h"

#include "new_dialog_horn.h"
#include "player_dlg.h"
#include "wnd_horn_msg_bar.h"
#include "wnd_user_bar.h"

#include <cstring>

int CRoomHorns::ShowDialog(int hornMode, int packageMode)
{
    if (!m_dialog) {
        IHornDialogRoom& host = m_room.m_links.hornHost;
        m_dialog = m_newDialog ? new CNewDialogHorn(host, hornMode) : new CDialogHorn(host, hornMode);
        m_dialog->SetPackageMode(packageMode);
    }
    if (!m_dialog->GetSafeHwnd()) {
        if (!m_dialog->Create(IDD_HORN, &m_room))
            return 0;
        m_dialog->CenterWindow();
    }
    return m_dialog->ShowWindow(SW_SHOW);
}

void CRoomHorns::ShowDialogText(const CString& text)
{
    if (!m_dialog)
        m_dialog = new CDialogHorn(m_room.m_links.hornHost, 0);
    if (!m_dialog->GetSafeHwnd()) {
        m_dialog->SetText(text);
        if (!m_dialog->Create(IDD_HORN, &m_room))
            return;
        m_dialog->CenterWindow();
    } else {
        m_dialog->SetText(text);
    }
    m_dialog->ShowWindow(SW_SHOW);
}

void CRoomHorns::DestroyDialog()
{
    if (!m_dialog)
        return;
    CDialogHorn* dialog = m_dialog;
    m_dialog = nullptr;
    if (dialog->GetSafeHwnd())
        dialog->DestroyWindow();
    delete dialog;
}

int CRoomHorns::SendPackageHornRequest(LONG roomId, const char* json, LONG length)
{
    CRoomConnection& connection = m_room.GetConnection();
    if (connection.GetRoomId() == 0)
        return 0;
    return connection.SendRoomRequest27(roomId, json, length);
}

int CRoomHorns::SendPackageFlyScreenRequest(LONG roomId, const char* json, LONG length)
{
    CRoomConnection& connection = m_room.GetConnection();
    if (connection.GetRoomId() == 0)
        return 0;
    return connection.SendRoomRequest26(roomId, json, length);
}

// Only a kind-260 record carries a result; the rest of it follows its first four bytes.
void CRoomHorns::OnSiegeResult(const BYTE* data, size_t size, LPARAM value)
{
    WORD kind = 0;
    if (!data || size < 4)
        return;
    std::memcpy(&kind, data, 2);
    if (kind != 260)
        return;
    CWndHornMsgBar* hornBar = m_room.GetHornBar();
    if (hornBar && hornBar->GetSafeHwnd())
        hornBar->OnSiegeResult(data + 4, size - 4, static_cast<int>(value));
    CWndUserBar* userBar = m_room.GetUserBar();
    if (value != 0 || size < 16 || !userBar || !userBar->GetSafeHwnd())
        return;
    LONG ids[2] = {};
    std::memcpy(ids, data + 8, sizeof ids);
    const auto first = m_room.GetConnection().FindUser(ids[0]), second = m_room.GetConnection().FindUser(ids[1]);
    userBar->OnSiegeResult(first ? &*first : nullptr, second ? &*second : nullptr);
}
