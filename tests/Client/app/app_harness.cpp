/*
 * Builds a scratch installation for each harness and drives the client in it, inside the test
 * process or as a process of its own. The constructor lays out the folders and points the
 * environment and the program folder override at them. Start then finds a loopback address the
 * fake hall can use and writes it into the settings, so it comes before the client is run. The
 * process helpers wrap fork and waitpid, and a shared pipe tells when a whole process tree has
 * ended.
 */
#include "app_harness.h"

#include "cross_process_wire.h"
#include "cross_process_send.h"
#include "window_handles.h"

#include "global_data.h"
#include "lanmoor_startup.h"
#include "main_frame_dlg.h"
#include "paths.h"
#include "profile.h"
#include "textconv.h"
#include "threadqueue.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace apptest {

namespace {

CString Wide(const std::string& text) { return CString(Utf8ToWide(text)); }

void WriteIni(const std::string& file, const char16_t* section, const char16_t* key, const std::string& value)
{
    WritePrivateProfileStringW(section, key, Wide(value), Wide(file));
}

} // namespace

std::string LanmoorProgram() { return std::string(OSTREL_PROGRAM_DIR) + "Lanmoor"; }

// Only the top level is filtered: a subfolder is copied whole. No overwrite option is given, so
// fs::copy throws when a file is already in the target, which therefore has to start out without
// them.
void CopyInstalledProgram(const std::string& built, const std::string& to)
{
    fs::create_directories(to);
    for (const auto& entry : fs::directory_iterator(built)) {
        const std::string name = entry.path().filename().string();
        // The client's program and libraries run from the build.
        if (name != "Lanmoor" && !name.ends_with(".so"))
            fs::copy(entry.path(), fs::path(to) / name, fs::copy_options::recursive);
    }
}

