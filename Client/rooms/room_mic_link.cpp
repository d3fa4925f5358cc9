/*
 * Answers the mic machine's questions and carries out its changes by forwarding them to the room's
 * host bars, user bar and connection and to the manager bar. A missing host bar reads as user 0; a
 * missing user bar or an unlisted user reads as nullopt. The link holds references to the room and
 * the manager bar, so both must outlive it.
 */
#include "room_mic_link.h"

#include "player_dlg.h"
#include "room_bars.h"
#include "wnd_host_av_bar.h"
#include "wnd_sscreen_manager_bar.h"
#include "wnd_user_bar.h"

bool CRoomMicLink::HasHostBar(int seat) const { return m_room.GetHostAVBar(seat) != nullptr; }

LONG CRoomMicLink::HostBarUser(int seat) const
{
    const CWndHostAVBar* bar = m_room.GetHostAVBar(seat);
    return bar ? static_cast<LONG>(bar->GetUserId()) : 0;
}

void CRoomMicLink::ShowOnHostBar(int seat, LONG userId, const CString& name, int mode)
{
    // Mode 0 clears the bar, so a name passed with it is dropped.
    if (CWndHostAVBar* bar = m_room.GetHostAVBar(seat))
        bar->SetPendingUser(static_cast<DWORD>(userId), mode == 0 ? CString() : name, mode);
}

std::optional<RoomUserRecord> CRoomMicLink::FindListedUser(LONG userId) const
{
    CWndUserBar* bar = m_room.m_pUserBar;
    if (!HasWindow(bar) || !bar->Model())
        return std::nullopt;
    const RoomUserRecord* user = bar->Model()->FindPresent(userId);
    // The record is copied out, so the caller keeps no pointer into the user bar's model.
    return user ? std::optional(*user) : std::nullopt;
}

std::optional<RoomUserRecord> CRoomMicLink::SetUserSeat(LONG userId, LONG position)
{
    return m_room.m_connection.SetUserSeat(userId, position);
}

std::optional<RoomUserRecord> CRoomMicLink::SetUserQueuePlace(LONG userId, LONG place)
{
    // The queue place goes to the connection's SetUserMicPosition, while a seat goes to its
    // SetUserSeat; despite the similar names the two are not interchangeable.
    return m_room.m_connection.SetUserMicPosition(userId, place);
}

DWORD CRoomMicLink::RoomOptions() const
{
    // Zeroed first, so the options read as 0 if the connection fills nothing in.
    RoomChatSettings settings{};
    m_room.m_connection.GetRoomSettings(&settings);
    return settings.options;
}

int CRoomMicLink::FindMicSeat(LONG userId) { return m_room.FindMicSeat(userId); }

bool CRoomMicLink::HasManagerBar() const { return m_managerBar.GetSafeHwnd() != nullptr; }

void CRoomMicLink::ResetManagerMicButtons(int state)
{
    if (HasManagerBar())
        m_managerBar.ResetMicButtons(state);
}

bool CRoomMicLink::IsOwnPrivateMicVideoShown() const { return m_room.PrivateMics().OwnVideoShown(); }

DWORD CRoomMicLink::ViewerExtraFlags() const { return m_room.Users().GetViewerExtraFlags(); }

std::optional<RoomUserRecord> CRoomMicLink::ApplyToListedUsers(const MicRequestRecord& change)
{
    CWndUserBar* bar = m_room.m_pUserBar;
    if (!HasWindow(bar))
        return std::nullopt;
    // The braces fill MicRequest by position, so this order must match the order of its members.
    auto target = bar->UpdateMicState(::MicRequest{change.ownId, change.operation, change.seat, change.targetId});
    if (target)
        bar->UpdateUserRow(*target);
    return target;
}
