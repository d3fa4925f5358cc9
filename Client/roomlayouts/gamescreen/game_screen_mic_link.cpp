/*
 * Turns mic changes into work on the game-screen room window: its video bars, the two fans popups,
 * the user and mic lists, chat lines and the auto-mic timer. Seat 1 goes through SeatOnePlace,
 * while seats 2 and 3 live in m_fansPopups and need CreateFansPopup before ShowOnFansPopup has any
 * effect. User data is read from the room's connection on request, and the viewer's own data from
 * the globals. A bar or popup that is absent is skipped, or answered with 0 or an empty result.
 */
#include "game_screen_mic_link.h"

#include "chat_msg_record.h"
#include "game_screen_dlg.h"
#include "global_data.h"
#include "room_timers.h"
#include "room_viewer_state.h"
#include "wnd_user_bar.h"

#include <cstring>

namespace {
// Seat 1's place in use: the popup while a game page shows, else host bar 1.
CWndHostAVBar* SeatOnePlace(const CGameScreenDlg& room)
{
    // The choice is made afresh on each call, so the place can differ between two calls when a
    // game page opens or closes. Callers test the result for null.
    if (room.RoomPanelsHidden())
        return room.GetPopupVideo();
    return room.GetGameHostBar();
}
} // namespace

bool CGameScreenMicLink::HasHostBar() const { return SeatOnePlace(m_room) != nullptr; }

LONG CGameScreenMicLink::HostBarUser() const
{
    const CWndHostAVBar* bar = SeatOnePlace(m_room);
    return bar ? static_cast<LONG>(bar->GetUserId()) : 0;
}

// A leave stops whichever of the two places shows the user; a take goes to
// the place in use.
void CGameScreenMicLink::ShowOnHostBar(LONG userId, const CString& name, int mode)
{
    if (mode == 0) {
        // Both places are tried because the user may have been shown on one before the room
        // switched to the other. User id 0 matches any occupied place: with 55 on the host bar and
        // the popup empty, a leave for 0 or 55 clears the host bar, and a leave for 60 changes
        // nothing. The casts give the braced list one element type.
        for (CWndHostAVBar* bar : {static_cast<CWndHostAVBar*>(m_room.GetGameHostBar()),
                                   static_cast<CWndHostAVBar*>(m_room.GetPopupVideo())})
            if (bar && bar->GetUserId() != 0 && (userId == 0 || bar->GetUserId() == static_cast<DWORD>(userId)))
                bar->SetPendingUser(bar->GetUserId(), CString(), 0);
        return;
    }
    // A take with no place in use is dropped. Mode 1 also switches the sound on, after the user
    // has been set.
    if (CWndHostAVBar* bar = SeatOnePlace(m_room)) {
        bar->SetPendingUser(static_cast<DWORD>(userId), name, mode);
        if (mode == 1)
            bar->SetAudioEnabled(TRUE);
    }
}

bool CGameScreenMicLink::HasFansPopup(int seat) const
{
    // Seat 2 maps to slot 0 and seat 3 to slot 1. The range test comes first, so another seat
    // number never indexes the array.
    return (seat == 2 || seat == 3) && m_room.m_fansPopups[seat - 2] != nullptr;
}

bool CGameScreenMicLink::FansPopupHasWindow(int seat) const
{
    // The object can exist without a window, so a non-null slot alone is not enough for calls that
    // need one.
    return HasFansPopup(seat) && m_room.m_fansPopups[seat - 2]->GetSafeHwnd();
}

LONG CGameScreenMicLink::FansPopupUser(int seat) const
{
    return FansPopupHasWindow(seat) ? static_cast<LONG>(m_room.m_fansPopups[seat - 2]->GetUserId()) : 0;
}

// The popups stand 67 below the client top, mic 1 by the left column and
// mic 2 by the right one.
bool CGameScreenMicLink::CreateFansPopup(int seat, POINT)
{
    if (seat != 2 && seat != 3)
        return false;
    auto& slot = m_room.m_fansPopups[seat - 2];
    // The assignment deletes a popup already held in this slot, so creating a seat twice leaves
    // one object.
    slot = std::make_unique<CWndPopupAVBar>(1);
    slot->SetOwnerWnd(&m_room);
    // After a failure the object stays in the slot: HasFansPopup then answers true and
    // FansPopupHasWindow false, until DestroyFansPopup clears it.
    if (!slot->Create(&m_room, seat))
        return false;
    slot->ConnectPrivate(m_room.m_connection.GetRoomId(), m_room.GetAVServer(), m_room.GetAVPort(), seat);
    const BYTE* params = m_room.m_avParams;
    LONG rate, bitrate;
    // Copying the bytes works at whatever alignment the block has. The block holds bitrate before
    // rate, while SetAudioParams takes rate first, so keep the two apart when editing.
    std::memcpy(&bitrate, params + 12, 4);
    std::memcpy(&rate, params + 16, 4);
    slot->SetAudioParams(params[7], rate, params[8], 16, bitrate);
    CRect client, content;
    m_room.GetClientRect(&client);
    m_room.GetInnerArea(&content);
    // The position function counts the popups from 1, so seat 2 is passed as 1 and seat 3 as 2.
    // Its result is relative to the client area and has to become screen coordinates before the
    // move.
    POINT screen = GameScreenFansPopupPos(client, content, seat - 1);
    m_room.ClientToScreen(&screen);
    slot->MoveWindow(screen.x, screen.y, kFansPopupWidth, kFansPopupHeight);
    // Shown without activation, so the keyboard focus stays where the user is typing.
    slot->ShowWindow(SW_SHOWNOACTIVATE);
    return true;
}

