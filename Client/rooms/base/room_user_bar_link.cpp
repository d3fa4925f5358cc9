/*
 * Answers the user bar's requests from the room window and its connection. User records cross this
 * link by copy in both directions, so neither side holds a pointer into the other's data.
 */
#include "room_user_bar_link.h"

#include "chat_view.h"
#include "player_dlg.h"
#include "room_window_messages.h"

void CRoomUserBarLink::SelectChatTarget(const CString& name, LONG userId) { m_room.SelectChatTarget(name, userId, 1, 0); }

CWnd* CRoomUserBarLink::MenuWindow() { return &m_room; }

int CRoomUserBarLink::RoomKind() const { return static_cast<int>(m_room.GetRoomKind()); }

bool CRoomUserBarLink::FindRoomUser(LONG userId, RoomUserRecord& user) const
{
    const auto found = m_room.GetConnection().FindUser(userId);
    if (!found)
        return false;
    user = *found;
    return true;
}

void CRoomUserBarLink::LeaveNotice(const RoomUserRecord& user)
{
    CChatView* chat = m_room.GetChatView();
    if (chat && chat->GetSafeHwnd()) {
        RoomUserRecord copy = user;
        // SendMessage returns only after the chat view has handled the notice, so a pointer to
        // this local copy stays valid for long enough.
        chat->SendMessage(WM_PRIVATE_MIC_NOTICE, 2, reinterpret_cast<LPARAM>(&copy));
    }
}
