/*
 * Lets a chat input bar work on the room: it looks up users, reads the settings, and writes to the
 * room's lines directly, while sending and auto-scroll go through the chat view and need its
 * window to exist.
 */
#include "room_chat_input_owner.h"

#include "chat_view.h"
#include "global_data.h"
#include "player_dlg.h"


DWORD CRoomChatInputOwner::FindUserIdByName(const CString& name) const
{
    const LONG id = m_room.Users().FindUserIdByName(name, 0);
    // The lookup result is signed: a plain cast would turn -1 into 4294967295, so anything not
    // above 0 becomes 0, meaning no such user.
    return id > 0 ? static_cast<DWORD>(id) : 0;
}

bool CRoomChatInputOwner::IsOwnId(DWORD userId) const { return g_GlobalData.IsCurrentUserId(userId) != 0; }

void CRoomChatInputOwner::ShowSystemMessage(const CString& text, int kind) { m_room.Lines().ShowSystemMessage(text, kind); }

void CRoomChatInputOwner::AddChatMessage(const ChatMsgRecord& record)
{
    ChatMsgRecord copy = record;
    m_room.Lines().AddChatMessage(&copy, 0);
}

bool CRoomChatInputOwner::GetUserRole(DWORD userId, DWORD& role) const
{
    return m_room.Users().GetUserInfo(static_cast<LONG>(userId), nullptr, &role, nullptr) != 0;
}

DWORD CRoomChatInputOwner::RoomSettingsFlags() const
{
    // Zeroed first, so the flags read 0 if the connection fills in nothing.
    RoomChatSettings settings{};
    m_room.GetConnection().GetRoomSettings(&settings);
    return settings.options;
}

// The chat view sends and echoes; false when there is none to send through.
bool CRoomChatInputOwner::SendChatRecord(const void* record, int length, DWORD target, DWORD target2)
{
    CChatView* view = m_room.GetChatView();
    if (!record || length <= 0 || !view || !view->GetSafeHwnd())
        return false;
    // The view's outcome is not passed on: true means only that the record was handed over.
    view->SendChatRecord(record, length, target, target2);
    return true;
}

bool CRoomChatInputOwner::IsPartnerRoomRv() const
{
    // The id is taken from the second partner entry. With fewer than two entries it is 0, and the
    // answer is then no even for a room whose partner id is 0.
    const int rv = g_GlobalData.PartnerSiteCount > 1 ? static_cast<int>(g_GlobalData.PartnerSites[1].id) : 0;
    return rv != 0 && m_room.GetPartnerId() == rv;
}

void CRoomChatInputOwner::ToggleAutoScroll()
{
    if (CChatView* view = m_room.GetChatView(); view && view->GetSafeHwnd())
        view->ToggleAutoScroll();
}

void CRoomChatInputOwner::ClearChat() { m_room.Lines().ResetChatPanes(); }

void CRoomChatInputOwner::ShowNoticeDialog() { m_room.Horns().ShowDialog(0, 0); }
