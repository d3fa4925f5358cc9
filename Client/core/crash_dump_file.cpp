/*
 * Writes a crash dump to an open descriptor as raw values in native byte order: header, signal
 * details, registers, stack, then the table of loaded images. Registers, stack, images and paths
 * each follow their own count, and the first failed write ends the dump with false.
 */
#include "crash_dump_file.h"

#include "crash_memory.h"

#include <unistd.h>

#include <cstring>

namespace {

bool Put(int fd, const void* data, size_t length)
{
    const char* p = static_cast<const char*>(data);
    while (length > 0) {
        // One call may take only part of the data, so the loop goes on from where it stopped.
        ssize_t n = write(fd, p, length);
        if (n <= 0)
            return false;
        p += n;
        length -= static_cast<size_t>(n);
    }
    return true;
}

// T sets the width in the file, so callers name it where the value's own type could differ.
template <typename T>
bool PutValue(int fd, T value)
{
    return Put(fd, &value, sizeof value);
}

bool PutImages(int fd)
{
    // Counted first, so that the table can be written in one walk after.
    DWORD count = 0;
    int cursor = 0;
    crash_memory::Mapping m;
    while (crash_memory::Next(cursor, m))
        count += crash_memory::IsImageStart(m) ? 1 : 0;
    if (!PutValue(fd, count))
        return false;
    cursor = 0;
    while (crash_memory::Next(cursor, m)) {
        // Must pick the same mappings as the counting walk, or the count already written would not
        // match the entries.
        if (!crash_memory::IsImageStart(m))
            continue;
        std::uintptr_t end = crash_memory::ImageEnd(cursor, m);
        size_t length = std::strlen(m.path);
        // Clamped before narrowing, since a length of 65536 would otherwise become 0.
        WORD pathLength = static_cast<WORD>(length > 0xFFFF ? 0xFFFF : length);
        if (!PutValue<std::uint64_t>(fd, m.start) || !PutValue<std::uint64_t>(fd, end - m.start) ||
            !PutValue(fd, pathLength) || !Put(fd, m.path, pathLength))
            return false;
    }
    return true;
}

} // namespace

bool WriteCrashDump(int fd, const CrashDumpInput& in)
{
    return Put(fd, kCrashDumpMagic, sizeof kCrashDumpMagic) && PutValue(fd, kCrashDumpVersion) &&
           PutValue<std::int32_t>(fd, in.signal) && PutValue<std::int32_t>(fd, in.code) &&
           PutValue(fd, in.exceptionCode) && PutValue(fd, in.faultAddress) &&
           PutValue<DWORD>(fd, static_cast<DWORD>(in.registerCount)) && PutValue<DWORD>(fd, 0) &&
           Put(fd, in.registers, sizeof(long long) * static_cast<size_t>(in.registerCount)) &&
           PutValue(fd, in.stackAddress) && PutValue<std::uint64_t>(fd, in.stackLength) &&
           Put(fd, in.stack, in.stackLength) && PutImages(fd);
}
