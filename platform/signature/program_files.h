// Which downloaded files can run, and so need the publisher's signature. A
// file is judged by the name it is installed under and by the file it
// replaces as well as by its own bytes: a script without "#!" named like a
// program still runs when a shell or the desktop starts it.
#pragma once

#include "cstring.h"

#include <string>

// True for a file that can run once installed as `name` ("/Lanmoor",
// "/lib/libCarrow.so"): a name of one of the program folder's programs, a
// suffix that a loader, a shell or the desktop runs (".so", ".so.N", ".exe",
// ".sh", ".desktop", ...), an installed file at installedPath that is a
// program (an exec bit, or ELF or "#!" bytes), or new bytes at newPath that
// start as an ELF binary or a "#!" script.
bool CanRun(const CString& name, const std::string& newPath, const std::string& installedPath);
