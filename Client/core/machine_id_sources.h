// Where the machine identification reads the computer's identity; tests
// give their own.
#pragma once

#include <functional>
#include <string>

struct MachineIdSources {
    // The disk identity text (CDiskInfo::IdentityText); empty when none.
    std::function<std::string()> diskIdentity;
    // 12 hexadecimal digits (GetMacAddress).
    std::function<std::string()> macAddress;
};

// The computer's own disks and network adapters.
MachineIdSources SystemMachineIdSources();
