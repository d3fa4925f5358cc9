// CRASH.DMP: the registers, the stack and the loaded images of the crashed
// thread, for a developer's own tools (no debugger reads it as it stands).
// All numbers little-endian:
//
//   offset  size  field
//   0       8     magic "CRASHDMP"
//   8       4     format version, 1
//   12      4     signal number
//   16      4     si_code (signed)
//   20      4     exception code (as in ERRORLOG.TXT)
//   24      8     faulting address (si_addr)
//   32      4     count of general registers R (23 on x86-64)
//   36      4     0
//   40      8*R   the registers in the kernel's ucontext order (REG_R8 .. REG_CR2)
//   then    8     address of the first stack byte (the stack pointer)
//           8     count of stack bytes S
//           S     the stack as the report dumps it (secrets masked)
//           4     count of images M, then M times:
//                 8 base address, 8 size, 2 path length L, L bytes UTF-8 path
#pragma once

#include "wintypes.h"

#include <cstddef>
#include <cstdint>

struct CrashDumpInput {
    int signal;
    int code;
    DWORD exceptionCode;
    std::uint64_t faultAddress;
    const long long* registers;
    int registerCount;
    std::uint64_t stackAddress;
    const BYTE* stack;
    size_t stackLength;
};

constexpr char kCrashDumpMagic[8] = {'C', 'R', 'A', 'S', 'H', 'D', 'M', 'P'};
constexpr DWORD kCrashDumpVersion = 1;

// Writes the dump; the image table comes from the loaded mappings.
bool WriteCrashDump(int fd, const CrashDumpInput& input);
