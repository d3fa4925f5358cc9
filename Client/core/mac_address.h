// The hardware address of the computer's network adapter, read from sysfs:
// a wired PCI adapter first, then a wireless one, then any other physical
// Ethernet adapter. The loopback and virtual devices never count.
#pragma once

#include <string>

// 12 lower-case hexadecimal digits; "000000000000" when no adapter qualifies.
std::string GetMacAddress(const std::string& sysRoot = "/sys");
