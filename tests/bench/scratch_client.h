// What the benchmarks that run Lanmoor as a program need: a program folder
// of their own, the fake community server on a loopback address of its own,
// and processes that go with everything they started.
#pragma once

#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

namespace bench {

// A copy of the build's program folder under `folder` (programs and
// libraries hard-linked, the rest copied): runs write their settings there,
// not into the build. Returns it with a closing "/".
std::string ScratchProgram(const std::string& folder);

// Points the program folder's settings at the server on `host`, in place of
// 127.0.0.1, and saves tester's account to log in automatically.
void PointAtServer(const std::string& program, const std::string& host);

// The web engine's sandbox does not run as root.
void AllowEngineAsRoot();

// A program in a process group of its own; Stop() kills the group (the
// program and what it started) and reaps it.
class Process {
public:
    Process() = default;
    explicit Process(const std::vector<std::string>& argv, int stdoutFd = -1);
    ~Process() { Stop(); }
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    pid_t pid() const { return m_pid; }
    bool Running();
    void Stop();
    // Asks it to end (SIGINT, as a terminal's Ctrl-C) and waits until it has.
    void Interrupt();

private:
    pid_t m_pid = -1;
};

// The fake community server on 127.0.0.x of its own, with the options
// given, its output into the file `log`.
class FakeServer {
public:
    FakeServer(const std::vector<std::string>& options, const std::string& log);
    bool ready() const { return m_ready; }
    const std::string& host() const { return m_host; }

private:
    std::string m_host;
    bool m_ready = false;
    std::unique_ptr<Process> m_process;
};

// Milliseconds since a fixed start (a steady clock).
double NowMs();

} // namespace bench
