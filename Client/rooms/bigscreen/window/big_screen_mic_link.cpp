/*
 * Carries mic operations from the room's mic logic to the parts of the big-screen window: host
 * bar, fans popups, user and list bars, chat view and connection. The class adds no state beyond
 * its reference to the window, so questions are answered from the window as it stands at that
 * moment. Bars and views that may be absent are tested before use, and the operation is then
 * skipped or answers 0, false or nullopt. Fans popups exist for seats 2 and 3, held in slots 0 and
 * 1.
 */
#include "big_screen_mic_link.h"

#include "big_screen_dlg.h"
#include "chat_msg_record.h"
#include "chat_view.h"
#include "global_data.h"
#include "room_viewer_state.h"
#include "wnd_user_bar.h"

#include <cstring>

CBigScreenMicLink::CBigScreenMicLink(CBigScreenDlg& room) : CRoomMicServices(room), m_screen(room) {}

bool CBigScreenMicLink::HasHostBar() const { return m_screen.GetHostBar() != nullptr; }

LONG CBigScreenMicLink::HostBarUser() const
{
    const CBigScreenAvBar* bar = m_screen.GetHostBar();
    return bar ? static_cast<LONG>(bar->GetUserId()) : 0;
}

void CBigScreenMicLink::ShowOnHostBar(LONG userId, const CString& name, int mode)
{
    if (CBigScreenAvBar* bar = m_screen.GetHostBar())
        bar->SetPendingUser(static_cast<DWORD>(userId), mode == 0 ? CString() : name, mode);
}

// Tells whether the slot holds a popup object, while FansPopupHasWindow asks GetFansPopup. The two
// can differ, because a popup whose Create failed stays in its slot. The seat test comes first, as
// it guards the index seat - 2.
bool CBigScreenMicLink::HasFansPopup(int seat) const
{
    return (seat == 2 || seat == 3) && m_screen.m_fansPopups[seat - 2] != nullptr;
}

bool CBigScreenMicLink::FansPopupHasWindow(int seat) const { return m_screen.GetFansPopup(seat) != nullptr; }

LONG CBigScreenMicLink::FansPopupUser(int seat) const
{
    const CWndPopupAVBar* popup = m_screen.GetFansPopup(seat);
    return popup ? static_cast<LONG>(popup->GetUserId()) : 0;
}

bool CBigScreenMicLink::CreateFansPopup(int seat, POINT clientPoint)
{
    if (seat != 2 && seat != 3)
        return false;
    auto& slot = m_screen.m_fansPopups[seat - 2];
    // Assigning here destroys whatever popup the slot held before.
    slot = std::make_unique<CWndPopupAVBar>(1);
    slot->SetOwnerWnd(m_room.AVBarRoom());
    if (!slot->Create(&m_room, seat))
        return false;
    slot->ConnectPrivate(m_screen.m_connection.GetRoomId(), m_screen.GetAVServer(), m_screen.GetAVPort(), seat);
    const BYTE* params = m_screen.m_avParams;
    LONG rate, bitrate;
    // The two LONG values sit at byte offsets 12 and 16, so they are copied out rather than read
    // through a cast pointer, which could break alignment and aliasing rules. The block must hold
    // at least 20 bytes.
    std::memcpy(&bitrate, params + 12, 4);
    std::memcpy(&rate, params + 16, 4);
    slot->SetAudioParams(params[7], rate, params[8], 16, bitrate);
    // ClientToScreen converts in place, and the popup is placed in screen coordinates.
    POINT screen = clientPoint;
    m_screen.ClientToScreen(&screen);
    slot->MoveWindow(screen.x, screen.y, kFansPopupWidth, kFansPopupHeight);
    // Shown without activation, so the popup does not take the focus from the window in use.
    slot->ShowWindow(SW_SHOWNOACTIVATE);
    return true;
}

void CBigScreenMicLink::DestroyFansPopup(int seat)
{
    if (seat != 2 && seat != 3)
        return;
    auto& slot = m_screen.m_fansPopups[seat - 2];
    if (slot && slot->GetSafeHwnd())
        slot->DestroyWindow();
    slot.reset();
}

void CBigScreenMicLink::ShowOnFansPopup(int seat, LONG userId, const CString& name, int mode)
{
    if (CWndPopupAVBar* popup = m_screen.GetFansPopup(seat))
        popup->SetPendingUser(static_cast<DWORD>(userId), mode == 0 ? CString() : name, mode);
}

bool CBigScreenMicLink::IsMinimised() const { return m_screen.IsIconic() != 0; }

RECT CBigScreenMicLink::ClientRect() const
{
    CRect client;
    m_screen.GetClientRect(&client);
    return client;
}

CWndNewMaixuBar* CBigScreenMicLink::ListBar() const { return m_screen.GetMicListBar(); }

CWndNewSScreenManangerBar* CBigScreenMicLink::ManagerBar() const { return m_screen.GetManagerBar(); }

// The private-mic list bar applies the change and names its target; the
// user bar's rows follow.
std::optional<RoomUserRecord> CBigScreenMicLink::ApplyToMicListBar(const MicRequestRecord& change)
{
    CWndUserBar* users = m_screen.m_pUserBar;
    std::optional<RoomUserRecord> listed;
    if (HasWindow(users)) {
        listed = users->UpdateMicState(::MicRequest{change.ownId, change.operation, change.seat, change.targetId});
        if (listed)
            users->UpdateUserRow(*listed);
    }
    if (CWndNewMaixuBar* bar = ListBar()) {
        // The list bar's answer takes precedence. The user bar's record is returned when there is
        // no list bar or it names no target, and nullopt when neither finds one.
        const MicQueueChange queued{change.ownId, change.operation, change.seat, change.targetId};
        if (auto target = bar->UpdatePrivateMic(&queued))
            return target;
    }
    return listed;
}

// Changes a found user record and merges it back, so the caller receives the record with the new
// bits. With stateBits 5 and bit 4, switching off gives 1 and switching on leaves 5.
std::optional<RoomUserRecord> CBigScreenMicLink::SetSeatBit(LONG userId, LONG bit, bool on)
{
    auto user = m_screen.m_connection.FindUser(userId);
    if (!user)
        return std::nullopt;
    user->stateBits = on ? (user->stateBits | bit) : (user->stateBits & ~bit);
    int isNew = 0;
    m_screen.m_connection.MergeUser(&*user, &isNew, 0, 0);
    return user;
}

DWORD CBigScreenMicLink::RoomSettings() const
{
    RoomChatSettings settings{};
    m_screen.m_connection.GetRoomSettings(&settings);
    return settings.options;
}

void CBigScreenMicLink::AddMicNotice(int kind, LONG userId, const CString& html)
{
    if (!HasWindow(m_screen.m_pChatView))
        return;
    const ChatMsgRecord record = MakeChatMsgRecord(kind, static_cast<DWORD>(userId), html);
    m_screen.m_pChatView->AddMsgRecord(&record);
}

void CBigScreenMicLink::UpdateOwnMicButtons(LONG userId, int state)
{
    // Zero is refused separately, so an empty seat cannot match a viewer id that is itself 0.
    if (userId == 0 || userId != ViewerId())
        return;
    if (CWndNewSScreenManangerBar* bar = ManagerBar())
        bar->ResetMicButtons(state);
    if (HasWindow(m_screen.m_pChatView))
        m_screen.m_pChatView->SetMicButtonState(state);
}

void CBigScreenMicLink::SetViewerOnHostScreen(int onHostScreen) { g_RoomViewer().OnHostScreen = onHostScreen; }
