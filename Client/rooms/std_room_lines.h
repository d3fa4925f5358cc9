// The standard room's lines: the chat view's, whose input popup also follows
// the main window (brought to the top when the room shows, told of a game
// update).
#pragma once

#include "room_lines.h"

class CStdRoomLines : public CRoomLines {
public:
    using CRoomLines::CRoomLines;
    void BringChatPopupToTop() override;
    void NotifyChatInputBar() override;
};
