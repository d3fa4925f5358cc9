// Starting the running program with the user's desktop session, the stand-in
// for a value under the Windows Run key: an XDG autostart entry
// $XDG_CONFIG_HOME/autostart/<name>.desktop (~/.config when unset).
#pragma once

#include "cstring.h"

#include <vector>

// Writes the entry that starts the running executable with the arguments;
// name is a plain file name. Replaces an entry of the same name.
BOOL SetAutostartEntry(const CString& name, const std::vector<CString>& arguments);
// TRUE also when there was no such entry.
BOOL RemoveAutostartEntry(const CString& name);
// The native path of the entry file, empty when no configuration folder is
// known.
std::string AutostartEntryPath(const CString& name);
