/*
 * Stores the value unswapped, as in_addr also holds network byte order.
 */
#include "dotted_address.h"

#include <arpa/inet.h>

std::string DottedAddress(DWORD address)
{
    in_addr a{};
    a.s_addr = address;
    char text[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &a, text, sizeof text);
    return text;
}
