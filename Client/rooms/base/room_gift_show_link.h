// The room window as its gift-show strips see it: the props and the names
// of the room's users.
#pragma once

#include "gift_show_wnd.h"

class CPlayerDlg;

class CRoomGiftShowLink : public IGiftShowRoom {
public:
    explicit CRoomGiftShowLink(CPlayerDlg& room) : m_room(room) {}

    int GetPropInfo(LONG propId, PropInfo& out) const override;
    int GetRoomKind() const override;
    CString GetRoomUserName(LONG userId) const override;

private:
    CPlayerDlg& m_room;
};
