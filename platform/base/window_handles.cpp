/*
 * Hands out window numbers from blocks of 4096 that processes reserve through a counter file, so
 * the file is touched only when a block is used up.
 */
#include "window_handles.h"

#include "runtime_folder.h"

#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/file.h>
#include <unistd.h>

namespace {

constexpr long kFirst = 0x10000;
constexpr long kLast = 0x7FFF0000;
constexpr long kBlock = 4096;

// Takes the next block of numbers from the user's shared counter.
long ReserveBlock()
{
    // Needs no lock of its own, because AllocateWindowHandle calls this function under its mutex.
    static long fallback = kFirst;
    int fd = ::open((UserRuntimeFolder() + "window-handles").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return fallback += kBlock;
    ::flock(fd, LOCK_EX);
    char buf[32] = {};
    // The exclusive lock spans the read and the write, so two processes cannot reserve the same
    // block; close releases it.
    ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
    long next = n > 0 ? std::strtol(buf, nullptr, 10) : kFirst;
    // Text that is no number parses as 0 and restarts at kFirst, as does a counter without room
    // for a whole block.
    if (next < kFirst || next > kLast - kBlock)
        next = kFirst;
    std::string text = std::to_string(next + kBlock);
    if (::ftruncate(fd, 0) == 0)
        (void)::pwrite(fd, text.data(), text.size(), 0);
    ::close(fd);
    return next;
}

} // namespace

HWND AllocateWindowHandle()
{
    static std::mutex lock;
    static long next = 0;
    static long end = 0;
    std::lock_guard<std::mutex> g(lock);
    if (next >= end) {
        next = ReserveBlock();
        end = next + kBlock;
    }
    return WindowHandleFromNumber(next++);
}
