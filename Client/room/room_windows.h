// The room windows by layout. They share one plain layout until the layouts
// come; the room-window factory picks one by the room's kind.
#pragma once

#include "room_plain_layout.h"

class CStdRoomDlg : public CPlainRoomDlg {};
class CTopScreenDlg : public CPlainRoomDlg {};
class CBigScreenDlg : public CPlainRoomDlg {};

class CGameScreenDlg : public CPlainRoomDlg {
public:
    // 0: every game.
    void SetCurrentGame(LONG gameId, const CString& gameName)
    {
        m_nGameId = gameId;
        m_strGameName = gameName;
    }
    LONG GetCurrentGameId() const { return m_nGameId; }

private:
    LONG m_nGameId = 0;
    CString m_strGameName;
};
