// The running system's version in the fields GetVersionEx gives: the kernel
// release's numbers stand for major, minor and build.
#pragma once

#include "cstring.h"

struct OsVersion {
    DWORD major = 0;
    DWORD minor = 0;
    DWORD build = 0;
    DWORD platformId = 2; // the NT family's value, the one every current system reports
    CString servicePack;  // the rest of the release text, e.g. "-18-amd64"
};

OsVersion GetOsVersion();
