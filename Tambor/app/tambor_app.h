// The settings program's application object: the command line's four
// fields and the skin context every window reads its component skins from.
#pragma once

#include "command_line.h"
#include "vellum.h"

struct TamborApp {
    TamborCommandLine options;
    CSkinConfContext skin;
};

// The running program's; tests set the fields they need.
TamborApp& TheTamborApp();

// At start: takes the command line, points the skin library at the skin
// folder, loads its file (a missing one is not reported) and opens the
// system's mixers to the windows.
void StartTamborApp(const TamborCommandLine& options);
