// The machine-id file "utility.dll" of the program folder (a data file, not
// a library): the machine id, the disk checksum and the time of writing as
// 24 UTF-16 characters "%08x%08x%08x", then an MD5 check digest. It saves
// reading the disk identity, which is slow, for seven days.
#pragma once

#include "wintypes.h"

#include <optional>
#include <string>
#include <string_view>

constexpr const char16_t* kMachineIdFileName = u"utility.dll";
constexpr long long kMachineIdFileLifetime = 7 * 24 * 3600;

struct MachineIdFile {
    DWORD machineId = 0;
    DWORD diskChecksum = 0;
    DWORD writtenAt = 0; // seconds since 1970
};

// The 64 bytes of the file.
std::string FormatMachineIdFile(const MachineIdFile& values);
// The values when the digest matches; missing bytes read as zero.
std::optional<MachineIdFile> ParseMachineIdFile(std::string_view bytes);
// Written at most seven days before now; a clock set back keeps it.
bool IsMachineIdFileCurrent(const MachineIdFile& values, long long now);
