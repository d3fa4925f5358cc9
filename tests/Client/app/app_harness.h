// End-to-end runs of Lanmoor inside the test process: a scratch program
// folder (the build's program data and the updater), a runtime folder of its
// own, the fake hall on a loopback address of its own (127.0.0.x with the
// community's usual ports) written into the program folder's settings, and
// the start-up function main() calls. Each scenario runs in a child process
// of its own, since the client keeps its state in process-wide objects.
#pragma once

#include "fake_hall_server.h"
#include "temp_folder.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CMainFrameDlg;

namespace apptest {

class AppHarness {
public:
    AppHarness();
    ~AppHarness();

    // The program folder and the runtime folder (native, ending in "/").
    const std::string& programFolder() const { return m_program; }
    const std::string& runtimeFolder() const { return m_runtime; }
    const std::string& host() const { return m_host; }
    fake::FakeHallServer& hall() { return *m_hall; }

    // Before Start: what the fake answers.
    fake::ClientLoginScript& clientLogin() { return m_clientLogin; }
    void SetStatusValues(int stage, int game) { m_stage = stage, m_game = game; }
    // Replaces the updater by a script that writes its arguments to
    // "update.args" and then runs the real one.
    void RecordUpdaterArguments();

    // Starts the fake hall and writes its address into the settings.
    bool Start();

    // Runs the client with the arguments in this process; `scenario` runs
    // in place of the message loop and returns when done, after which the
    // client quits. The client's exit code.
    int RunClient(const std::vector<std::string>& arguments, const std::function<void(CMainFrameDlg&)>& scenario);

    std::string ReadFile(const std::string& name) const;

private:
    TempFolder m_folder;
    std::string m_program, m_runtime, m_host;
    fake::ClientLoginScript m_clientLogin;
    int m_stage = 0, m_game = 0;
    std::unique_ptr<fake::FakeHallServer> m_hall;
};

// Runs body in a child process; true when it ended with every expectation met.
bool RunInChild(const std::function<void()>& body);

// The Lanmoor program of the build, for scenarios of several processes.
std::string LanmoorProgram();

} // namespace apptest
