// The room windows by layout still on the one plain layout until their
// layouts come (the standard room has its own, in Client/roomlayouts); the
// room-window factory picks one by the room's kind.
#pragma once

#include "room_plain_layout.h"

class CTopScreenDlg : public CPlainRoomDlg {};
// The big-screen rooms until their own window (Client/video/bigscreen/window) takes them.
class CPlainBigScreenDlg : public CPlainRoomDlg {};

class CGameScreenDlg : public CPlainRoomDlg {
public:
    // 0: every game.
    void SetCurrentGame(LONG gameId, const CString& gameName)
    {
        m_nGameId = gameId;
        m_strGameName = gameName;
    }
    LONG GetCurrentGameId() const { return m_nGameId; }
    // What the video bars ask of the game screen (0 the room, 1 the game
    // page; view 0 normal, 1 big, 2 small), kept until its layout comes.
    void SwitchGameTab(int tab) { m_nGameTab = tab; }
    void SetViewMode(int mode) { m_nViewMode = mode; }
    int GetGameTab() const { return m_nGameTab; }
    int GetViewMode() const { return m_nViewMode; }

private:
    int m_nGameTab = 0;
    int m_nViewMode = 0;
    LONG m_nGameId = 0;
    CString m_strGameName;
};
