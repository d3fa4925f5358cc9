/*
 * Carries out for the mic-event logic what it asks of the room window: showing users on the host
 * bar and fans popups, updating rows and buttons, and reading or changing user records. It looks
 * up each widget through m_room at the time of the call, so bars may come and go between calls.
 * Where a widget is missing, the display calls do nothing and the queries answer 0, null or false.
 * Viewer state lives in the globals, which other room code shares.
 */
#include "big_screen_mic_link.h"

#include "big_screen_dlg.h"
#include "chat_msg_record.h"
#include "chat_view.h"
#include "global_data.h"
#include "room_timers.h"
#include "room_viewer_state.h"
#include "wnd_user_bar.h"

#include <cstring>

bool CBigScreenMicLink::HasHostBar() const { return m_room.GetHostBar() != nullptr; }

LONG CBigScreenMicLink::HostBarUser() const
{
    const CBigScreenAvBar* bar = m_room.GetHostBar();
    // 0 stands both for no bar and for whatever bar reports user 0; HasHostBar tells the two
    // apart.
    return bar ? static_cast<LONG>(bar->GetUserId()) : 0;
}

void CBigScreenMicLink::ShowOnHostBar(LONG userId, const CString& name, int mode)
{
    // Mode 0 passes an empty name whatever the caller gave.
    if (CBigScreenAvBar* bar = m_room.GetHostBar())
        bar->SetPendingUser(static_cast<DWORD>(userId), mode == 0 ? CString() : name, mode);
}

bool CBigScreenMicLink::HasFansPopup(int seat) const
{
    // Asks only whether the slot holds an object. FansPopupHasWindow also needs a live window, so
    // the two differ for a popup whose window was closed or never created.
    return (seat == 2 || seat == 3) && m_room.m_fansPopups[seat - 2] != nullptr;
}

bool CBigScreenMicLink::FansPopupHasWindow(int seat) const { return m_room.GetFansPopup(seat) != nullptr; }

LONG CBigScreenMicLink::FansPopupUser(int seat) const
{
    const CWndPopupAVBar* popup = m_room.GetFansPopup(seat);
    return popup ? static_cast<LONG>(popup->GetUserId()) : 0;
}

bool CBigScreenMicLink::CreateFansPopup(int seat, POINT clientPoint)
{
    if (seat != 2 && seat != 3)
        return false;
    auto& slot = m_room.m_fansPopups[seat - 2];
    // Assigning the slot deletes any popup object it held before.
    slot = std::make_unique<CWndPopupAVBar>(1);
    slot->SetOwnerWnd(&m_room);
    // On failure the object stays in the slot without a window, so HasFansPopup is true while
    // GetFansPopup answers null.
    if (!slot->Create(&m_room, seat))
        return false;
    slot->ConnectPrivate(m_room.m_connection.GetRoomId(), m_room.GetAVServer(), m_room.GetAVPort(), seat);
    const BYTE* params = m_room.m_avParams;
    LONG rate, bitrate;
    // The parameters are a plain byte block, so the 4-byte values are copied out instead of read
    // through a cast pointer, which could be misaligned. Bytes 80 BB 00 00 at offset 16 give a
    // rate of 48000.
    std::memcpy(&bitrate, params + 12, 4);
    std::memcpy(&rate, params + 16, 4);
    slot->SetAudioParams(params[7], rate, params[8], 16, bitrate);
    POINT screen = clientPoint;
    // The caller's point is relative to the room's client area, while the popup is placed in
    // screen coordinates.
    m_room.ClientToScreen(&screen);
    slot->MoveWindow(screen.x, screen.y, kFansPopupWidth, kFansPopupHeight);
    // Shown without activation, so the keyboard focus stays where the user was typing.
    slot->ShowWindow(SW_SHOWNOACTIVATE);
    return true;
}

void CBigScreenMicLink::DestroyFansPopup(int seat)
{
    if (seat != 2 && seat != 3)
        return;
    auto& slot = m_room.m_fansPopups[seat - 2];
    // The window is destroyed while its object still exists; the reset then empties the slot, so
    // HasFansPopup turns false.
    if (slot && slot->GetSafeHwnd())
        slot->DestroyWindow();
    slot.reset();
}

void CBigScreenMicLink::ShowOnFansPopup(int seat, LONG userId, const CString& name, int mode)
{
    if (CWndPopupAVBar* popup = m_room.GetFansPopup(seat))
        popup->SetPendingUser(static_cast<DWORD>(userId), mode == 0 ? CString() : name, mode);
}

bool CBigScreenMicLink::IsMinimised() const { return m_room.IsIconic() != 0; }

RECT CBigScreenMicLink::ClientRect() const
{
    CRect client;
    m_room.GetClientRect(&client);
    return client;
}

CWndNewMaixuBar* CBigScreenMicLink::ListBar() const { return m_room.GetMicListBar(); }

CWndNewSScreenManangerBar* CBigScreenMicLink::ManagerBar() const { return m_room.GetManagerBar(); }

