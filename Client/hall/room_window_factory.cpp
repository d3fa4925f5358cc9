/*
 * Turns the window class chosen by the entry rules into a newly allocated window, which the caller
 * receives as a plain pointer.
 */
#include "room_window_factory.h"

#include "big_screen_dlg.h"
#include "game_screen_dlg.h"
#include "global_data.h"
#include "room_entry_rules.h"
#include "std_room_dlg.h"
#include "top_screen_dlg.h"

CPlayerDlg* MakeRoomWindow(LONG kind, int roomMode)
{
    switch (RoomWindowClassFor(kind, roomMode)) {
    case RoomWindowClass::BigScreen:
        // Every big screen sets the flag before it is constructed, so kinds 4 and 6 also clear
        // what an earlier kind 11 left.
        g_GlobalData.KtvRoom = kind == 11;
        return new CBigScreenDlg;
    case RoomWindowClass::GameScreen: return new CGameScreenDlg;
    case RoomWindowClass::Standard: return new CStdRoomDlg;
    case RoomWindowClass::TopScreen: return new CTopScreenDlg;
    case RoomWindowClass::None: break;
    }
    return nullptr;
}

void ShowRoomGame(CPlayerDlg& room, LONG gameId, const CString& gameName)
{
    if (auto* game = dynamic_cast<CGameScreenDlg*>(&room))
        game->SetCurrentGame(gameId, gameName);
}
