// The file name of the running program, as GetModuleFileName gives it without its folder.
#pragma once

#include "cstring.h"

// Empty when it cannot be read.
CString GetExecutableName();