// The private-mic list bar applies the change and names its target; the
// user bar's rows follow.
std::optional<RoomUserRecord> CBigScreenMicLink::ApplyToMicListBar(const MicRequestRecord& change)
{
    CWndUserBar* users = m_room.m_pUserBar;
    std::optional<RoomUserRecord> listed;
    if (HasWindow(users)) {
        // The user bar is updated first, and its answer is only the fallback: a target named by
        // the list bar below takes precedence.
        listed = users->UpdateMicState(::MicRequest{change.ownId, change.operation, change.seat, change.targetId});
        if (listed)
            users->UpdateUserRow(*listed);
    }
    if (CWndNewMaixuBar* bar = ListBar()) {
        const MicQueueChange queued{change.ownId, change.operation, change.seat, change.targetId};
        if (auto target = bar->UpdatePrivateMic(&queued))
            return target;
    }
    return listed;
}

void CBigScreenMicLink::RefreshUser(const RoomUserRecord& user)
{
    if (HasWindow(m_room.m_pUserBar))
        m_room.m_pUserBar->UpdateUser(user);
}

std::optional<RoomUserRecord> CBigScreenMicLink::FindUser(LONG userId) const
{
    return m_room.m_connection.FindUser(userId);
}

std::optional<RoomUserRecord> CBigScreenMicLink::SetSeatBit(LONG userId, LONG bit, bool on)
{
    auto user = m_room.m_connection.FindUser(userId);
    // An unknown user gives an empty result and nothing is merged.
    if (!user)
        return std::nullopt;
    // This changes a copy, which MergeUser must write back or the connection keeps the old bits.
    // With stateBits 5 and bit 4, switching off gives 1 and switching on leaves 5.
    user->stateBits = on ? (user->stateBits | bit) : (user->stateBits & ~bit);
    int isNew = 0;
    m_room.m_connection.MergeUser(&*user, &isNew, 0, 0);
    return user;
}

DWORD CBigScreenMicLink::RoomSettings() const
{
    // Zeroed first, so the options read as 0 if the connection fills nothing in.
    RoomChatSettings settings{};
    m_room.m_connection.GetRoomSettings(&settings);
    return settings.options;
}

void CBigScreenMicLink::ShowSystemText(const CString& html) { m_room.ShowSystemText(html); }

void CBigScreenMicLink::ShowSystemText12(const CString& html) { m_room.ShowSystemText12(html); }

void CBigScreenMicLink::ShowSystemMessage(const CString& html, int kind) { m_room.ShowSystemMessage(html, kind); }

void CBigScreenMicLink::AddMicNotice(int kind, LONG userId, const CString& html)
{
    if (!HasWindow(m_room.m_pChatView))
        return;
    const ChatMsgRecord record = MakeChatMsgRecord(kind, static_cast<DWORD>(userId), html);
    m_room.m_pChatView->AddMsgRecord(&record);
}

CString CBigScreenMicLink::GetMicName(int position) const { return m_room.GetMicName(position); }

void CBigScreenMicLink::OnPrivateMicVideo(int op, LONG userId) { m_room.OnPrivateMicVideo(op, userId); }

LONG CBigScreenMicLink::LastPrivateMicPosition() const { return m_room.GetLastReleasedSeat(); }

void CBigScreenMicLink::UpdateOwnMicButtons(LONG userId, int state)
{
    // Zero is refused separately, or a user id of 0 would match a viewer whose own id is still 0.
    if (userId == 0 || userId != ViewerId())
        return;
    if (CWndNewSScreenManangerBar* bar = ManagerBar())
        bar->ResetMicButtons(state);
    if (HasWindow(m_room.m_pChatView))
        m_room.m_pChatView->SetMicButtonState(state);
}

void CBigScreenMicLink::AutoOnMic(int on) { m_room.AutoOnMic(on); }

void CBigScreenMicLink::RestartAutoOffTimer()
{
    // Stopped before it is started, so the full kAutoMicMs runs again from now.
    m_room.StopAutoMicTimer();
    m_room.StartRoomTimer(room_timers::kAutoMic, room_timers::kAutoMicMs);
}

// Hands out the room's own lists by reference, so a change made by the caller takes effect in the
// room at once.
PrivateMicSeatLists& CBigScreenMicLink::Seats() { return m_room.MicSeats(); }

LONG CBigScreenMicLink::ViewerId() const { return g_GlobalData.CurrentUser.userId; }

// A reference to the shared global record: writes through it are seen by other readers, such as
// the role check in CBigScreenDlg::OnUserEntered.
RoomUserRecord& CBigScreenMicLink::ViewerRecord() { return g_GlobalData.OwnRoomUser; }

// The same flag is set back to 0 by CBigScreenDlg::ResetRoom.
void CBigScreenMicLink::SetViewerOnMic(int onMic) { g_RoomViewer().OnMic = onMic; }

void CBigScreenMicLink::SetViewerOnHostScreen(int onHostScreen) { g_RoomViewer().OnHostScreen = onHostScreen; }
