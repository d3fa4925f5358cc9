// What a fatal signal is called in the crash report: the exception code a
// Windows build would have met in its place, and that code's description.
#pragma once

#include "wintypes.h"

constexpr DWORD kExceptionAccessViolation = 0xC0000005;
constexpr DWORD kExceptionStackOverflow = 0xC00000FD;
constexpr DWORD kExceptionCppException = 0xE06D7363;
// abort(): no row of the table; it reads "an Unknown exception type".
constexpr DWORD kExceptionFatalAppExit = 0x40000015;

struct CrashSignal {
    int signal;
    int code;               // si_code
    bool nearStackPointer;  // the faulting address lies next to the stack pointer
    bool uncaughtCppException; // std::terminate ran before the abort
};

DWORD ExceptionCodeFor(const CrashSignal& crash);
// "an Access Violation" and so on; "an Unknown exception type" for codes
// without a description.
const char16_t* DescribeException(DWORD code);
