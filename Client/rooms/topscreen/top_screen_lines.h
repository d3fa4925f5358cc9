// The top-screen room's lines: its chat bars', with the gift broadcast's
// horn line in its own form and the room games' Flash lines in the lower bar.
#pragma once

#include "room_chat_bar_lines.h"

class CTopScreenLines : public CRoomChatBarLines {
public:
    using CRoomChatBarLines::CRoomChatBarLines;
    // The line of a gift sent anywhere: to the horn bar unless the flag says
    // the line was shown already; the record itself to both panes.
    void ShowGiftBroadcast(const BYTE* gift, size_t size, int flag) override;
    void ShowRoomGameLine(const CString& height, const CString& width, const CString& url) override;
};
