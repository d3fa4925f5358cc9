// The one rule every fake side keeps: it listens on loopback only.
#pragma once

#include <netinet/in.h>
#include <string>

namespace fake {

// Reads a dotted IPv4 address into `address` (network order); false when it
// does not parse or lies outside 127.0.0.0/8.
bool ParseLoopbackAddress(const std::string& text, in_addr& address);

} // namespace fake
