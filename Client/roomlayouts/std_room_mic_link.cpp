/*
 * Carries out the mic machine's requests on the standard room window. A mic change goes to the
 * user bar, which names the user concerned; lookups and seat changes go to the connection, and
 * notices to the chat view. The viewer's own button state is sent to both the chat view and the
 * manager bar. Each window is tested before use, so the steps still work while parts of the room
 * are not created.
 */
#include "std_room_mic_link.h"

#include "chat_msg_record.h"
#include "chat_view.h"
#include "global_data.h"
#include "room_timers.h"
#include "room_viewer_state.h"
#include "std_room_dlg.h"
#include "wnd_user_bar.h"

bool CStdRoomMicLink::HasHostBar(int seat) const { return m_room.GetHostAVBar(seat) != nullptr; }

LONG CStdRoomMicLink::HostBarUser(int seat) const
{
    const CWndHostAVBar* bar = m_room.GetHostAVBar(seat);
    // 0 stands both for a missing bar and for a bar that reports no user; HasHostBar tells the two
    // apart.
    return bar ? static_cast<LONG>(bar->GetUserId()) : 0;
}

void CStdRoomMicLink::ShowOnHostBar(int seat, LONG userId, const CString& name, int mode)
{
    // The name is dropped for mode 0, so a leave cannot put the old name back on the bar.
    if (CWndHostAVBar* bar = m_room.GetHostAVBar(seat))
        bar->SetPendingUser(static_cast<DWORD>(userId), mode == 0 ? CString() : name, mode);
}

std::optional<RoomUserRecord> CStdRoomMicLink::FindListedUser(LONG userId) const
{
    CWndUserBar* bar = m_room.m_pUserBar;
    // The order matters: Model() is called only on a bar that has a window, and the search runs
    // only on a model that exists.
    if (!m_room.HasWindow(bar) || !bar->Model())
        return std::nullopt;
    const RoomUserRecord* user = bar->Model()->FindPresent(userId);
    // Returns a copy, which stays valid when the list changes later.
    return user ? std::optional(*user) : std::nullopt;
}

std::optional<RoomUserRecord> CStdRoomMicLink::ApplyToUserBar(const MicRequestRecord& change)
{
    CWndUserBar* bar = m_room.m_pUserBar;
    if (!m_room.HasWindow(bar))
        return std::nullopt;
    // The row update needs the record that UpdateMicState returns, so it comes second. An empty
    // answer means that no target was named or that the bar has no window.
    auto target = bar->UpdateMicState(::MicRequest{change.ownId, change.operation, change.seat, change.targetId});
    if (target)
        bar->UpdateUserRow(*target);
    return target;
}

void CStdRoomMicLink::RefreshUser(const RoomUserRecord& user)
{
    if (m_room.HasWindow(m_room.m_pUserBar))
        m_room.m_pUserBar->UpdateUser(user);
}

std::optional<RoomUserRecord> CStdRoomMicLink::FindUser(LONG userId) const
{
    return m_room.m_connection.FindUser(userId);
}

std::optional<RoomUserRecord> CStdRoomMicLink::SetUserSeat(LONG userId, LONG position)
{
    return m_room.m_connection.SetUserSeat(userId, position);
}

std::optional<RoomUserRecord> CStdRoomMicLink::SetUserQueuePlace(LONG userId, LONG place)
{
    return m_room.m_connection.SetUserMicPosition(userId, place);
}

DWORD CStdRoomMicLink::RoomOptions() const
{
    // The zeroed struct makes options 0 when the connection has nothing to fill in.
    RoomChatSettings settings{};
    m_room.m_connection.GetRoomSettings(&settings);
    return settings.options;
}

bool CStdRoomMicLink::HasChatView() const { return m_room.HasWindow(m_room.m_pChatView); }

void CStdRoomMicLink::ShowSystemText(const CString& html) { m_room.ShowSystemText(html); }

void CStdRoomMicLink::ShowSystemText12(const CString& html) { m_room.ShowSystemText12(html); }

void CStdRoomMicLink::ShowSystemMessage(const CString& html, int kind) { m_room.ShowSystemMessage(html, kind); }

void CStdRoomMicLink::AddPrivateMicNotice(LONG userId, const CString& html)
{
    // Guards the pointer used below; without a chat view the notice is dropped and not kept for
    // later.
    if (!HasChatView())
        return;
    const ChatMsgRecord record = MakeChatMsgRecord(503, static_cast<DWORD>(userId), html);
    m_room.m_pChatView->AddMsgRecord(&record);
}

CString CStdRoomMicLink::GetMicName(int position) const { return m_room.GetMicName(position); }

int CStdRoomMicLink::FindMicSeat(LONG userId) { return m_room.FindMicSeat(userId); }

void CStdRoomMicLink::OnPrivateMicVideo(int op, LONG userId) { m_room.OnPrivateMicVideo(op, userId); }

LONG CStdRoomMicLink::LastPrivateMicPosition() const { return m_room.GetLastReleasedSeat(); }

// The chat view's mic button follows the viewer's own seat and queue place,
// also when someone else moved him.
void CStdRoomMicLink::UpdateOwnMicButtons(LONG userId, int state)
{
    // Id 0 is refused first, as it would otherwise equal a ViewerId of 0 and reset the buttons for
    // nobody.
    if (userId == 0 || userId != ViewerId())
        return;
    if (HasChatView())
        m_room.m_pChatView->SetMicButtonState(state);
    // Runs even without a chat view, so the manager bar does not depend on it.
    ResetManagerMicButtons(state);
}

bool CStdRoomMicLink::HasManagerBar() const { return m_room.m_managerBar.GetSafeHwnd() != nullptr; }

void CStdRoomMicLink::ResetManagerMicButtons(int state)
{
    if (HasManagerBar())
        m_room.m_managerBar.ResetMicButtons(state);
}

bool CStdRoomMicLink::IsOwnPrivateMicVideoShown() const { return m_room.m_bOwnVipSeat != 0; }

void CStdRoomMicLink::AutoOnMic(int on) { m_room.AutoOnMic(on); }

void CStdRoomMicLink::RestartAutoOffTimer()
{
    // Stop comes before start, so time already counted is discarded and the full kAutoMicMs
    // applies.
    m_room.StopAutoMicTimer();
    m_room.StartRoomTimer(room_timers::kAutoMic, room_timers::kAutoMicMs);
}

PrivateMicSeatLists& CStdRoomMicLink::Seats() { return m_room.MicSeats(); }

LONG CStdRoomMicLink::ViewerId() const { return g_GlobalData.CurrentUser.userId; }

// A reference to the shared global record, not a copy; writes through it change the viewer's data
// for other readers too.
RoomUserRecord& CStdRoomMicLink::ViewerRecord() { return g_GlobalData.OwnRoomUser; }

DWORD CStdRoomMicLink::ViewerExtraFlags() const { return m_room.GetViewerExtraFlags(); }

void CStdRoomMicLink::SetViewerOnMic(int onMic) { g_RoomViewer().OnMic = onMic; }
