// The update program's command line: "hide", "builderid=", "hwnd=",
// "message=" and "type=", found anywhere in the lower-cased text; a value
// runs to the next space.
#pragma once

#include "cstring.h"

struct UpdateOptions {
    bool visible = true;
    CString builderId;
    long callerWindow = 0; // decimal window handle to answer
    UINT answerMessage = 0;
    int type = 0; // 0 client, 1 stage (gift catalogue), 2 game
};

UpdateOptions ParseCommandLine(const CString& commandLine);
