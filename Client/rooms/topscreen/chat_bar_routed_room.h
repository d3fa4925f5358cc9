// A room window whose lines all go through a chat bar routing (the
// top-screen and game-screen rooms): the room's five line entry points are
// answered here once; the window only names its routing.
#pragma once

#include "room_chat_bar_routing.h"

template <class Room>
class CChatBarRoutedRoom : public Room {
public:
    void AddRoomChat(const RoomChatRecord* record) override { Routing().AddRoomChat(record); }
    void AddChatMessage(const ChatMsgRecord* record, LPARAM value) override { Routing().AddChatMessage(record, value); }
    void AddChatNotice(const ChatMsgRecord* record, LPARAM) override { Routing().AddChatNotice(record); }
    void AddHornMessage(const BYTE* data, size_t size) override { Routing().AddHornMessage(data, size); }
    int SendRoomData(const void* data, LONG length, LONG type) override
    {
        return Routing().SendRoomData(data, length, type);
    }

protected:
    virtual CRoomChatBarRouting& Routing() = 0;
};
