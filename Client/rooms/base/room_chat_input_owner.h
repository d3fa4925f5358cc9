// The room window as a chat input bar sees it: users by name and role, the
// room's chat settings, the room's lines and the chat panes' commands. The
// room layouts with an input bar of their own give it one of these. A send
// leaves through the room's chat view, which echoes it by the record's kind;
// the layouts with chat bars instead send through their lower bar.
#pragma once

#include "input_chat_edit.h"

class CPlayerDlg;

class CRoomChatInputOwner : public IChatInputOwner {
public:
    explicit CRoomChatInputOwner(CPlayerDlg& room) : m_room(room) {}

    DWORD FindUserIdByName(const CString& name) const override;
    bool IsOwnId(DWORD userId) const override;
    void ShowSystemMessage(const CString& text, int kind) override;
    void AddChatMessage(const ChatMsgRecord& record) override;
    bool GetUserRole(DWORD userId, DWORD& role) const override;
    DWORD RoomSettingsFlags() const override;
    bool SendChatRecord(const void* record, int length, DWORD target, DWORD target2) override;
    bool IsPartnerRoomRv() const override;
    void ToggleAutoScroll() override;
    void ClearChat() override;
    // The horn dialog in notice mode, paid from the balance.
    void ShowNoticeDialog() override;

private:
    CPlayerDlg& m_room;
};
