// The crash report: a handler for the fatal signals that writes ERRORLOG.TXT
// (what happened, where, on which system, the registers, the code bytes, the
// stack and the loaded modules) and CRASH.DMP next to the executable, starts
// the outside crash reporter when one is in the program folder, and lets the
// process end with the signal. The handler runs on an alternate stack, so a
// stack overflow of the installing thread is reported too; it uses neither
// the heap, nor stdio, nor locks.
#pragma once

#include <csignal>

// The program folder's crash reporter; the deliverable may carry no suffix.
constexpr const char16_t* kCrashReporterName = u"XCrashReport.exe";

// First thing at start: gathers what the handler needs and installs it for
// SIGSEGV, SIGBUS, SIGFPE, SIGILL and SIGABRT. The report goes to the
// program folder as it is now (GetAppPath()).
bool InstallCrashHandler();

// The report for one fatal signal. Only the first call reports; a later one
// (a second thread, or a fault while reporting) gives false at once. False
// also when ERRORLOG.TXT cannot be created.
bool RecordExceptionInfo(int signal, siginfo_t* info, void* context);
