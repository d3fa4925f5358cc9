#include "crash_memory.h"

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace crash_memory {

namespace {

int g_pipe[2] = {-1, -1};

// Large processes (a browser engine among them) map a few thousand areas.
constexpr size_t kMapsBytes = 1 << 20;
char g_maps[kMapsBytes];
size_t g_mapsLength = 0;

std::uintptr_t ParseHex(char*& p)
{
    std::uintptr_t v = 0;
    for (;; ++p) {
        char c = *p;
        unsigned d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : 16;
        if (d == 16)
            return v;
        v = v << 4 | d;
    }
}

void SkipField(char*& p)
{
    while (*p && *p != ' ' && *p != '\n')
        ++p;
    while (*p == ' ')
        ++p;
}

} // namespace

bool Prepare()
{
    if (g_pipe[0] >= 0)
        return true;
    return pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) == 0;
}

// The kernel copies from our memory into the pipe and answers EFAULT for
// an address that is not readable, where a plain load would fault again.
size_t SafeRead(void* target, std::uintptr_t address, size_t length)
{
    if (g_pipe[0] < 0)
        return 0;
    char* out = static_cast<char*>(target);
    size_t done = 0;
    while (done < length) {
        std::uintptr_t from = address + done;
        size_t chunk = 4096 - (from & 4095); // never across a page
        if (chunk > length - done)
            chunk = length - done;
        // Raw system calls: a sanitizer's wrapper of write would check the
        // bytes itself, and they may be a stack's red zones.
        long n = syscall(SYS_write, g_pipe[1], from, chunk);
        if (n <= 0)
            break;
        long got = syscall(SYS_read, g_pipe[0], out + done, static_cast<size_t>(n));
        if (got != n)
            break;
        done += static_cast<size_t>(n);
    }
    return done;
}

bool Load()
{
    g_mapsLength = 0;
    int fd = open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    for (;;) {
        if (g_mapsLength + 1 >= kMapsBytes)
            break;
        ssize_t n = read(fd, g_maps + g_mapsLength, kMapsBytes - 1 - g_mapsLength);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        g_mapsLength += static_cast<size_t>(n);
    }
    close(fd);
    // A line cut by a full buffer is dropped.
    while (g_mapsLength > 0 && g_maps[g_mapsLength - 1] != '\n')
        --g_mapsLength;
    g_maps[g_mapsLength] = 0;
    return g_mapsLength > 0;
}

// Lines are "start-end perms offset dev inode   path"; the line end becomes
// the path's terminator the first time a line is read, and ends the line
// just as well on later walks.
bool Next(int& cursor, Mapping& mapping)
{
    if (cursor < 0 || static_cast<size_t>(cursor) >= g_mapsLength)
        return false;
    char* p = g_maps + cursor;
    char* lineEnd = p;
    while (*lineEnd && *lineEnd != '\n')
        ++lineEnd;
    size_t next = static_cast<size_t>(lineEnd - g_maps) + 1;
    *lineEnd = 0;
    mapping.start = ParseHex(p);
    if (*p == '-')
        ++p;
    mapping.end = ParseHex(p);
    while (*p == ' ')
        ++p;
    mapping.readable = *p == 'r';
    SkipField(p); // perms
    mapping.offset = ParseHex(p);
    while (*p == ' ')
        ++p;
    SkipField(p); // device
    SkipField(p); // inode
    mapping.path = p;
    cursor = static_cast<int>(next);
    return true;
}

bool Find(std::uintptr_t address, Mapping& mapping)
{
    int cursor = 0;
    while (Next(cursor, mapping))
        if (address >= mapping.start && address < mapping.end)
            return true;
    return false;
}

bool IsImageStart(const Mapping& m)
{
    char magic[4];
    return m.offset == 0 && m.path[0] == '/' && m.readable && SafeRead(magic, m.start, 4) == 4 &&
           std::memcmp(magic, "\x7f" "ELF", 4) == 0;
}

std::uintptr_t ImageEnd(int cursor, const Mapping& m)
{
    std::uintptr_t end = m.end;
    Mapping next;
    while (Next(cursor, next) && std::strcmp(next.path, m.path) == 0)
        end = next.end;
    return end;
}

} // namespace crash_memory
