// Paths that catalogue files name, relative to the program folder.
#pragma once

#include "cstring.h"

// The path when it stays inside the program folder; an absolute path, a
// drive letter or a ".." component gives an empty text.
CString ProgramRelativePath(const CString& path);
