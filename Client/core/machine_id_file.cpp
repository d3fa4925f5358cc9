#include "machine_id_file.h"

#include "md5.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr size_t kTextBytes = 48;
constexpr size_t kDigestBytes = 16;
constexpr size_t kFileBytes = kTextBytes + kDigestBytes;

// The digest covers the text's bytes before its first zero byte: with UTF-16
// text that is the low byte of the first character alone.
void Digest(const char* text, BYTE digest[kDigestBytes])
{
    Md5Context context;
    Md5Init(&context);
    Md5Update(&context, text, strnlen(text, kTextBytes));
    Md5Final(digest, &context);
}

} // namespace

std::string FormatMachineIdFile(const MachineIdFile& values)
{
    char narrow[25];
    std::snprintf(narrow, sizeof narrow, "%08x%08x%08x", values.machineId, values.diskChecksum, values.writtenAt);
    std::string bytes(kFileBytes, '\0');
    for (size_t i = 0; i < kTextBytes / 2; ++i)
        bytes[2 * i] = narrow[i];
    Digest(bytes.data(), reinterpret_cast<BYTE*>(bytes.data() + kTextBytes));
    return bytes;
}

std::optional<MachineIdFile> ParseMachineIdFile(std::string_view bytes)
{
    char file[kFileBytes] = {};
    std::memcpy(file, bytes.data(), std::min(bytes.size(), kFileBytes));
    BYTE digest[kDigestBytes];
    Digest(file, digest);
    if (std::memcmp(digest, file + kTextBytes, kDigestBytes) != 0)
        return std::nullopt;
    // The text's characters, narrowed; a character that is no byte ends it.
    char narrow[kTextBytes / 2 + 1] = {};
    for (size_t i = 0; i < kTextBytes / 2 && file[2 * i + 1] == 0; ++i)
        narrow[i] = file[2 * i];
    MachineIdFile values;
    unsigned int machineId = 0, diskChecksum = 0, writtenAt = 0;
    std::sscanf(narrow, "%08x%08x%08x", &machineId, &diskChecksum, &writtenAt);
    values.machineId = machineId;
    values.diskChecksum = diskChecksum;
    values.writtenAt = writtenAt;
    return values;
}

bool IsMachineIdFileCurrent(const MachineIdFile& values, long long now)
{
    return now - static_cast<long long>(values.writtenAt) <= kMachineIdFileLifetime;
}
