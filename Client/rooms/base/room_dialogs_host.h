// The room window as the manager's room dialogs see it: the chat settings,
// the transfer of the room's users and the room password.
#pragma once

#include "dialog_set_pwd.h"
#include "dialog_transfer.h"
#include "room_chat_settings.h"

class CPlayerDlg;

class CRoomDialogsHost : public IRoomSettingsHost, public IRoomTransferHost, public IRoomPasswordSender {
public:
    explicit CRoomDialogsHost(CPlayerDlg& room) : m_room(room) {}

    RoomChatSettings GetRoomSettings() const override;
    void SetRoomSettings(const RoomChatSettings& settings) override;
    void SetRoomTime(const RoomTimeRecord& record) override;
    void ApplyRoomSettings() override;
    int GetRoomKind() const override;
    bool IsRoomManagerViewer() const override;

    LONG GetRoomId() const override;
    void TransferUsers(LONG sourceRoom, LONG targetRoom) override;

    LONG SetRoomPassword(const char* data, LONG length, LONG roomId) override;

private:
    CPlayerDlg& m_room;
};
