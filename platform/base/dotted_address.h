// An IPv4 address as the network stores it (network byte order) in dotted
// form, as inet_ntoa gives it.
#pragma once

#include "wintypes.h"

#include <string>

std::string DottedAddress(DWORD address);
