/*
 * Parses into a local first, then hands the address over only if its top byte is 127.
 */
#include "loopback_address.h"

#include <arpa/inet.h>

namespace fake {

bool ParseLoopbackAddress(const std::string& text, in_addr& address)
{
    in_addr parsed{};
    if (::inet_pton(AF_INET, text.c_str(), &parsed) != 1 || (ntohl(parsed.s_addr) >> 24) != 127)
        return false;
    address = parsed;
    return true;
}

} // namespace fake
