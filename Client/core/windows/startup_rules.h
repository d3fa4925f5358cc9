// What the command line and the running clients decide at start-up, apart
// from the mutex, window and settings lookups that feed it.
#pragma once

#include "cstring.h"

struct StartupCheck {
    int result = 0;          // 0 go on, non-zero end the process quietly
    bool uninstall = false;  // run the uninstall flow (then end)
    bool createMutex = false; // the first client: take the mutex, register the player
    int launchMode = 1;      // 1 normal, 2 "hide", 3 "bho"
    int roomToEnter = 0;     // "roomid=" of the command line, 0 when none
};

// The command line is the part after the program name. `multiClient` is read
// only when another client runs, so it comes as a function.
template <class MultiClient>
StartupCheck CheckStartupRules(const CString& commandLine, bool mutexExists, bool windowExists, MultiClient multiClient);

// The room named by "roomid=" (any letter case), cut at the next space; 0
// when there is none or it is not a number.
int RoomIdOfCommandLine(const CString& commandLine);

template <class MultiClient>
StartupCheck CheckStartupRules(const CString& commandLine, bool mutexExists, bool windowExists, MultiClient multiClient)
{
    StartupCheck check;
    if (commandLine == u"uninstall") {
        check.uninstall = true;
        check.result = 1;
        return check;
    }
    if (commandLine == u"hide")
        check.launchMode = 2;
    else if (commandLine == u"bho")
        check.launchMode = 3;
    check.roomToEnter = RoomIdOfCommandLine(commandLine);
    if (!mutexExists && !windowExists) {
        check.createMutex = true;
        return check;
    }
    check.result = multiClient() != 0 ? 0 : 1;
    return check;
}
