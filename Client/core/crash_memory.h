// Looking at the crashed process's own memory from a signal handler: reads
// that cannot fault, and the mappings of /proc/self/maps, read without the
// heap or stdio.
#pragma once

#include <cstddef>
#include <cstdint>

namespace crash_memory {

// Once, before any crash: the pipe the safe reads go through.
bool Prepare();
// Copies up to length bytes from the address; stops at the first byte that
// cannot be read and gives the count copied.
size_t SafeRead(void* target, std::uintptr_t address, size_t length);

struct Mapping {
    std::uintptr_t start;
    std::uintptr_t end;
    std::uint64_t offset;
    bool readable;
    const char* path; // "" for anonymous memory; NUL-terminated
};

// Reads /proc/self/maps into a static buffer; false when it cannot. The
// mappings stay valid until the next Load.
bool Load();
// Walks the loaded mappings in address order: index 0 first; false after
// the last.
bool Next(int& cursor, Mapping& mapping);
// The mapping that holds the address; false when none does.
bool Find(std::uintptr_t address, Mapping& mapping);
// A loaded ELF image starts here: a file mapped from its start that begins
// with the ELF magic.
bool IsImageStart(const Mapping& mapping);
// Where that image ends: after the mappings of the same file that follow it
// (cursor: the one Next left after the image's first mapping).
std::uintptr_t ImageEnd(int cursor, const Mapping& mapping);

} // namespace crash_memory
