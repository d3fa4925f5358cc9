// Opening a golden-egg kind of game in the one shared Flash show dialog:
// guests go to the login, the open dialog closes, and before the game
// download has completed the room says so and the download starts.
#pragma once

#include "cstring.h"
#include "golden_egg.h"

class CWnd;

struct EggGameSpec {
    CString movie = u"GAME\\main.swf"; // relative to the program folder
    CString title = u"砸金蛋";
    int width = 438, height = 362;
};

// The launcher is the dialog's parent and owner (it receives the results);
// room may be null. True when the dialog opened.
bool OpenEggGame(CWnd* launcher, IGoldenEggRoom* room, const EggGameSpec& game = {});
// The two halves the games bar shares: the missing download's report, and
// the dialog itself (no checks).
void ReportMissingGameDownload(IGoldenEggRoom* room);
bool OpenEggDialog(CWnd* launcher, const EggGameSpec& game);

// The result messages of every receiver of golden-egg results.
void OnEggResultMessage(IGoldenEggRoom* room, WPARAM propId, LPARAM count);
void OnEggAwardMessage(IGoldenEggRoom* room, WPARAM ap, LPARAM points);
