#include "child_process.h"

#include "process.h"

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// The C library's header of this version declares them without C linkage.
extern "C" {
#include <sys/pidfd.h>
}

namespace {

// P_PIDFD is the kernel's; the C library's enumeration may not name it.
constexpr idtype_t kByPidfd = static_cast<idtype_t>(3);

DWORD ExitCodeOf(const siginfo_t& info)
{
    if (info.si_code == CLD_EXITED)
        return static_cast<DWORD>(info.si_status);
    return static_cast<DWORD>(128 + info.si_status);
}

} // namespace

struct CChildProcess::State {
    int pidfd = -1;
    pid_t pid = 0;
    std::mutex lock;
    std::condition_variable ended;
    bool exited = false; // reaped
    DWORD exitCode = 0;

    ~State()
    {
        if (pidfd >= 0)
            ::close(pidfd);
    }

    // The reaper's one wait; until it returns the process number stays ours.
    void Reap()
    {
        siginfo_t info{};
        int r;
        while ((r = ::waitid(kByPidfd, static_cast<id_t>(pidfd), &info, WEXITED)) < 0 && errno == EINTR) {
        }
        std::lock_guard<std::mutex> hold(lock);
        exited = true;
        exitCode = r == 0 ? ExitCodeOf(info) : 0;
        ended.notify_all();
    }
};

CChildProcess::~CChildProcess() = default;

BOOL CChildProcess::Start(const CString& path, const std::vector<CString>& args)
{
    m_state.reset();
    DWORD processId = 0;
    if (!StartProgram(path, args, &processId))
        return FALSE;
    const pid_t pid = static_cast<pid_t>(processId);
    // Not reaped yet, so the number still names our child.
    const int pidfd = ::pidfd_open(pid, 0);
    if (pidfd < 0) {
        ::kill(pid, SIGKILL);
        while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
        return FALSE;
    }
    auto state = std::make_shared<State>();
    state->pidfd = pidfd;
    state->pid = pid;
    std::thread([state] { state->Reap(); }).detach();
    m_state = std::move(state);
    return TRUE;
}

bool CChildProcess::IsRunning() const
{
    if (!m_state)
        return false;
    std::lock_guard<std::mutex> hold(m_state->lock);
    return !m_state->exited;
}

DWORD CChildProcess::GetProcessId() const { return IsRunning() ? static_cast<DWORD>(m_state->pid) : 0; }

BOOL CChildProcess::Terminate()
{
    std::shared_ptr<State> state = std::move(m_state);
    if (!state)
        return FALSE;
    std::unique_lock<std::mutex> hold(state->lock);
    if (state->exited)
        return FALSE;
    // Through the descriptor: a process that is gone answers ESRCH, and a
    // number given to another process is never reached.
    const bool signalled = ::pidfd_send_signal(state->pidfd, SIGKILL, nullptr, 0) == 0;
    state->ended.wait_for(hold, std::chrono::seconds(5), [&] { return state->exited; });
    return signalled ? TRUE : FALSE;
}

void CChildProcess::Release() { m_state.reset(); }

BOOL CChildProcess::WaitForExit(DWORD timeoutMs, DWORD* exitCode) const
{
    if (!m_state)
        return FALSE;
    std::unique_lock<std::mutex> hold(m_state->lock);
    const auto done = [&] { return m_state->exited; };
    if (timeoutMs == 0xFFFFFFFF)
        m_state->ended.wait(hold, done);
    else if (!m_state->ended.wait_for(hold, std::chrono::milliseconds(timeoutMs), done))
        return FALSE;
    if (exitCode)
        *exitCode = m_state->exitCode;
    return TRUE;
}
