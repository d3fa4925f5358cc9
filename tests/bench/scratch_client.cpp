/*
 * Builds the surroundings a benchmark needs to run the real program: a scratch copy of the program
 * folder, settings that lead to a fake server, and child processes in groups of their own. A
 * caller makes the folder first, starts the server, and then points the folder at the host the
 * server settled on, because that address is known only once the server is ready. The server is
 * itself held as a Process, so destroying its owner kills its whole group.
 */
#include "scratch_client.h"

#include "paths.h"
#include "saved_accounts.h"
#include "textconv.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace bench {

namespace {

bool IsElf(const fs::path& path)
{
    // The zero fill matters for a file that is shorter than four bytes or cannot be opened: the
    // comparison then fails and the file counts as not ELF.
    char magic[4] = {};
    std::ifstream(path, std::ios::binary).read(magic, 4);
    // The literal is split because E is a hex digit and would otherwise be read as part of the \x
    // escape.
    return std::memcmp(magic, "\x7f" "ELF", 4) == 0;
}

// Every "127.0.0.1" that is the whole address (not 127.0.0.10) becomes host.
template <class String>
bool ReplaceLoopback(String& text, const String& from, const String& to)
{
    bool changed = false;
    for (size_t at = text.find(from); at != String::npos; at = text.find(from, at)) {
        const size_t end = at + from.size();
        if (end < text.size() && text[end] >= '0' && text[end] <= '9') {
            at = end;
            continue;
        }
        text.replace(at, from.size(), to);
        at += to.size();
        changed = true;
    }
    return changed;
}

void PointFileAt(const fs::path& file, const std::string& host)
{
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    // FF FE is the byte order mark of little-endian UTF-16. Such a file is searched in 16-bit
    // units, since its digits are not adjacent bytes; any other file is searched as plain bytes.
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF && static_cast<unsigned char>(bytes[1]) == 0xFE) {
        std::u16string text((bytes.size() - 2) / 2, u'\0');
        std::memcpy(text.data(), bytes.data() + 2, text.size() * 2);
        if (!ReplaceLoopback(text, std::u16string(u"127.0.0.1"), Utf8ToWide(host)))
            return;
        // The new host can be longer than the old one, so the buffer is resized before the copy.
        // The two mark bytes at the front stay in place.
        bytes.resize(2 + text.size() * 2);
        std::memcpy(bytes.data() + 2, text.data(), text.size() * 2);
    } else if (!ReplaceLoopback(bytes, std::string("127.0.0.1"), host)) {
        return;
    }
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

} // namespace

std::string ScratchProgram(const std::string& folder)
{
    const fs::path built = fs::path(OSTREL_PROGRAM_DIR);
    const fs::path program = fs::path(folder) / "program";
    fs::create_directories(program);
    for (const auto& entry : fs::directory_iterator(built)) {
        const fs::path to = program / entry.path().filename();
        std::error_code error;
        // A hard link fails across file systems, for example. The error code keeps that from
        // throwing, and the next condition then copies the file instead. Files that are not ELF
        // are always copied, so editing them here leaves the build's own untouched.
        if (entry.is_regular_file() && IsElf(entry.path()))
            fs::create_hard_link(entry.path(), to, error);
        if (!entry.is_regular_file() || !IsElf(entry.path()) || error)
            fs::copy(entry.path(), to, fs::copy_options::recursive);
    }
    return program.string() + "/";
}

void PointAtServer(const std::string& program, const std::string& host)
{
    for (const auto& entry : fs::recursive_directory_iterator(program))
        if (entry.is_regular_file() && entry.path().extension() == ".ini")
            PointFileAt(entry.path(), host);
    // WriteSavedAccount takes no folder, so the override has to be set before it is called for the
    // account to land in the scratch program.
    SetAppPathOverride(CString(Utf8ToWide(program)));
    LoginAccount account;
    account.name = u"tester";
    account.password = u"ostrel123";
    account.AutoSave = 1;
    account.AutoLogin = 1;
    account.LoginWithId = 0;
    WriteSavedAccount(account);
    SetAppPathOverride(CString());
}

void AllowEngineAsRoot()
{
    // Children inherit the environment at fork, so this has to run before the program is started.
    if (::geteuid() == 0)
        ::setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
}

Process::Process(const std::vector<std::string>& argv, int stdoutFd)
{
    m_pid = ::fork();
    if (m_pid == 0) {
        ::setpgid(0, 0);
        if (stdoutFd >= 0)
            ::dup2(stdoutFd, STDOUT_FILENO);
        std::vector<char*> words;
        for (const std::string& word : argv)
            words.push_back(const_cast<char*>(word.c_str()));
        // execv needs a null pointer after the last word. It does not search PATH, so argv[0] must
        // be a usable path; if it fails, the child leaves with 127 without running the parent's
        // exit handlers.
        words.push_back(nullptr);
        ::execv(words[0], words.data());
        ::_exit(127);
    }
    // Both sides set the group, so it exists before either goes on and a prompt Stop() finds it.
    // After a failed fork m_pid is -1, and the other methods do nothing.
    if (m_pid > 0)
        ::setpgid(m_pid, m_pid); // whichever of the two runs first
}

bool Process::Running()
{
    if (m_pid <= 0)
        return false;
    // With WNOHANG the call returns 0 while the program still runs. Once it has ended, this call
    // reaps it, and whatever it left behind in its group is killed.
    if (::waitpid(m_pid, nullptr, WNOHANG) == m_pid) {
        ::kill(-m_pid, SIGKILL);
        // A reaped pid can be given to another process, so it is forgotten here and a later Stop()
        // cannot signal a stranger.
        m_pid = -1;
        return false;
    }
    return true;
}

void Process::Stop()
{
    if (m_pid <= 0)
        return;
    ::kill(-m_pid, SIGKILL);
    ::waitpid(m_pid, nullptr, 0);
    m_pid = -1;
}

void Process::Interrupt()
{
    // Unlike Stop(), this signals the program alone and not its group, and the wait has no time
    // limit.
    if (m_pid <= 0)
        return;
    ::kill(m_pid, SIGINT);
    ::waitpid(m_pid, nullptr, 0);
    m_pid = -1;
}

FakeServer::FakeServer(const std::vector<std::string>& options, const std::string& log)
{
    for (int attempt = 0; attempt < 20 && !m_ready; ++attempt) {
        // The last number stays within 20 to 249. With pid 1000 the first try is 20 + 1000 % 230 =
        // 100 and the second 20 + 1011 % 230 = 111; steps of 11 do not repeat an address within
        // the 20 tries.
        m_host = "127.0.0." + std::to_string(20 + (static_cast<int>(::getpid()) + attempt * 11) % 230);
        std::vector<std::string> argv{OSTREL_FAKE_SERVER, "--host", m_host};
        argv.insert(argv.end(), options.begin(), options.end());
        // Truncating the log removes the output of an earlier try, whose "ready" line could
        // otherwise be taken for this one's.
        const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0)
            return;
        m_process = std::make_unique<Process>(argv, out);
        ::close(out);
        const double deadline = NowMs() + 30000;
        // Ends early when the server exits. The log is read from its start on every pass, so a
        // line caught half written is seen whole on a later one.
        while (NowMs() < deadline && m_process->Running() && !m_ready) {
            std::ifstream in(log);
            for (std::string line; std::getline(in, line);)
                m_ready = m_ready || line == "ready";
            if (!m_ready)
                ::poll(nullptr, 0, 50);
        }
        if (!m_ready)
            m_process.reset(); // the address was taken, or it hung
    }
}

double NowMs()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace bench
