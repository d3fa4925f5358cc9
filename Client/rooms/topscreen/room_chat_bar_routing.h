// The line routing of a room window with two chat bars and a horn bar (the
// top-screen and game-screen rooms): the room's lines, notices, horns and
// sends go through the relay's rules to the bars.
#pragma once

#include "room_chat_bar_targets.h"
#include "room_records.h"

struct ChatMsgRecord;

class CRoomChatBarRouting {
public:
    CRoomChatBarRouting(CPlayerDlg& room, CRoomChatBar& upper, CRoomChatBar& lower) : m_targets(room, upper, lower) {}

    void AddRoomChat(const RoomChatRecord* record);
    void AddChatMessage(const ChatMsgRecord* record, LPARAM value);
    void AddChatNotice(const ChatMsgRecord* record);
    void AddHornMessage(const BYTE* data, size_t size);
    int SendRoomData(const void* data, LONG length, LONG type);

private:
    CRoomChatBarTargets m_targets;
    CTopScreenChatRelay m_relay{m_targets};
};