void CGameScreenMicLink::DestroyFansPopup(int seat)
{
    if (seat != 2 && seat != 3)
        return;
    auto& slot = m_room.m_fansPopups[seat - 2];
    // The window goes before its object. The reset runs even without a window, which also clears a
    // slot left by a failed creation.
    if (slot && slot->GetSafeHwnd())
        slot->DestroyWindow();
    slot.reset();
}

void CGameScreenMicLink::ShowOnFansPopup(int seat, LONG userId, const CString& name, int mode)
{
    if (FansPopupHasWindow(seat))
        m_room.m_fansPopups[seat - 2]->SetPendingUser(static_cast<DWORD>(userId), mode == 0 ? CString() : name, mode);
}

bool CGameScreenMicLink::IsMinimised() const { return m_room.IsIconic() != 0; }

RECT CGameScreenMicLink::ClientRect() const
{
    CRect client;
    m_room.GetClientRect(&client);
    return client;
}

// The private-mic list bar applies the change and names its target; the
// user bar's rows follow.
std::optional<RoomUserRecord> CGameScreenMicLink::ApplyToMicListBar(const MicRequestRecord& change)
{
    CWndUserBar* users = m_room.m_pUserBar;
    std::optional<RoomUserRecord> listed;
    if (m_room.HasWindow(users)) {
        // The user bar is updated whether or not the mic list bar exists; its answer is kept as
        // the fallback.
        listed = users->UpdateMicState(::MicRequest{change.ownId, change.operation, change.seat, change.targetId});
        if (listed)
            users->UpdateUserRow(*listed);
    }
    // The mic list bar's target wins. Without that bar, or when it names nobody, the user bar's
    // answer is returned.
    if (CWndNewMaixuBar* bar = m_room.MicListBar()) {
        const MicQueueChange queued{change.ownId, change.operation, change.seat, change.targetId};
        if (auto target = bar->UpdatePrivateMic(&queued))
            return target;
    }
    return listed;
}

void CGameScreenMicLink::RefreshUser(const RoomUserRecord& user)
{
    if (m_room.HasWindow(m_room.m_pUserBar))
        m_room.m_pUserBar->UpdateUser(user);
}

std::optional<RoomUserRecord> CGameScreenMicLink::FindUser(LONG userId) const
{
    return m_room.m_connection.FindUser(userId);
}

std::optional<RoomUserRecord> CGameScreenMicLink::SetSeatBit(LONG userId, LONG bit, bool on)
{
    // This is a copy, so the changed bits reach the connection only through MergeUser below. With
    // stateBits 0x5, clearing bit 0x4 gives 0x1 and setting it again gives 0x5.
    auto user = m_room.m_connection.FindUser(userId);
    if (!user)
        return std::nullopt;
    user->stateBits = on ? (user->stateBits | bit) : (user->stateBits & ~bit);
    int isNew = 0;
    m_room.m_connection.MergeUser(&*user, &isNew, 0, 0);
    return user;
}

DWORD CGameScreenMicLink::RoomSettings() const
{
    RoomChatSettings settings{};
    m_room.m_connection.GetRoomSettings(&settings);
    return settings.options;
}

void CGameScreenMicLink::ShowSystemText(const CString& html) { m_room.ShowSystemText(html); }

void CGameScreenMicLink::ShowSystemText12(const CString& html) { m_room.ShowSystemText12(html); }

void CGameScreenMicLink::ShowSystemMessage(const CString& html, int kind) { m_room.ShowSystemMessage(html, kind); }

void CGameScreenMicLink::AddMicNotice(int kind, LONG userId, const CString& html)
{
    const ChatMsgRecord record = MakeChatMsgRecord(kind, static_cast<DWORD>(userId), html);
    m_room.m_lowerChat.AddMsgRecord(record);
}

CString CGameScreenMicLink::GetMicName(int position) const { return m_room.GetMicName(position); }

void CGameScreenMicLink::OnPrivateMicVideo(int op, LONG userId) { m_room.OnPrivateMicVideo(op, userId); }

LONG CGameScreenMicLink::LastPrivateMicPosition() const { return m_room.GetLastReleasedSeat(); }

void CGameScreenMicLink::UpdateOwnMicButtons(LONG userId, int state)
{
    // The test for 0 keeps an empty user id from matching a viewer whose id is still 0.
    if (userId != 0 && userId == ViewerId())
        if (CWndNewSScreenManangerBar* bar = m_room.ManagerBar())
            bar->ResetMicButtons(state);
}

void CGameScreenMicLink::AutoOnMic(int on) { m_room.AutoOnMic(on); }

void CGameScreenMicLink::RestartAutoOffTimer()
{
    // Stopping first makes the full kAutoMicMs run again from now.
    m_room.StopAutoMicTimer();
    m_room.StartRoomTimer(room_timers::kAutoMic, room_timers::kAutoMicMs);
}

PrivateMicSeatLists& CGameScreenMicLink::Seats() { return m_room.MicSeats(); }

LONG CGameScreenMicLink::ViewerId() const { return g_GlobalData.CurrentUser.userId; }

RoomUserRecord& CGameScreenMicLink::ViewerRecord() { return g_GlobalData.OwnRoomUser; }

void CGameScreenMicLink::SetViewerOnMic(int onMic) { g_RoomViewer().OnMic = onMic; }

void CGameScreenMicLink::SetViewerOnHostScreen(int onHostScreen) { g_RoomViewer().OnMic = onHostScreen; }
