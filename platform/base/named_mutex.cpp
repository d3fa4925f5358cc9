#include "named_mutex.h"

#include "lasterror.h"
#include "runtime_folder.h"
#include "textconv.h"

#include <fcntl.h>
#include <sys/file.h>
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
    int fd = static_cast<int>(reinterpret_cast<std::intptr_t>(mutex) - 1);
    return ::close(fd) == 0 ? TRUE : FALSE;
}
