/*
 * Turns a fatal signal into a Windows exception code and that code into a phrase for the report.
 * The number is all that links the two steps: ExceptionCodeFor picks it from the signal, its
 * si_code and two flags worked out by the caller, and DescribeException looks it up in a constant
 * table. Neither uses the heap, takes a lock or changes state, so both can run in a signal
 * handler.
 */
#include "crash_exception.h"

#include <csignal>

namespace {

struct Description {
    DWORD code;
    const char16_t* text;
};

// Each text brings its own article because the report puts it straight after "caused": 0xC0000005
// reads "caused an Access Violation (0xc0000005)".
constexpr Description kDescriptions[] = {
    {0x40010005, u"a Control-C"},
    {0x40010008, u"a Control-Break"},
    {0x80000002, u"a Datatype Misalignment"},
    {0x80000003, u"a Breakpoint"},
    {0xC0000005, u"an Access Violation"},
    {0xC0000006, u"an In Page Error"},
    {0xC0000017, u"a No Memory"},
    {0xC000001D, u"an Illegal Instruction"},
    {0xC0000025, u"a Noncontinuable Exception"},
    {0xC0000026, u"an Invalid Disposition"},
    {0xC000008C, u"a Array Bounds Exceeded"},
    {0xC000008D, u"a Float Denormal Operand"},
    {0xC000008E, u"a Float Divide by Zero"},
    {0xC000008F, u"a Float Inexact Result"},
    {0xC0000090, u"a Float Invalid Operation"},
    {0xC0000091, u"a Float Overflow"},
    {0xC0000092, u"a Float Stack Check"},
    {0xC0000093, u"a Float Underflow"},
    {0xC0000094, u"an Integer Divide by Zero"},
    {0xC0000095, u"an Integer Overflow"},
    {0xC0000096, u"a Privileged Instruction"},
    {0xC00000FD, u"a Stack Overflow"},
    {0xC0000142, u"a DLL Initialization Failed"},
    {0xE06D7363, u"a Microsoft C++ Exception"},
};

} // namespace

DWORD ExceptionCodeFor(const CrashSignal& crash)
{
    switch (crash.signal) {
    case SIGSEGV:
        return crash.nearStackPointer ? kExceptionStackOverflow : kExceptionAccessViolation;
    case SIGBUS:
        return crash.code == BUS_ADRALN ? 0x80000002 : 0xC0000006; // else a mapped file that shrank
    case SIGFPE:
        switch (crash.code) {
        case FPE_INTDIV: return 0xC0000094;
        case FPE_INTOVF: return 0xC0000095;
        case FPE_FLTDIV: return 0xC000008E;
        case FPE_FLTOVF: return 0xC0000091;
        case FPE_FLTUND: return 0xC0000093;
        case FPE_FLTRES: return 0xC000008F;
        case FPE_FLTINV: return 0xC0000090;
        case FPE_FLTSUB: return 0xC000008C; // subscript out of range
        default: return 0; // sent by another process: no fault of ours to name
        }
    case SIGILL:
        // Unlike SIGFPE, a SIGILL with an unlisted si_code still gets a code, the illegal
        // instruction.
        return crash.code == ILL_PRVOPC || crash.code == ILL_PRVREG ? 0xC0000096 : 0xC000001D;
    case SIGABRT:
        return crash.uncaughtCppException ? kExceptionCppException : kExceptionFatalAppExit;
    default:
        return 0;
    }
}

const char16_t* DescribeException(DWORD code)
{
    for (const Description& d : kDescriptions)
        if (d.code == code)
            return d.text;
    // Code 0, given for signals without a named fault, has no row and ends here.
    return u"an Unknown exception type";
}
