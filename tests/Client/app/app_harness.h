// End-to-end runs of Lanmoor inside the test process: a scratch program
// folder (the build's program data and the updater), a user's layer and a
// runtime folder of its own, the fake hall on a loopback address of its own (127.0.0.x with the
// community's usual ports) written into the program folder's settings, and
// the start-up function main() calls. Each scenario runs in a child process
// of its own, since the client keeps its state in process-wide objects.
#pragma once

#include "fake_hall_server.h"
#include "scenario_deadline.h"
#include "update_site.h"
#include "temp_folder.h"
#include "wintypes.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <sys/types.h>

class CMainFrameDlg;

namespace apptest {

class AppHarness {
public:
    AppHarness();
    ~AppHarness();

    // The program folder, the user's layer over it and the runtime folder
    // (native, ending in "/").
    const std::string& programFolder() const { return m_program; }
    const std::string& userLayer() const { return m_user; }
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
    // After Start: an update server on the hall's address, its port in the
    // updater's settings.
    fake::UpdateSite& StartUpdateSite();

    // Runs the client with the arguments in this process; `scenario` runs
    // in place of the message loop and returns when done, after which the
    // client quits. The client's exit code.
    int RunClient(const std::vector<std::string>& arguments, const std::function<void(CMainFrameDlg&)>& scenario);

    std::string ReadFile(const std::string& name) const;
    void WriteSetting(const std::string& file, const char16_t* section, const char16_t* key, const std::string& value);

    // For scenarios of several processes: Lanmoor inside the program folder,
    // so that its program folder is this one.
    std::string InstallProgram();
    // The web-page bridge in the program folder (the program loads it at
    // start); the link helper is there already.
    void InstallWebBridge();
    // The build installed (cmake --install) into a prefix of the harness's:
    // the prefix (ending in "/"), empty when the install failed.
    std::string InstallIntoPrefix();
    // The desktop's data and settings folders (XDG_DATA_HOME, XDG_CONFIG_HOME)
    // of the processes this harness starts.
    std::string DataFolder() const { return m_folder.path() + "data/"; }
    std::string ConfigFolder() const { return m_folder.path() + "config/"; }
    // Puts an xdg-open on PATH that writes each page it is asked to open as a
    // line of OpenedPages().
    void RecordOpenedPages();
    std::string OpenedPages() const;
    // The desktop's autostart folder of the processes this harness starts.
    std::string AutostartFolder() const { return m_folder.path() + "config/autostart/"; }

private:
    TempFolder m_folder;
    std::string m_program, m_user, m_runtime, m_host;
    fake::ClientLoginScript m_clientLogin;
    int m_stage = 0, m_game = 0;
    std::unique_ptr<fake::FakeHallServer> m_hall;
    std::unique_ptr<fake::UpdateSite> m_updateSite;
};

// Live main windows of Lanmoor processes sharing the runtime folder.
std::vector<HWND> RunningClients();

// A Lanmoor process started from the program; killed when still running at
// the end.
class LanmoorProcess {
public:
    LanmoorProcess(const std::string& program, const std::vector<std::string>& arguments);
    ~LanmoorProcess();
    LanmoorProcess(const LanmoorProcess&) = delete;
    LanmoorProcess& operator=(const LanmoorProcess&) = delete;

    pid_t pid() const { return m_pid; }
    // True when it has ended by now or ends within timeoutMs.
    bool WaitExit(int timeoutMs);
    bool Running();
    // The wait status once it has ended.
    int status() const { return m_status; }
    // True when it and every process it started (which inherit a pipe from
    // it) have ended within timeoutMs.
    bool WaitExitWithItsChildren(int timeoutMs);

private:
    pid_t m_pid = -1;
    int m_lifetime = -1; // read end of the pipe the process tree holds open
    int m_status = 0;
    bool m_ended = false;
};

// The build's program folder `built` (which the programs never write into)
// copied without the client's program and libraries (they run from the build).
void CopyInstalledProgram(const std::string& built, const std::string& to);

// Runs body in a child process; true when it ended with every expectation met.
bool RunInChild(const std::function<void()>& body);

// The Lanmoor program of the build, for scenarios of several processes.
std::string LanmoorProgram();

} // namespace apptest
