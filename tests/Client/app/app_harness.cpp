#include "app_harness.h"

#include "lanmoor_startup.h"
#include "main_frame_dlg.h"
#include "paths.h"
#include "profile.h"
#include "textconv.h"
#include "threadqueue.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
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

AppHarness::AppHarness()
{
    m_program = m_folder.path() + "program/";
    m_runtime = m_folder.path() + "run/";
    fs::create_directories(m_runtime);
    // The program data and the updater; the libraries stay where the build
    // put them (the test program finds them there).
    fs::create_directories(m_program);
    for (const auto& entry : fs::directory_iterator(OSTREL_PROGRAM_DIR)) {
        const std::string name = entry.path().filename().string();
        if (name == "Lanmoor" || name.ends_with(".so"))
            continue;
        fs::copy(entry.path(), m_program + name, fs::copy_options::recursive);
    }
    ::setenv("OSTREL_RUNTIME_DIR", m_runtime.c_str(), 1);
    SetAppPathOverride(Wide(m_program));
}

AppHarness::~AppHarness()
{
    if (m_hall)
        m_hall->Stop();
    SetAppPathOverride(u"");
}

void AppHarness::RecordUpdaterArguments()
{
    fs::rename(m_program + "update", m_program + "update.real");
    std::ofstream script(m_program + "update");
    script << "#!/bin/sh\nprintf '%s\\n' \"$*\" > \"$(dirname \"$0\")/update.args\"\nexec \"$(dirname \"$0\")/update.real\" \"$@\"\n";
    script.close();
    fs::permissions(m_program + "update", fs::perms::owner_all);
}

bool AppHarness::Start()
{
    // An address of its own, so that runs in parallel keep their ports.
    for (int attempt = 0; attempt < 40 && !m_hall; ++attempt) {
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

int AppHarness::RunClient(const std::vector<std::string>& arguments, const std::function<void(CMainFrameDlg&)>& scenario)
{
    std::vector<std::string> words{LanmoorProgram()};
    words.insert(words.end(), arguments.begin(), arguments.end());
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

std::string AppHarness::ReadFile(const std::string& name) const
{
    std::ifstream in(m_program + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool RunInChild(const std::function<void()>& body)
{
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        body();
        std::fflush(nullptr);
        ::_exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace apptest
