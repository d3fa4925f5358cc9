// What the user bar asks of its room window: the room kind, the room
// connection's records, the chat target, the leave line and the user menu.
#pragma once

#include "wnd_user_bar.h"

class CPlayerDlg;

class CRoomUserBarLink : public IUserBarRoom {
public:
    explicit CRoomUserBarLink(CPlayerDlg& room) : m_room(room) {}

    void SelectChatTarget(const CString& name, LONG userId) override;
    bool IsConsentMicUser(LONG) const override { return false; } // private mics come with the video panels
    CWnd* MenuWindow() override;
    int RoomKind() const override;
    bool FindRoomUser(LONG userId, RoomUserRecord& user) const override;
    void LeaveNotice(const RoomUserRecord& user) override;

private:
    CPlayerDlg& m_room;
};
