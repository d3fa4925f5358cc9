// The room window as its header and its ranking bar see it: the room, the
// viewer's own record and the invisibility switch.
#pragma once

#include "ranking_bar_room.h"
#include "room_header_room.h"

class CPlayerDlg;

class CRoomHeaderLink : public IRoomHeaderRoom, public IRankingBarRoom {
public:
    explicit CRoomHeaderLink(CPlayerDlg& room) : m_room(room) {}

    CWnd* RoomWindow() override;
    LONG GetCurrentRoomId() const override;
    int GetRoomKind() const override;
    int GetUserInfo(LONG userId, WCHAR* name, DWORD* flags, LONG* word2) const override;
    void ShowSystemMessage(const CString& text, int kind) override;
    void OnInvisible() override;
    void RequestOwnUserInfo() override;

private:
    CPlayerDlg& m_room;
};
