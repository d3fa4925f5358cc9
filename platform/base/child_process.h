// A program we started and may end again. The process is held by a process
// file descriptor and reaped on a thread of its own as soon as it exits, so
// ending it signals that process only, never another that was given its
// number after it was gone.
#pragma once

#include "cstring.h"

#include <memory>
#include <vector>

class CChildProcess {
public:
    CChildProcess() = default;
    // Forgets the child without ending it; it is still reaped when it exits.
    ~CChildProcess();
    CChildProcess(const CChildProcess&) = delete;
    CChildProcess& operator=(const CChildProcess&) = delete;

    // Starts a program (no shell; StartProgram's name rules) in place of the
    // one held, which is forgotten, not ended. FALSE when it cannot start;
    // nothing is held then.
    BOOL Start(const CString& path, const std::vector<CString>& args);
    // A child is held and has not exited.
    bool IsRunning() const;
    // Ends the held child if it still runs (SIGKILL, as a forced end), waits
    // for it to be reaped and forgets it. TRUE when a live child was ended.
    BOOL Terminate();
    // Forgets the child without ending it.
    void Release();
    // The held child's process id while it runs, else 0.
    DWORD GetProcessId() const;
    // Waits up to timeoutMs for the held child to exit; TRUE when it has,
    // with its exit code (128 + the signal for a signalled end).
    BOOL WaitForExit(DWORD timeoutMs, DWORD* exitCode = nullptr) const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};
