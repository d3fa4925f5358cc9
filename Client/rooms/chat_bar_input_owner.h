// The chat input owner of a room window with chat bars instead of a chat
// view: a send leaves through the lower bar, which echoes it by its kind, and
// the auto-scroll command goes to both bars.
#pragma once

#include "room_chat_input_owner.h"

class CRoomChatBar;

class CChatBarInputOwner : public CRoomChatInputOwner {
public:
    CChatBarInputOwner(CPlayerDlg& room, CRoomChatBar& upper, CRoomChatBar& lower)
        : CRoomChatInputOwner(room), m_upper(upper), m_lower(lower)
    {
    }
    bool SendChatRecord(const void* record, int length, DWORD target, DWORD target2) override;
    void ToggleAutoScroll() override;

private:
    CRoomChatBar& m_upper;
    CRoomChatBar& m_lower;
};
