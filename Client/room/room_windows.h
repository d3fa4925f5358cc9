// The room windows by layout. They differ only in their panes, which join
// them later; the room-window factory picks one by the room's kind.
#pragma once

#include "player_dlg.h"

class CStdRoomDlg : public CPlayerDlg {};
class CTopScreenDlg : public CPlayerDlg {};
class CBigScreenDlg : public CPlayerDlg {};

class CGameScreenDlg : public CPlayerDlg {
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
