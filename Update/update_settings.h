// What the update program reads from "Update.ini" (and, for a client update
// without a server there, "Config/Update.ini" and "Server.ini"), and the
// publisher key, which none of those may name.
#pragma once

#include "cstring.h"

#include <string>

struct UpdateSettings {
    CString server;
    int port = 8085;
    CString appName = u"Lanmoor.exe"; // started again after a visible client update
    CString versionText = u"0.0.0.0";
    std::string publisherKey; // hex Ed25519 key of Publisher.ini; downloaded programs must carry its signature
};

// programFolder ends in a separator.
UpdateSettings ReadUpdateSettings(const CString& programFolder, int type);
// The client's version word as "major.minor.build.builder", high byte first.
CString VersionText(DWORD version);
