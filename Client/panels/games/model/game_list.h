// The partner's game list file "Game\Games<partner id>.ini": the category
// buttons of the games bar and the games under them, in file order.
#pragma once

#include "cstring.h"
#include "wintypes.h"

#include <vector>

struct GameCategory {
    LONG id = 0;
    LONG color = 0; // caption colour, 0 the skin's
    CString name;   // at most 31 characters
};

struct GameEntry {
    LONG id = 0; // the icon of game n is picture n - 1; 0 or less cannot start
    LONG color = 0;
    LONG category = 0; // 1-based position among the categories
    LONG height = 0, width = 0;
    LONG type = 0; // 0 web dialog, 1 Flash host, 2 Flash dialog, 3 the main window
    CString name, url, context, picPath;
};

struct GameList {
    std::vector<GameCategory> categories;
    std::vector<GameEntry> games;
};

// "Game\Games%d.ini" of the program folder.
CString GameListPath(const CString& appPath, int partnerId);
// Sections CATEGORY_1, 2, ... and GAME_1, 2, ..., each list ending at the
// first section without a NAME; a missing file gives empty lists.
GameList ReadGameList(const CString& file);

// The first game with the id, or null.
const GameEntry* FindGame(const GameList& list, LONG id);

// One icon of the list view for the selected category.
struct GameListItem {
    CString name;
    int image = -1; // in the image list
    LONG gameId = 0;
};
std::vector<GameListItem> CategoryItems(const GameList& list, LONG category);

// The image list holds the pictures that loaded, in game order, and game n
// shows image n - 1: after a picture that failed, the later games show the
// next game's picture. The game (index) whose picture image `image` is, or
// -1 when there is none.
int PictureOwner(int image, const std::vector<bool>& loaded);