AppHarness::AppHarness()
{
    m_program = m_folder.path() + "program/";
    m_runtime = m_folder.path() + "run/";
    m_user = m_folder.path() + "user/";
    fs::create_directories(m_runtime);
    // The program data and the updater; the libraries stay where the build
    // put them (the test program finds them there).
    CopyInstalledProgram(OSTREL_PROGRAM_DIR, m_program);
    ::setenv("OSTREL_RUNTIME_DIR", m_runtime.c_str(), 1);
    ::setenv("OSTREL_DATA_DIR", m_user.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (m_folder.path() + "config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (m_folder.path() + "data").c_str(), 1);
    SetAppPathOverride(Wide(m_program));
    // The global data object took the program folder when it was made, before
    // the override: the test program's folder.
    g_GlobalData.AppPath = GetAppPath();
}

AppHarness::~AppHarness()
{
    m_updateSite.reset();
    if (m_hall)
        m_hall->Stop();
    SetAppPathOverride(u"");
}

// Call it once at most: a second call would move the script over update.real and lose the real
// updater.
void AppHarness::RecordUpdaterArguments()
{
    fs::rename(m_program + "update", m_program + "update.real");
    std::ofstream script(m_program + "update");
    // The script finds its folder through $0, so it works from any current directory. The single >
    // keeps the arguments of the last run only, and exec hands the updater's exit code on to the
    // caller.
    script << "#!/bin/sh\nprintf '%s\\n' \"$*\" > \"$(dirname \"$0\")/update.args\"\nexec \"$(dirname \"$0\")/update.real\" \"$@\"\n";
    script.close();
    fs::permissions(m_program + "update", fs::perms::owner_all);
}

bool AppHarness::Start()
{
    // An address of its own, so that runs in parallel keep their ports.
    for (int attempt = 0; attempt < 40 && !m_hall; ++attempt) {
        // Gives a last octet from 20 to 249. Process 1000 tries 20 + 1000 % 230 = 100 first, then
        // 107, 114 and so on; 7 and 230 share no factor, so the 40 attempts differ.
        const int last = 20 + (static_cast<int>(::getpid()) + attempt * 7) % 230;
        fake::FakeHallServer::Options options;
        options.host = "127.0.0." + std::to_string(last);
        options.loginUdpPort = 1511;
        options.loginTcpPort = 1510;
        options.serviceUdpPort = 1501;
        options.keepAlivePort = 1540;
        options.channelPort = 1550;
        options.streamPort = 1500;
        options.serviceConnectionPort = 6751;
        auto hall = std::make_unique<fake::FakeHallServer>(options);
        hall->AddAccount({10001, "tester", "ostrel123", 20000001, "tester"});
        hall->SetClientLogin(m_clientLogin);
        hall->SetStatusValues(m_stage, m_game);
        if (hall->Start()) {
            m_hall = std::move(hall);
            m_host = options.host;
        }
    }
    if (!m_hall)
        return false;
    WriteIni(m_program + "Server.ini", u"LoginSrv", u"SrvListCount", "1");
    WriteIni(m_program + "Server.ini", u"LoginSrv", u"SrvList0", "本地服务器(" + m_host + ")");
    WriteIni(m_program + "diy.ini", u"OTHERS", u"LoginUrl", m_host);
    WriteIni(m_program + "Update.ini", u"UpdateSrv", u"FtpAddr", m_host);
    return true;
}

// Needs the host that Start settled on. The harness owns the site, so the reference lasts until
// the next call or the harness's end.
fake::UpdateSite& AppHarness::StartUpdateSite()
{
    m_updateSite = std::make_unique<fake::UpdateSite>(m_host);
    WriteIni(m_program + "Update.ini", u"UpdateSrv", u"Port", std::to_string(m_updateSite->port()));
    return *m_updateSite;
}

int AppHarness::RunClient(const std::vector<std::string>& arguments, const std::function<void(CMainFrameDlg&)>& scenario)
{
    std::vector<std::string> words{LanmoorProgram()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    // Filled only after words is complete: growing words later would move the strings and leave
    // these pointers dangling.
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    return RunLanmoor(static_cast<int>(words.size()), argv.data(), [&] {
        if (CMainFrameDlg* main = GetMainFrame())
            scenario(*main);
        return 0;
    });
}

void AppHarness::WriteSetting(const std::string& file, const char16_t* section, const char16_t* key,
                              const std::string& value)
{
    WriteIni(m_program + file, section, key, value);
}

std::string AppHarness::InstallProgram()
{
    const std::string program = m_program + "Lanmoor";
    std::error_code error;
    if (!fs::exists(program)) {
        fs::create_hard_link(LanmoorProgram(), program, error);
        if (error)
            fs::copy_file(LanmoorProgram(), program);
    }
    return program;
}

void AppHarness::InstallWebBridge()
{
    fs::copy_file(std::string(OSTREL_PROGRAM_DIR) + "libSkelder.so", m_program + "libSkelder.so",
                  fs::copy_options::overwrite_existing);
}

std::string AppHarness::InstallIntoPrefix()
{
    const std::string prefix = m_folder.path() + "prefix/";
    const std::string command = std::string("'") + OSTREL_CMAKE_COMMAND + "' --install '" + OSTREL_BUILD_DIR +
                                "' --prefix '" + prefix + "' >/dev/null";
    return std::system(command.c_str()) == 0 ? prefix : std::string();
}

void AppHarness::RecordOpenedPages()
{
    const std::string bin = m_folder.path() + "bin/";
    fs::create_directories(bin);
    std::ofstream script(bin + "xdg-open");
    script << "#!/bin/sh\nprintf '%s\\n' \"$*\" >> \"" << m_folder.path() << "opened.txt\"\n";
    script.close();
    fs::permissions(bin + "xdg-open", fs::perms::owner_all);
    // The new folder goes in front, so its xdg-open is found before the desktop's.
    const char* path = std::getenv("PATH");
    ::setenv("PATH", (bin.substr(0, bin.size() - 1) + ":" + (path ? path : "/usr/bin:/bin")).c_str(), 1);
}

std::string AppHarness::OpenedPages() const
{
    std::ifstream in(m_folder.path() + "opened.txt", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string AppHarness::ReadFile(const std::string& name) const
{
    std::string bytes;
    ReadFileBytes(NativePath(Wide(m_program + name)), bytes);
    return bytes;
}

std::vector<HWND> RunningClients()
{
    // Every live window of the main window's class; FindCrossProcessWindow
    // gives only one.
    std::vector<HWND> found;
    const std::string folder = crossproc::RegistryFolder();
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() != ".info")
            continue;
        std::ifstream in(entry.path());
        std::string first, className;
        std::getline(in, first);
        std::getline(in, className);
        // The file's stem is the window number, 1234.info giving 1234; strtol gives 0 for a stem
        // that is not a number, which the test below rejects.
        const long number = std::strtol(entry.path().stem().c_str(), nullptr, 10);
        HWND window = WindowHandleFromNumber(number);
        if (number > 0 && className == "CZWPeldraFrame" && IsCrossProcessWindow(window))
            found.push_back(window);
    }
    return found;
}

LanmoorProcess::LanmoorProcess(const std::string& program, const std::vector<std::string>& arguments)
{
    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    int pipeEnds[2] = {-1, -1};
    // Both ends start close-on-exec, so that no other program started from here inherits them and
    // keeps the pipe open.
    if (::pipe2(pipeEnds, O_CLOEXEC) == 0)
        m_lifetime = pipeEnds[0];
    std::fflush(nullptr);
    m_pid = ::fork();
    if (m_pid == 0) {
        // The write end alone survives the exec, and passes on to the processes the program
        // starts.
        if (pipeEnds[1] >= 0)
            ::fcntl(pipeEnds[1], F_SETFD, 0);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    // With the parent's own write end still open, the read end would never report the end.
    if (pipeEnds[1] >= 0)
        ::close(pipeEnds[1]);
}

LanmoorProcess::~LanmoorProcess()
{
    // Running also reaps an ended process, so the signal cannot reach a later process with the
    // same number.
    if (Running()) {
        ::kill(m_pid, SIGKILL);
        WaitExit(60000);
    }
    if (m_lifetime >= 0)
        ::close(m_lifetime);
}

bool LanmoorProcess::WaitExitWithItsChildren(int timeoutMs)
{
    const auto start = std::chrono::steady_clock::now();
    if (!WaitExit(timeoutMs) || m_lifetime < 0)
        return false;
    // Both waits share one limit: of 5000 ms with 1200 used, 3800 are left for the pipe. It is
    // raised to 0 if negative, because poll would take a negative value as no limit.
    const int left = timeoutMs - static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                      std::chrono::steady_clock::now() - start)
                                                      .count());
    pollfd p{m_lifetime, POLLIN, 0};
    char byte;
    // Every writer gone: the pipe reads its end.
    return ::poll(&p, 1, std::max(left, 0)) == 1 && ::read(m_lifetime, &byte, 1) == 0;
}

bool LanmoorProcess::Running() { return m_pid > 0 && !WaitExit(0); }

bool LanmoorProcess::WaitExit(int timeoutMs)
{
    // waitpid reports an exit only once, so the result is kept. The test for a missing pid matters
    // as well, since waitpid(-1) would wait for any child.
    if (m_ended || m_pid <= 0)
        return m_ended;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (::waitpid(m_pid, &m_status, WNOHANG) == m_pid)
            return m_ended = true;
        // Tested after waitpid, so a timeout of 0 still looks once.
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// Failures recorded in the child reach the parent only through the exit code, so the caller has to
// check the result. Failures the test had before the fork are copied into the child and count too.
bool RunInChild(const std::function<void()>& body)
{
    // Otherwise text still buffered here would be printed by both processes.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        body();
        std::fflush(nullptr);
        ::_exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child ended by a signal fails here as well, since WIFEXITED is then false.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace apptest
