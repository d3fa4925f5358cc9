#include "named_mutex.h"

#include "lasterror.h"
#include "runtime_folder.h"
#include "textconv.h"

#include <chrono>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

// Every open handle holds a shared lock on the name's file. Whether a name is
// open elsewhere shows as an exclusive lock that cannot be had; a second lock
// file serialises these checks so two creators never both see "new".
namespace {

std::string FileFor(LPCWSTR name)
{
    std::string safe;
    for (char c : WideToUtf8(name)) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (plain) {
            safe += c;
        } else {
            static const char hex[] = "0123456789abcdef";
            safe += '%';
            safe += hex[(static_cast<unsigned char>(c) >> 4) & 0xF];
            safe += hex[static_cast<unsigned char>(c) & 0xF];
        }
    }
    return UserRuntimeFolder() + "mutex-" + safe;
}

struct Guard {
    int fd;
    Guard() : fd(::open((UserRuntimeFolder() + "mutex.guard").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600))
    {
        if (fd >= 0)
            ::flock(fd, LOCK_EX);
    }
    ~Guard()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// Opens the name's file and reports whether anyone else holds it; the caller
// gets a shared lock on it either way. Called under the guard.
int OpenShared(LPCWSTR name, bool& existed)
{
    int fd = ::open(FileFor(name).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return -1;
    existed = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    if (::flock(fd, LOCK_SH) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

HANDLE ToHandle(int fd)
{
    return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(fd) + 1);
}

int FdOf(HANDLE mutex) { return static_cast<int>(reinterpret_cast<std::intptr_t>(mutex) - 1); }

// Ownership is an exclusive lock on a second file beside the name's, taken
// through an open file of its own for each holding thread, so threads of one
// process exclude each other as processes do. The kernel drops the lock of a
// process that dies.
struct Holding {
    int fd = -1;
    int depth = 0;
};
std::mutex g_holdingsLock;
std::map<std::pair<int, std::thread::id>, Holding> g_holdings;

std::string OwnerFileOf(HANDLE mutex)
{
    char path[PATH_MAX];
    const std::string link = "/proc/self/fd/" + std::to_string(FdOf(mutex));
    ssize_t length = ::readlink(link.c_str(), path, sizeof path - 1);
    if (length <= 0)
        return {};
    std::string file(path, static_cast<size_t>(length));
    const size_t slash = file.rfind('/');
    if (slash == std::string::npos || file.compare(slash + 1, 6, "mutex-") != 0)
        return {}; // an unnamed mutex, or no handle of ours
    return file + ".owner";
}

} // namespace

HANDLE CreateMutexW(const void*, BOOL, LPCWSTR name)
{
    SetLastError(0);
    if (!name || !*name)
        return ToHandle(::open("/dev/null", O_RDONLY | O_CLOEXEC)); // an unnamed mutex is never shared
    Guard guard;
    bool existed = false;
    int fd = OpenShared(name, existed);
    if (fd < 0)
        return nullptr;
    SetLastError(existed ? ERROR_ALREADY_EXISTS : 0);
    return ToHandle(fd);
}

HANDLE OpenMutexW(DWORD, BOOL, LPCWSTR name)
{
    if (!name || !*name)
        return nullptr;
    Guard guard;
    bool existed = false;
    int fd = OpenShared(name, existed);
    if (fd < 0)
        return nullptr;
    if (!existed) {
        ::close(fd);
        SetLastError(2); // ERROR_FILE_NOT_FOUND
        return nullptr;
    }
    return ToHandle(fd);
}

BOOL CloseMutexHandle(HANDLE mutex)
{
    if (!mutex)
        return FALSE;
    const int fd = FdOf(mutex);
    {
        // A handle closed while held leaves the mutex free (abandoned).
        std::lock_guard<std::mutex> lock(g_holdingsLock);
        for (auto it = g_holdings.begin(); it != g_holdings.end();) {
            if (it->first.first == fd) {
                ::close(it->second.fd);
                it = g_holdings.erase(it);
            } else {
                ++it;
            }
        }
    }
    return ::close(fd) == 0 ? TRUE : FALSE;
}

DWORD WaitForNamedMutex(HANDLE mutex, DWORD timeoutMs)
{
    if (!mutex)
        return WAIT_FAILED;
    const auto key = std::make_pair(FdOf(mutex), std::this_thread::get_id());
    {
        std::lock_guard<std::mutex> lock(g_holdingsLock);
        auto it = g_holdings.find(key);
        if (it != g_holdings.end()) {
            ++it->second.depth;
            return WAIT_OBJECT_0;
        }
    }
    const std::string file = OwnerFileOf(mutex);
    if (file.empty())
        return WAIT_FAILED;
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return WAIT_FAILED;
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            break;
        if (errno != EWOULDBLOCK && errno != EINTR) {
            ::close(fd);
            return WAIT_FAILED;
        }
        if (timeoutMs != 0xFFFFFFFF && Clock::now() >= deadline) {
            ::close(fd);
            return WAIT_TIMEOUT;
        }
        // flock has no timed wait; a short poll keeps the deadline.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    std::lock_guard<std::mutex> lock(g_holdingsLock);
    g_holdings[key] = Holding{fd, 1};
    return WAIT_OBJECT_0;
}

BOOL ReleaseNamedMutex(HANDLE mutex)
{
    if (!mutex)
        return FALSE;
    std::lock_guard<std::mutex> lock(g_holdingsLock);
    auto it = g_holdings.find(std::make_pair(FdOf(mutex), std::this_thread::get_id()));
    if (it == g_holdings.end())
        return FALSE;
    if (--it->second.depth == 0) {
        ::close(it->second.fd);
        g_holdings.erase(it);
    }
    return TRUE;
}
