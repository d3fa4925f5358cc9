// What a click on a game of the games bar does, by the game's TYPE, and the
// ExternalInterface calls the Flash games get at start.
#pragma once

#include "cstring.h"
#include "game_list.h"

enum class GameLaunch {
    Nothing,
    Login,           // a guest: the user panel's login command
    WebDialog,       // TYPE 0
    FlashHost,       // TYPE 1
    FlashDialog,     // TYPE 2
    MainWindow,      // TYPE 3
    MissingDownload, // TYPE 1 or 2 before the game download completed
};

constexpr UINT ID_GAME_LOGIN_COMMAND = 65041;

// game: the clicked game's record, null when its id has none.
GameLaunch DecideGameLaunch(LONG clickedId, const GameEntry* game, bool guest, bool downloadDone);

// <invoke name="CallMeFromApplication">: "userid=..&level=..&parterid=..&sign=.."
// as one string argument, escaped for XML.
CString CallMeInvoke(LONG userId, LONG level, int partnerId, const CString& sign);
// <invoke name="getSign"> with the sign text as its one string argument.
CString GetSignInvoke(const CString& sign);

constexpr const char16_t kGameDownloadMissing[] = u"金蛋程序更新未完成";
