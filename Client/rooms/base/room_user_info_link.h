// The room window as the main window's user panel sees it: whether the room
// is reachable, and the viewer's invisibility switch.
#pragma once

#include "user_info_room.h"

class CPlayerDlg;

class CRoomUserInfoLink : public IUserInfoRoom {
public:
    explicit CRoomUserInfoLink(CPlayerDlg& room) : m_room(room) {}

    int HasServerAddress() const override;
    void OnInvisible() override;

private:
    CPlayerDlg& m_room;
};
