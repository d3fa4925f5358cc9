// The room window as the management commands and their results see it, and
// the IP lookup's window side.
#include "player_dlg.h"

#include "gift_show_text.h"
#include "global_data.h"
#include "management_commands.h"
#include "user_menu_ids.h"
#include "user_rights.h"
#include "wnd_user_bar.h"

#include <cstring>

namespace {

using R = CUserRights;

} // namespace

RoomViewer CPlayerDlg::GetViewer() const
{
    RoomViewer v;
    v.role = g_GlobalData.OwnRoomUser.roleWord;
    v.badgeWord = static_cast<DWORD>(g_GlobalData.OwnRoomUser.eventWordB);
    v.hallUserId = static_cast<DWORD>(g_GlobalData.CurrentUser.userId);
    v.roomUserId = static_cast<DWORD>(g_GlobalData.OwnRoomUser.userId);
    v.accountRole = g_GlobalData.CurrentUser.roleWord;
    v.micState = static_cast<DWORD>(g_GlobalData.OwnRoomUser.stateBits);
    return v;
}

DWORD CPlayerDlg::GetViewerExtraFlags() const { return static_cast<DWORD>(g_GlobalData.CurrentUser.extraFlags); }

const RoomUserRecord* CPlayerDlg::FindUser(LONG userId) const
{
    RoomUserRecord copy;
    if (userId == 0 || !m_connection.GetUser(userId, &copy))
        return nullptr;
    return &(m_foundUsers[userId] = copy);
}

UserMenuContext CPlayerDlg::MakeMenuContext() const
{
    UserMenuContext c;
    c.viewer = GetViewer();
    c.roomKind = m_nRoomKind;
    c.layoutRule = [this](UINT id) { return LayoutMenuRule(id); };
    for (int seat = 1; seat <= 3; ++seat)
        c.micUserIds[seat - 1] = static_cast<DWORD>(GetMicUserId(seat));
    c.vipPrivateSeats = static_cast<int>(m_privateMics.Seats().Count(false));
    c.consentPrivateSeats = static_cast<int>(m_privateMics.Seats().Count(true));
    const bool targetIsViewer = g_GlobalData.IsCurrentUserId(static_cast<DWORD>(m_menuTarget.userId)) != 0;
    c.canWatchPrivateMic = CanWatchPrivateMic(c.viewer.role, targetIsViewer, m_menuTarget, m_privateMics.Seats());
    c.needsWatchRequest = ::NeedsWatchRequest(c.viewer.role, &m_menuTarget, m_privateMics.IsPopupOpenFor(m_menuTarget.userId),
                                              m_privateMics.Seats());
    c.viewerHoldsVipPrivateSeat = m_privateMics.Seats().Find(false, g_GlobalData.CurrentUser.userId).has_value();
    c.privateMicOpen = m_privateMics.IsOffered();
    return c;
}

CString CPlayerDlg::VisibleNameOf(LONG userId) const
{
    const RoomUserRecord* user = FindUser(userId);
    if (!user || R::IsInvisible(user->roleWord))
        return CString();
    return RoomUserName(*user);
}

CString CPlayerDlg::GetRoomUserName(LONG userId) const
{
    const RoomUserRecord* user = FindUser(userId);
    return user ? RoomUserName(*user) : CString();
}

CString CPlayerDlg::AnonymousNameOf(LONG userId, bool hidden) const
{
    const RoomUserRecord* user = FindUser(userId);
    GiftParty party{userId, user != nullptr, user ? RoomUserName(*user) : CString(), user ? user->roleWord : 0, hidden};
    const GiftViewer viewer{g_GlobalData.CurrentUser.userId, g_GlobalData.OwnRoomUser.roleWord,
                            static_cast<DWORD>(g_GlobalData.CurrentUser.extraFlags)};
    return AnonymousGiftName(party, viewer);
}

void CPlayerDlg::MicRequest(const MicRequestRecord& record) { m_connection.MicRequest(&record); }

void CPlayerDlg::OnBalanceChanged()
{
    m_gifts.RefreshBalance();
    g_GlobalData.Notices.BalanceChanged.Notify();
}

// The chat rules as the room server stored them.
RoomChatSettings CPlayerDlg::GetRoomSettings() const
{
    RoomChatSettings settings{};
    m_connection.GetRoomSettings(&settings);
    return settings;
}
