/*
 * Resolves client paths to native files, then either spawns them directly or hands links and
 * documents to an opener. ShellExecuteW makes that choice: a URL or a file without execute
 * permission goes to Open, an executable to Spawn. StartProgram always spawns and leaves its child
 * to be collected by WaitForProcessExit, whereas children of ShellExecuteW and of the default
 * opener are reaped on detached threads.
 */
#include "process.h"

#include "paths.h"
#include "textconv.h"

#include <cerrno>
#include <chrono>
#include <mutex>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

// Guards g_opener. Open copies the function under the lock and calls it after release, so an
// opener may itself call SetDocumentOpener without deadlock.
std::mutex g_openerLock;
std::function<bool(const std::string&)> g_opener;

} // namespace

// Programs run from the installed folder only; a document (no program) may
// be the user's copy.
std::string ProgramPath(const CString& path)
{
    std::string native = NativeProgramPath(path);
    if (::access(native.c_str(), X_OK) == 0)
        return native;
    // "Tool.exe" is tried as "Tool"; the length check keeps a bare ".exe" from becoming an empty
    // name.
    if (path.GetLength() > 4 && path.Right(4).CompareNoCase(u".exe") == 0) {
        std::string bare = NativeProgramPath(path.Left(path.GetLength() - 4));
        if (::access(bare.c_str(), X_OK) == 0)
            return bare;
    }
    return NativePath(path);
}

namespace {

bool Spawn(const std::string& program, const std::vector<std::string>& args, pid_t& pid)
{
    // The pointers borrow from program and args, which outlive the call; posix_spawnp needs the
    // closing null.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    return ::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) == 0;
}

void ReapInBackground(pid_t pid)
{
    std::thread([pid] {
        int status;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

bool LooksLikeUrl(const std::string& target)
{
    size_t colon = target.find("://");
    return colon != std::string::npos && colon > 1 && target.find('/') > colon;
}

bool Open(const std::string& target)
{
    std::function<bool(const std::string&)> opener;
    {
        std::lock_guard<std::mutex> g(g_openerLock);
        opener = g_opener;
    }
    if (opener)
        return opener(target);
    pid_t pid;
    if (!Spawn("xdg-open", {target}, pid))
        return false;
    ReapInBackground(pid);
    return true;
}

} // namespace

std::vector<CString> SplitCommandLine(const CString& commandLine)
{
    std::vector<CString> args;
    const std::u16string& s = commandLine.str();
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == u' ' || s[i] == u'\t'))
            ++i;
        if (i >= s.size())
            break;
        std::u16string arg;
        bool quoted = false;
        while (i < s.size() && (quoted || (s[i] != u' ' && s[i] != u'\t'))) {
            if (s[i] == u'\\') {
                size_t slashes = 0;
                while (i < s.size() && s[i] == u'\\') {
                    ++slashes;
                    ++i;
                }
                if (i < s.size() && s[i] == u'"') {
                    // Three backslashes before a quote give one backslash and a literal quote; two
                    // give one backslash and leave the quote to toggle grouping on the next pass.
                    arg.append(slashes / 2, u'\\');
                    if (slashes % 2) {
                        arg += u'"';
                        ++i;
                    }
                } else {
                    arg.append(slashes, u'\\');
                }
            } else if (s[i] == u'"') {
                // Inside quotes a doubled quote is one literal quote and the group stays open:
                // "a""b" gives a"b.
                if (quoted && i + 1 < s.size() && s[i + 1] == u'"') {
                    arg += u'"';
                    i += 2;
                } else {
                    quoted = !quoted;
                    ++i;
                }
            } else {
                arg += s[i++];
            }
        }
        // Reached for an empty pair of quotes too, which yields an empty argument.
        args.emplace_back(arg);
    }
    return args;
}

BOOL StartProgram(const CString& path, const std::vector<CString>& args, DWORD* processId)
{
    std::vector<std::string> narrow;
    for (const auto& a : args)
        narrow.push_back(WideToUtf8(a.str()));
    pid_t pid;
    if (!Spawn(ProgramPath(path), narrow, pid))
        return FALSE;
    if (processId)
        *processId = static_cast<DWORD>(pid);
    return TRUE;
}

BOOL WaitForProcessExit(DWORD processId, DWORD timeoutMs, DWORD* exitCode)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        int status = 0;
        // Without a limit this blocks; otherwise it polls about every 10 ms, and a timeout of 0
        // still checks once.
        pid_t r = ::waitpid(static_cast<pid_t>(processId), &status, timeoutMs == 0xFFFFFFFF ? 0 : WNOHANG);
        if (r == static_cast<pid_t>(processId)) {
            // A child ended by a signal reports 128 plus its number, so SIGKILL (9) gives 137.
            if (exitCode)
                *exitCode = WIFEXITED(status) ? static_cast<DWORD>(WEXITSTATUS(status))
                                              : static_cast<DWORD>(128 + WTERMSIG(status));
            return TRUE;
        }
        // Fails at once when the id is no child of this process or was already reaped.
        if (r < 0 && errno != EINTR)
            return FALSE;
        if (timeoutMs != 0xFFFFFFFF && std::chrono::steady_clock::now() >= deadline)
            return FALSE;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

INT_PTR ShellExecuteW(HWND, LPCWSTR verb, LPCWSTR file, LPCWSTR parameters, LPCWSTR, int)
{
    if (!file || !*file)
        return 2;
    if (verb && *verb && CString(verb).CompareNoCase(u"open") != 0)
        return 31;
    std::string target = WideToUtf8(file);
    // Tested before ProgramPath, which would treat the URL as a file name.
    if (LooksLikeUrl(target))
        return Open(target) ? 42 : 31;
    std::string program = ProgramPath(file);
    if (::access(program.c_str(), F_OK) != 0)
        return 2;
    if (::access(program.c_str(), X_OK) != 0) // a document: the opener shows it
        return Open(program) ? 42 : 31;
    std::vector<std::string> args;
    for (const auto& a : SplitCommandLine(parameters ? CString(parameters) : CString()))
        args.push_back(WideToUtf8(a.str()));
    pid_t pid;
    if (!Spawn(program, args, pid))
        return 31;
    ReapInBackground(pid);
    return 42;
}

void SetDocumentOpener(std::function<bool(const std::string& target)> opener)
{
    std::lock_guard<std::mutex> g(g_openerLock);
    g_opener = std::move(opener);
}
