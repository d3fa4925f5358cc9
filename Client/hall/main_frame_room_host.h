// The main window as the room window's host: what a room asks of the hall
// (its window, the recent-rooms page, the room servers it knows).
#pragma once

#include "room_host.h"

class CMainFrameDlg;

class CMainFrameRoomHost : public IRoomHost {
public:
    explicit CMainFrameRoomHost(CMainFrameDlg& main) : m_main(main) {}
    CWnd* MainWindow() override;
    void ShowRecentRooms() override;
    DWORD GetLinkServerIp(LONG roomId, DWORD addressTried) override;
    bool QueryRoomServer(LONG roomId, DWORD addressTried) override;

private:
    CMainFrameDlg& m_main;
};
