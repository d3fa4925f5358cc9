// The failed-login report, an HTTP request whose query carries the client's
// identity, and the version texts of the update server's paths.
#pragma once

#include "dotted_address.h"
#include "os_version.h"
#include "wintypes.h"

#include <string>

// "a.b.c.d", a from the highest byte.
std::string VersionText(LONG version);

struct ClientInfoReport {
    LONG userId = 0;
    DWORD localAddress = 0; // network order
    LONG clientVersion = 0;
    DWORD diyWordSum = 0;   // stands in for a version of 0
    DWORD loginServer = 0;  // network order
    LONG port = 0;
    OsVersion os;
};

// "/default.aspx?info=ClientId=...", every space as "%20".
std::string ClientInfoPath(const ClientInfoReport& report);
