/*
 * Carries out relay calls on one room window by handing them to the room or to the part of it that
 * does the work: connection, users, chat lines, private mics or horns. It keeps nothing but the
 * room reference, so answers reflect the room at the moment of the call. Where a call brings only
 * an id and the work needs the whole record, GetUser fetches it first, and a failed lookup ends
 * the call quietly. The allowed users are the private mics' own watcher list, edited in place.
 */
#include "room_relay_link.h"

#include "chat_rich_edit.h"
#include "player_dlg.h"
#include "room_window_messages.h"
#include "wnd_user_bar.h"

#include <algorithm>

namespace {

CString NameOf(const RoomUserRecord& user)
{
    // Stops at the first zero or at the end of the array, so a name that fills the field without a
    // terminator is still read within bounds.
    size_t length = 0;
    while (length < std::size(user.name) && user.name[length] != 0)
        ++length;
    return CString(std::u16string(user.name, length));
}

} // namespace

bool CRoomRelayLink::GetUser(LONG userId, RoomUserRecord& record)
{
    return m_room.GetConnection().GetUser(userId, &record) != 0;
}

void CRoomRelayLink::SelectChatTarget(const CString& name, LONG userId) { m_room.SelectChatTarget(name, userId, 1, 1); }

void CRoomRelayLink::RefreshUserList(LONG)
{
    // The id is not used: the whole bar is marked for repainting, and a bar without a window is
    // skipped.
    if (CWndUserBar* bar = m_room.GetUserBar(); bar && bar->GetSafeHwnd())
        bar->Invalidate();
}

void CRoomRelayLink::ShowUserMenu(const RoomUserRecord& record)
{
    // The message carries a plain pointer, so it gets a writable copy. SendMessage returns only
    // after the handler has run, which keeps this local alive long enough; a posted message would
    // outlive it.
    RoomUserRecord copy = record;
    m_room.SendMessage(WM_USER_CONTEXT_MENU, 0, reinterpret_cast<LPARAM>(&copy));
}

void CRoomRelayLink::SendUserCommand(int kind, LONG userId, const RelayCommand& command)
{
    m_room.Users().SendUserCommand(&command, userId, static_cast<WORD>(kind));
}

void CRoomRelayLink::SendInviteCommand(int kind, LONG userId, const RelayCommand& command)
{
    m_room.Users().SendUserCommand(&command, userId, static_cast<WORD>(kind));
}

void CRoomRelayLink::ShowSystemText(const CString& text) { m_room.Lines().ShowSystemText(text); }

void CRoomRelayLink::ShowSystemMessage(const CString& text) { m_room.Lines().ShowSystemMessage(text, -1); }

bool CRoomRelayLink::IsAllowed(LONG userId)
{
    const std::vector<RoomUserRecord>& watchers = m_room.PrivateMics().Watchers();
    return std::any_of(watchers.begin(), watchers.end(), [userId](const RoomUserRecord& w) { return w.userId == userId; });
}

void CRoomRelayLink::AddAllowed(LONG userId)
{
    RoomUserRecord record{};
    // The duplicate test comes first, so a listed user costs no lookup and stays listed once; an
    // unknown id adds nothing.
    if (!IsAllowed(userId) && GetUser(userId, record))
        m_room.PrivateMics().Watchers().push_back(record);
}

void CRoomRelayLink::RemoveAllowed(LONG userId)
{
    std::vector<RoomUserRecord>& watchers = m_room.PrivateMics().Watchers();
    watchers.erase(std::remove_if(watchers.begin(), watchers.end(),
                                  [userId](const RoomUserRecord& w) { return w.userId == userId; }),
                   watchers.end());
}

// The user becomes the chat input's addressee (the layouts' chat bars take it).
void CRoomRelayLink::SendToChatInput(LONG userId)
{
    RoomUserRecord record{};
    if (GetUser(userId, record))
        m_room.SelectChatTarget(NameOf(record), userId, 0, 0);
}

bool CRoomRelayLink::NeedsWatchRequest(LONG userId)
{
    RoomUserRecord record{};
    // The record is filled only when the lookup succeeds, so the order of the two tests matters.
    return GetUser(userId, record) && m_room.PrivateMics().NeedsWatchRequest(&record) != 0;
}

void CRoomRelayLink::Watch(LONG userId) { m_room.SendMessage(WM_MIC_STATE_CHANGED, 0, userId); }

void CRoomRelayLink::OnFansMicLeft(int kind, const RoomUserRecord& record)
{
    RoomUserRecord copy = record;
    m_room.OnFansMicLeft(static_cast<WPARAM>(kind), reinterpret_cast<LPARAM>(&copy));
}

void CRoomRelayLink::BlockAutoReply(LONG userId) { m_room.Lines().BlockAutoReply(userId); }

void CRoomRelayLink::ShowHornDialogText(const CString& text) { m_room.Horns().ShowDialogText(text); }
