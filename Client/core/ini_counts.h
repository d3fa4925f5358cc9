// How much a settings file of the program folder really holds. Counts read
// from a file are bounded by these, so a damaged count cannot make a loader
// run through billions of missing keys.
#pragma once

#include "wintypes.h"

int CountIniKeys(LPCWSTR file, LPCWSTR section);
int CountIniSections(LPCWSTR file);
