// The settings program's command line: "notify window,camera index,program
// folder,skin folder". The client passes "0,1,<folder>,<folder>".
#pragma once

#include "cstring.h"
#include "wintypes.h"

#include <optional>

struct TamborCommandLine {
    DWORD notifyWindow = 0; // handle number of the window told of camera changes; 0 none
    int cameraIndex = 0;
    CString programFolder;
    CString skinFolder; // everything after the third comma, further commas included

    // The skin library's file, below the skin folder.
    CString SkinConfigPath() const { return skinFolder + u"NewSkinres\\Valquor.xml"; }
};

// No value (and so no window) for an empty line, one that starts with a
// comma, or one with fewer than three commas. Numbers follow atoi: leading
// blanks, a sign, digits up to the first other character, 0 without digits.
std::optional<TamborCommandLine> ParseTamborCommandLine(const CString& text);

// The command line as one text: the arguments after the program's name,
// joined by blanks.
CString JoinArguments(int argc, const char* const* argv);
