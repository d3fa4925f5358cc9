#include "std_room_mic_link.h"

#include "chat_msg_record.h"
#include "chat_view.h"
#include "std_room_dlg.h"

template <>
std::optional<RoomUserRecord> CStdRoomMicLink::ApplyToUserBar(const MicRequestRecord& change)
{
    return ApplyToListedUsers(change);
}

template <>
bool CStdRoomMicLink::HasChatView() const { return HasWindow(m_window.m_pChatView); }

template <>
void CStdRoomMicLink::AddPrivateMicNotice(LONG userId, const CString& html)
{
    if (!HasChatView())
        return;
    const ChatMsgRecord record = MakeChatMsgRecord(503, static_cast<DWORD>(userId), html);
    m_window.m_pChatView->AddMsgRecord(&record);
}

// The chat view's mic button follows the viewer's own seat and queue place,
// also when someone else moved him.
template <>
void CStdRoomMicLink::UpdateOwnMicButtons(LONG userId, int state)
{
    if (userId == 0 || userId != ViewerId())
        return;
    if (HasChatView())
        m_window.m_pChatView->SetMicButtonState(state);
    ResetManagerMicButtons(state);
}
