// Loading libraries at run time, as LoadLibrary does: "Name.dll" stands for
// libName.so beside it. A name that is not an absolute path is taken from
// the program folder, never from the working directory or the loader's
// search path, so a library planted elsewhere is never run.
#pragma once

#include "wintypes.h"

using HMODULE = void*;
using FARPROC = void (*)();

// Null when the library is missing or does not load (then the loader's
// reason goes to stderr). Loaded libraries stay mapped after FreeLibrary: the
// media libraries they link cannot be unloaded safely.
HMODULE LoadLibraryW(LPCWSTR path);
BOOL FreeLibrary(HMODULE module);
FARPROC GetProcAddress(HMODULE module, const char* name);
