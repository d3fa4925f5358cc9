#include "top_screen_mic_link.h"

#include "chat_msg_record.h"
#include "top_screen_dlg.h"

// The mic queue bar applies the change and names its target; the user bar
// hears of it too, its answer unused.
template <>
std::optional<RoomUserRecord> CTopScreenMicLink::ApplyToUserBar(const MicRequestRecord& change)
{
    ApplyToListedUsers(change);
    CWndMaixuBar* queue = m_window.MicQueueBar();
    if (!queue)
        return std::nullopt;
    const MicQueueChange queued{change.ownId, change.operation, change.seat, change.targetId};
    return queue->UpdateQueue(&queued);
}

template <>
bool CTopScreenMicLink::HasChatView() const { return m_window.m_lowerChat.Wnd() != nullptr; }

template <>
void CTopScreenMicLink::AddPrivateMicNotice(LONG userId, const CString& html)
{
    if (!HasChatView())
        return;
    const ChatMsgRecord record = MakeChatMsgRecord(503, static_cast<DWORD>(userId), html);
    m_window.m_lowerChat.AddMsgRecord(record);
}

// The manager bar's buttons follow the viewer's own seat and queue place
// only, whoever moved him.
template <>
void CTopScreenMicLink::UpdateOwnMicButtons(LONG userId, int state)
{
    if (userId != 0 && userId == ViewerId())
        ResetManagerMicButtons(state);
}
