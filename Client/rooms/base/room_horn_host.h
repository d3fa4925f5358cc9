// The room window as its horn dialog and notice editors see it.
#pragma once

#include "horn_dialog_room.h"

class CPlayerDlg;

// Implements the horn dialog's room interface over one room window; CRoomHorns hands it to the
// dialogs it makes.
class CRoomHornHost : public IHornDialogRoom {
public:
    explicit CRoomHornHost(CPlayerDlg& room) : m_room(room) {}

    CWnd* RoomWindow() override;
    LONG RoomId() const override;
    void ShowSystemText(const CString& text) override;
    void ShowSystemMessage(const CString& text, int kind) override;
    bool FindRoomUser(LONG userId, CString& name) const override;
    void SendHorn(const BYTE* record, LONG length, int kind) override;
    bool SendChat(const BYTE* record, LONG length, LONG target, LONG target2) override;
    // No length is passed and the pointer is cast to RoomChatRecord, so the caller must supply a
    // complete record.
    void AddRoomChat(const BYTE* record540) override;
    bool SendPackageHornRequest(LONG roomId, const std::string& json) override;
    bool SendPackageFlyScreenRequest(LONG roomId, const std::string& json) override;
    void SendRoomData(const void* data, LONG length, LONG type) override;
    int AskUser(const CString& text, UINT flags) override;

private:
    // Not owned: the window makes this link with itself and must outlive it.
    CPlayerDlg& m_room;
};
