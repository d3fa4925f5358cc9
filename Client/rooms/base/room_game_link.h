// The room window as the manager's room game dialog sees it: the chosen game
// goes to the room as JSON, for the room server to echo to every client.
#pragma once

#include "dialog_mgr_game_setting.h"

class CPlayerDlg;

class CRoomGameLink : public IRoomGameTarget {
public:
    explicit CRoomGameLink(CPlayerDlg& room) : m_room(room) {}

    void OnRoomGameInfo(const CString& height, const CString& width, const CString& url) override;

private:
    CPlayerDlg& m_room;
};
