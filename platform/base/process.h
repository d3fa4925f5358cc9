// Starting other programs, and opening links and documents with the desktop's
// opener. Arguments go to the program as they are: no shell is involved.
#pragma once

#include "cstring.h"
#include "show_commands.h"

#include <functional>
#include <string>
#include <vector>

// Splits a command line as Windows programs do (CommandLineToArgvW rules:
// blanks separate, double quotes group, backslashes escape quotes).
std::vector<CString> SplitCommandLine(const CString& commandLine);

// Starts a program; its output goes where ours goes. A name ending in ".exe"
// that does not exist as written finds the program without the suffix (our
// deliverables carry none). On success gives the process id; the caller
// reaps it with WaitForProcessExit.
BOOL StartProgram(const CString& path, const std::vector<CString>& args, DWORD* processId);
// The native file StartProgram and ShellExecuteW run for path: the name as
// written when it is executable, else without its ".exe" when that is.
std::string ProgramPath(const CString& path);
// Waits for a started program; TRUE when it ended within the time (INFINITE:
// 0xFFFFFFFF), with its exit code.
BOOL WaitForProcessExit(DWORD processId, DWORD timeoutMs, DWORD* exitCode);


// "open" (or a null verb): a program is started with the parameters split as
// a command line and reaped in the background; a URL or document goes to the
// opener. Returns a value above 32 on success, as Windows does; 2 when the
// file is missing, 31 when nothing can open it.
INT_PTR ShellExecuteW(HWND window, LPCWSTR verb, LPCWSTR file, LPCWSTR parameters, LPCWSTR directory, int show);

// The opener of links and documents: "xdg-open" by default. Tests replace it
// so that nothing reaches a real browser; an empty function restores it.
void SetDocumentOpener(std::function<bool(const std::string& target)> opener);
