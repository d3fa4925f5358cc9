// The system half of the crash report: what is gathered at start (where the
// heap may still be used) and the lines written from it at the crash.
#pragma once

#include <ctime>

namespace crash_system {

// Once at start: the user, the processors, the local time offset, the
// executable and the system's name and version.
void Prepare();

// "%d/%d/%d %02d:%02d:%02d" (month, day, year, time to two seconds) of a
// time in seconds since 1970, in the local time of the start.
void FormatTime(char16_t* out, int capacity, time_t seconds);
// The executable's full path (UTF-8) and its name without extension.
const char* ExecutablePath();
const char* ProgramName();

// The system's name and "major.minor.patch".
void GetWinVer(char* name, int nameSize, char* version, int versionSize);

// "Error occurred at ..." to the last address-space line.
void WriteSystemLines();
// Every loaded ELF image, one block each.
void DumpModuleList();

} // namespace crash_system
