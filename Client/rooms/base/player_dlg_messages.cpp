// The connection's direct messages: refused chat, the prize pool,
// guest counts, rank changes and the server's timer; the catalogue
// download's end; and the relays of the room window to its panels.
#include "player_dlg.h"

#include "chat_view.h"
#include "global_data.h"
#include "named_mutex.h"
#include "room_host.h"
#include "room_messages.h"
#include "user_rights.h"
#include "wnd_user_bar.h"

#include <cstring>

LRESULT CPlayerDlg::OnMutedMsg(WPARAM result, LPARAM)
{
    if (static_cast<LONG>(result) == 4114) {
        ShowSystemText(u"您被禁止发言了，请过一段时间再发！");
        m_bMuted = 1;
    }
    return 0;
}

LRESULT CPlayerDlg::OnTreasurePoolMsg(WPARAM value, LPARAM)
{
    SetTreasurePool(static_cast<LONG>(static_cast<DWORD>(value)));
    if (GetSafeHwnd())
        Invalidate(FALSE);
    return 0;
}

// Only the Rv partner's rooms count their guests.
LRESULT CPlayerDlg::OnGuestCount(WPARAM, LPARAM count)
{
    const LONG rv = g_GlobalData.PartnerSiteCount > 1 ? g_GlobalData.PartnerSites[1].id : 0;
    if (rv != 0 && m_nPartnerId == rv && m_pUserBar && m_pUserBar->GetSafeHwnd())
        m_pUserBar->SetGuestCount(static_cast<int>(count));
    return 0;
}

LRESULT CPlayerDlg::OnUserRankMsg(WPARAM kind, LPARAM lParam)
{
    if (lParam) {
        RoomUserRecord copy;
        std::memcpy(&copy, reinterpret_cast<const void*>(lParam), sizeof copy);
        OnUserRankChanged(copy, static_cast<int>(kind));
    }
    return 0;
}

LRESULT CPlayerDlg::OnServerTimer(WPARAM value, LPARAM remaining)
{
    SetCountdown(static_cast<LONG>(remaining));
    SetSpecialPackageLeft(static_cast<LONG>(value));
    return 0;
}

LRESULT CPlayerDlg::OnAVPanelCommand(WPARAM a, LPARAM b)
{
    OnFansMicLeft(a, b);
    return 0;
}

// The catalogue's pictures are in: they are committed, the pages show them
// and the version waiting is stored.
LRESULT CPlayerDlg::OnStageResDone(WPARAM, LPARAM)
{
    m_catalogue.OnPicturesDone();
    return 0;
}

LRESULT CPlayerDlg::OnStageResFailedMsg(WPARAM a, LPARAM b)
{
    OnStageResFailed(a, b);
    return 0;
}

void CPlayerDlg::OnStageResFailed(WPARAM, LPARAM) { m_catalogue.ReleasePictures(); }

// Relays to the panels.

void CPlayerDlg::SelectChatTarget(const CString& name, LONG userId, int giftFlag, int listFlag)
{
    if (g_GlobalData.IsCurrentUserId(static_cast<DWORD>(userId)) || !m_connection.FindUser(userId))
        return;
    if (CChatToolBar* bar = ChatTargetBar())
        bar->SetTarget(name, static_cast<DWORD>(userId));
    if (giftFlag)
        m_gifts.SelectGiftTarget(name, userId);
    if (listFlag)
        SelectUserRow(userId);
}

CChatToolBar* CPlayerDlg::ChatTargetBar()
{
    return m_pChatView && m_pChatView->GetSafeHwnd() ? &m_pChatView->ToolBar() : nullptr;
}

void CPlayerDlg::SelectUserRow(LONG userId)
{
    if (m_pUserBar && m_pUserBar->GetSafeHwnd())
        m_pUserBar->SelectUserById(userId);
}

void CPlayerDlg::StartPrivateChat(int on)
{
    if (CChatToolBar* bar = ChatTargetBar())
        bar->SetWhisper(on != 0);
}

LONG CPlayerDlg::ChatTargetId()
{
    CChatToolBar* bar = ChatTargetBar();
    return bar ? static_cast<LONG>(bar->GetTargetId()) : 0;
}

void CPlayerDlg::ShowRoomManagerDialog(LONG userId)
{
    const DWORD role = g_GlobalData.OwnRoomUser.roleWord;
    if (!(CUserRights::IsDeputyRoomOwner(role) || CUserRights::IsRoomOwner(role)) || m_bManagerDialogOpen)
        return;
    m_bManagerDialogOpen = true;
    GetRoomHost().RunManagerDialog(this, m_connection.GetRoomId(), userId, u"设置管理员");
    m_bManagerDialogOpen = false;
}
