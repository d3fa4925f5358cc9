/*
 * Unpacks what the relay needs from each record and passes the call on; the relay picks the bars
 * through m_targets. For horns and sent data, the byte count travels beside the call in
 * m_targets.size.
 */
#include "room_chat_bar_routing.h"

#include "chat_msg_record.h"
#include "horn_line_builder.h"

#include <algorithm>
#include <cstring>

void CRoomChatBarRouting::AddRoomChat(const RoomChatRecord* record)
{
    if (!record)
        return;
    WORD kind;
    // The kind is the first two bytes of the chat part.
    std::memcpy(&kind, record->chat, sizeof kind);
    m_relay.AddRoomChat(record, record->target, kind);
}

void CRoomChatBarRouting::AddChatMessage(const ChatMsgRecord* record, LPARAM value)
{
    m_relay.AddChatMessage(record, static_cast<int>(value));
}

void CRoomChatBarRouting::AddChatNotice(const ChatMsgRecord* record)
{
    if (record)
        m_relay.AddChatNotice(record, record->kind);
}

void CRoomChatBarRouting::AddHornMessage(const BYTE* data, size_t size)
{
    if (!data || size < sizeof(HornNoticeRecord))
        return;
    HornNoticeRecord horn;
    std::memcpy(&horn, data, sizeof horn);
    // Set before the relay runs, because it gets only the pointer and ShowHorn reads the size from
    // here.
    m_targets.size = size;
    m_relay.AddHornMessage(data, horn.kind);
}

int CRoomChatBarRouting::SendRoomData(const void* data, LONG length, LONG type)
{
    // A negative length counts as 0 here, while the relay still gets the length as given.
    m_targets.size = static_cast<size_t>(std::max<LONG>(length, 0));
    return m_relay.SendRoomData(static_cast<const BYTE*>(data), static_cast<int>(length), static_cast<int>(type));
}
