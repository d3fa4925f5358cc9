// The audio/video settings program started from the manager bar: one at a
// time, from the program folder, ended again by the room's reset.
#pragma once

#include "cstring.h"

// "0,1,<folder>,<folder>": no window to tell, camera 1, the folder as the
// program and the skin folder (with its trailing separator).
CString SettingsProgramArgument(const CString& programFolder);
// Ends the one started before, then starts the program folder's settings
// program when it is there. A program that cannot start is not reported and
// leaves nothing to end.
void StartSettingsProgram();
// Ends the one started from here, if it still runs.
void EndSettingsProgram();
