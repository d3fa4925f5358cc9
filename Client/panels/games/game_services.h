// What the games ask of the main window, installed by it at start: whether
// its game download has completed and starting it, the login of its user
// panel, the web game dialog it keeps for games handed to it, and its
// message box.
#pragma once

#include "cstring.h"
#include "game_info.h"

class CWnd;

#include <functional>

struct GameServices {
    std::function<bool()> downloadDone;
    std::function<void()> startDownload;
    std::function<void()> login;
    std::function<void(const GameInfo&)> openGameDialog;
    // A yes/no question in the program's message box; none: no.
    std::function<bool(CWnd* parent, const CString& text)> ask;
};

GameServices& GetGameServices();
