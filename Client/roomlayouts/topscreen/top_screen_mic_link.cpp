/*
 * Carries out the mic machine's requests on the top-screen room window. A mic change is applied to
 * the user bar and then to the mic queue bar, whose answer is the one returned. Lookups and seat
 * changes go through the connection, private-mic notices to the lower chat pane, and button states
 * to the manager bar. Parts that do not exist are skipped, or give an empty answer.
 */
#include "top_screen_mic_link.h"

#include "chat_msg_record.h"
#include "global_data.h"
#include "room_timers.h"
#include "room_viewer_state.h"
#include "top_screen_dlg.h"
#include "wnd_user_bar.h"

bool CTopScreenMicLink::HasHostBar(int seat) const { return m_room.GetHostAVBar(seat) != nullptr; }

LONG CTopScreenMicLink::HostBarUser(int seat) const
{
    const CWndHostAVBar* bar = m_room.GetHostAVBar(seat);
    // A missing bar and a bar reporting no user both give 0, so use HasHostBar when the difference
    // matters.
    return bar ? static_cast<LONG>(bar->GetUserId()) : 0;
}

void CTopScreenMicLink::ShowOnHostBar(int seat, LONG userId, const CString& name, int mode)
{
    // Without a bar for the seat the request is dropped. Mode 0 passes an empty name in place of
    // the given one.
    if (CWndHostAVBar* bar = m_room.GetHostAVBar(seat))
        bar->SetPendingUser(static_cast<DWORD>(userId), mode == 0 ? CString() : name, mode);
}

std::optional<RoomUserRecord> CTopScreenMicLink::FindListedUser(LONG userId) const
{
    CWndUserBar* bar = m_room.m_pUserBar;
    // Both tests are needed before the search: the bar must have its window, and a model must be
    // set.
    if (!m_room.HasWindow(bar) || !bar->Model())
        return std::nullopt;
    const RoomUserRecord* user = bar->Model()->FindPresent(userId);
    // The caller gets its own copy, independent of later changes in the bar's model.
    return user ? std::optional(*user) : std::nullopt;
}

// The mic queue bar applies the change and names its target; the user bar
// hears of it too, its answer unused.
std::optional<RoomUserRecord> CTopScreenMicLink::ApplyToUserBar(const MicRequestRecord& change)
{
    CWndUserBar* bar = m_room.m_pUserBar;
    // Done before the queue bar is looked up, so the user list follows the change even in a room
    // without a queue bar.
    if (m_room.HasWindow(bar))
        if (auto listed = bar->UpdateMicState(::MicRequest{change.ownId, change.operation, change.seat, change.targetId}))
            bar->UpdateUserRow(*listed);
    CWndMaixuBar* queue = m_room.MicQueueBar();
    // An empty result here does not mean the change was ignored: the user bar may already have
    // applied it.
    if (!queue)
        return std::nullopt;
    const MicQueueChange queued{change.ownId, change.operation, change.seat, change.targetId};
    // The queue bar gets the same four values as the user bar, in its own record type.
    return queue->UpdateQueue(&queued);
}

void CTopScreenMicLink::RefreshUser(const RoomUserRecord& user)
{
    if (m_room.HasWindow(m_room.m_pUserBar))
        m_room.m_pUserBar->UpdateUser(user);
}

std::optional<RoomUserRecord> CTopScreenMicLink::FindUser(LONG userId) const
{
    // Reads the connection's record, which does not depend on the user bar being open.
    return m_room.m_connection.FindUser(userId);
}

std::optional<RoomUserRecord> CTopScreenMicLink::SetUserSeat(LONG userId, LONG position)
{
    return m_room.m_connection.SetUserSeat(userId, position);
}

std::optional<RoomUserRecord> CTopScreenMicLink::SetUserQueuePlace(LONG userId, LONG place)
{
    return m_room.m_connection.SetUserMicPosition(userId, place);
}

DWORD CTopScreenMicLink::RoomOptions() const
{
    // Starts zeroed, so options is 0 if the settings call leaves it untouched.
    RoomChatSettings settings{};
    m_room.m_connection.GetRoomSettings(&settings);
    return settings.options;
}

// Tests the pane's window, not the pane object, which is a member of the room.
bool CTopScreenMicLink::HasChatView() const { return m_room.m_lowerChat.Wnd() != nullptr; }

void CTopScreenMicLink::ShowSystemText(const CString& html) { m_room.ShowSystemText(html); }

void CTopScreenMicLink::ShowSystemText12(const CString& html) { m_room.ShowSystemText12(html); }

void CTopScreenMicLink::ShowSystemMessage(const CString& html, int kind) { m_room.ShowSystemMessage(html, kind); }

void CTopScreenMicLink::AddPrivateMicNotice(LONG userId, const CString& html)
{
    // Without the pane's window the line is lost; nothing here queues it.
    if (!HasChatView())
        return;
    const ChatMsgRecord record = MakeChatMsgRecord(503, static_cast<DWORD>(userId), html);
    m_room.m_lowerChat.AddMsgRecord(record);
}

CString CTopScreenMicLink::GetMicName(int position) const { return m_room.GetMicName(position); }

int CTopScreenMicLink::FindMicSeat(LONG userId) { return m_room.FindMicSeat(userId); }

void CTopScreenMicLink::OnPrivateMicVideo(int op, LONG userId) { m_room.OnPrivateMicVideo(op, userId); }

LONG CTopScreenMicLink::LastPrivateMicPosition() const { return m_room.GetLastReleasedSeat(); }

// The manager bar's buttons follow the viewer's own seat and queue place
// only, whoever moved him.
void CTopScreenMicLink::UpdateOwnMicButtons(LONG userId, int state)
{
    // Id 0 never counts as the viewer, even while ViewerId is itself 0.
    if (userId != 0 && userId == ViewerId())
        ResetManagerMicButtons(state);
}

bool CTopScreenMicLink::HasManagerBar() const { return m_room.m_managerBar.GetSafeHwnd() != nullptr; }

void CTopScreenMicLink::ResetManagerMicButtons(int state)
{
    // Safe to call early in the sense that a bar without a window is left alone; the state is then
    // not remembered here.
    if (HasManagerBar())
        m_room.m_managerBar.ResetMicButtons(state);
}

bool CTopScreenMicLink::IsOwnPrivateMicVideoShown() const { return m_room.m_bOwnVipSeat != 0; }

void CTopScreenMicLink::AutoOnMic(int on) { m_room.AutoOnMic(on); }

void CTopScreenMicLink::RestartAutoOffTimer()
{
    // Ending the running timer first gives the viewer a whole new period.
    m_room.StopAutoMicTimer();
    m_room.StartRoomTimer(room_timers::kAutoMic, room_timers::kAutoMicMs);
}

PrivateMicSeatLists& CTopScreenMicLink::Seats() { return m_room.MicSeats(); }

LONG CTopScreenMicLink::ViewerId() const { return g_GlobalData.CurrentUser.userId; }

// Callers edit the global record in place through this reference, so changes need no writing back.
RoomUserRecord& CTopScreenMicLink::ViewerRecord() { return g_GlobalData.OwnRoomUser; }

DWORD CTopScreenMicLink::ViewerExtraFlags() const { return m_room.GetViewerExtraFlags(); }

void CTopScreenMicLink::SetViewerOnMic(int onMic) { g_RoomViewer().OnMic = onMic; }
