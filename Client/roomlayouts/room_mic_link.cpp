/*
 * Gives the mic machine its access to a room window through the base CPlayerDlg and the layout's
 * manager bar. Requests are passed on to the room, its connection, the user bar or the global
 * data. Bars are looked up on each call and skipped when absent. ApplyToListedUsers is the shared
 * step from which a layout can build its own ApplyToUserBar.
 */
#include "room_mic_link.h"

#include "global_data.h"
#include "player_dlg.h"
#include "room_bars.h"
#include "room_timers.h"
#include "room_viewer_state.h"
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
    // Mode 0 clears the name whatever the caller passed, so a leave shows no stale name.
    if (CWndHostAVBar* bar = m_room.GetHostAVBar(seat))
        bar->SetPendingUser(static_cast<DWORD>(userId), mode == 0 ? CString() : name, mode);
}

std::optional<RoomUserRecord> CRoomMicLink::FindListedUser(LONG userId) const
{
    CWndUserBar* bar = m_room.m_pUserBar;
    // The window is tested before Model() is called on the bar, and the model before it is
    // searched.
    if (!HasWindow(bar) || !bar->Model())
        return std::nullopt;
    const RoomUserRecord* user = bar->Model()->FindPresent(userId);
    // The record is copied out, so the caller does not hold a pointer into the bar's model.
    return user ? std::optional(*user) : std::nullopt;
}

void CRoomMicLink::RefreshUser(const RoomUserRecord& user)
{
    if (HasWindow(m_room.m_pUserBar))
        m_room.m_pUserBar->UpdateUser(user);
}

std::optional<RoomUserRecord> CRoomMicLink::FindUser(LONG userId) const
{
    // Asks the connection, not the user bar, so it can answer even when the bar has no window.
    return m_room.m_connection.FindUser(userId);
}

std::optional<RoomUserRecord> CRoomMicLink::SetUserSeat(LONG userId, LONG position)
{
    return m_room.m_connection.SetUserSeat(userId, position);
}

std::optional<RoomUserRecord> CRoomMicLink::SetUserQueuePlace(LONG userId, LONG place)
{
    return m_room.m_connection.SetUserMicPosition(userId, place);
}

DWORD CRoomMicLink::RoomOptions() const
{
    // Zeroed first, so options reads as 0 if the call fills nothing in.
    RoomChatSettings settings{};
    m_room.m_connection.GetRoomSettings(&settings);
    return settings.options;
}

void CRoomMicLink::ShowSystemText(const CString& html) { m_room.ShowSystemText(html); }

void CRoomMicLink::ShowSystemText12(const CString& html) { m_room.ShowSystemText12(html); }

void CRoomMicLink::ShowSystemMessage(const CString& html, int kind) { m_room.ShowSystemMessage(html, kind); }

CString CRoomMicLink::GetMicName(int position) const { return m_room.GetMicName(position); }

int CRoomMicLink::FindMicSeat(LONG userId) { return m_room.FindMicSeat(userId); }

void CRoomMicLink::OnPrivateMicVideo(int op, LONG userId) { m_room.OnPrivateMicVideo(op, userId); }

LONG CRoomMicLink::LastPrivateMicPosition() const { return m_room.GetLastReleasedSeat(); }

bool CRoomMicLink::HasManagerBar() const { return m_managerBar.GetSafeHwnd() != nullptr; }

void CRoomMicLink::ResetManagerMicButtons(int state)
{
    if (HasManagerBar())
        m_managerBar.ResetMicButtons(state);
}

bool CRoomMicLink::IsOwnPrivateMicVideoShown() const { return m_room.m_bOwnVipSeat != 0; }

void CRoomMicLink::AutoOnMic(int on) { m_room.AutoOnMic(on); }

void CRoomMicLink::RestartAutoOffTimer()
{
    // The old timer is stopped so that the wait starts again at its full length.
    m_room.StopAutoMicTimer();
    m_room.StartRoomTimer(room_timers::kAutoMic, room_timers::kAutoMicMs);
}

PrivateMicSeatLists& CRoomMicLink::Seats() { return m_room.MicSeats(); }

LONG CRoomMicLink::ViewerId() const { return g_GlobalData.CurrentUser.userId; }

// Hands out the global record itself: a change made through the reference is seen by everything
// that reads OwnRoomUser.
RoomUserRecord& CRoomMicLink::ViewerRecord() { return g_GlobalData.OwnRoomUser; }

DWORD CRoomMicLink::ViewerExtraFlags() const { return m_room.GetViewerExtraFlags(); }

void CRoomMicLink::SetViewerOnMic(int onMic) { g_RoomViewer().OnMic = onMic; }

std::optional<RoomUserRecord> CRoomMicLink::ApplyToListedUsers(const MicRequestRecord& change)
{
    CWndUserBar* bar = m_room.m_pUserBar;
    if (!HasWindow(bar))
        return std::nullopt;
    // The bar's state changes first and names the target; the row is then redrawn from that
    // returned record. With no target, no row is touched.
    auto target = bar->UpdateMicState(::MicRequest{change.ownId, change.operation, change.seat, change.targetId});
    if (target)
        bar->UpdateUserRow(*target);
    return target;
}
