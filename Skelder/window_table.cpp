/*
 * Keeps a table of windows and their process ids in POSIX shared memory and finds the window for a
 * process. The free functions read and write the words of a bare block and do no locking;
 * CAppWindowTable maps the block on first use and holds the named mutex around each access to it.
 * An open object also holds a shared flock through m_fd, by which a later Open can tell a table in
 * use from one left behind.
 */
#include "window_table.h"

#include "cross_process_send.h"
#include "named_mutex.h"
#include "runtime_folder.h"
#include "window_handles.h"

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace skelder {

namespace {

constexpr size_t kCountOffset = 8;
constexpr size_t kLastWindowOffset = 16;
constexpr size_t kEntriesOffset = 20;
constexpr DWORD kLockMs = 500;

// Put together byte by byte, so the layout is the same whatever the host's byte order and needs no
// alignment.
uint32_t Word(const uint8_t* block, size_t offset)
{
    return uint32_t(block[offset]) | uint32_t(block[offset + 1]) << 8 | uint32_t(block[offset + 2]) << 16 |
           uint32_t(block[offset + 3]) << 24;
}

void SetWord(uint8_t* block, size_t offset, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        block[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

// The last entry, index 19, begins at 20 + 8 * 19 = 172 and ends at 180, well inside the 2048
// bytes.
size_t EntryOffset(size_t index) { return kEntriesOffset + 8 * index; }

void SetEntry(uint8_t* block, size_t index, uint32_t window, uint32_t processId)
{
    SetWord(block, EntryOffset(index), window);
    SetWord(block, EntryOffset(index) + 4, processId);
}

} // namespace

// Leaves the last window's word as it is; Open clears the whole block before it calls this.
void InitTable(uint8_t* block)
{
    SetWord(block, 0, kTableMagic);
    SetWord(block, 4, 1);
    SetWord(block, kCountOffset, 0);
    std::memset(block + EntryOffset(0), 0, 8 * kTableEntries);
}

uint32_t TableCount(const uint8_t* block) { return Word(block, kCountOffset); }
uint32_t TableLastWindow(const uint8_t* block) { return Word(block, kLastWindowOffset); }

TableEntry TableEntryAt(const uint8_t* block, size_t index)
{
    return {Word(block, EntryOffset(index)), Word(block, EntryOffset(index) + 4)};
}

void RegisterInTable(uint8_t* block, uint32_t window, uint32_t processId,
                     const std::function<bool(uint32_t)>& windowExists)
{
    // kTableEntries stands for "no place found yet".
    size_t candidate = kTableEntries;
    for (size_t i = 0; i < kTableEntries; ++i) {
        const TableEntry entry = TableEntryAt(block, i);
        // The search runs on after a place is found, since the process's own entry may come later
        // and a second one must not be made. An update in place changes neither the count nor the
        // last window.
        if (entry.processId == processId && processId != 0) {
            SetEntry(block, i, window, processId);
            return;
        }
        // With a place in hand the later windows are not probed, so a call clears one dead entry
        // at most.
        if (candidate != kTableEntries)
            continue;
        if (entry.processId == 0) {
            candidate = i;
        } else if (!windowExists(entry.window)) {
            SetEntry(block, i, 0, 0);
            candidate = i;
        }
    }
    if (candidate == kTableEntries)
        return;
    SetWord(block, kLastWindowOffset, window);
    SetEntry(block, candidate, window, processId);
    // Counts registrations, not live entries: clearing a dead entry does not lower it, so it can
    // pass 20. Places are filled from the front, so the entries in use lie below the count.
    SetWord(block, kCountOffset, TableCount(block) + 1);
}

uint32_t FindInTable(const uint8_t* block, uint32_t processId)
{
    const uint32_t count = TableCount(block);
    // The second bound is needed because the count can exceed the number of entries.
    for (size_t i = 0; i < count && i < kTableEntries; ++i) {
        const TableEntry entry = TableEntryAt(block, i);
        if (entry.processId != 0 && entry.processId == processId)
            return entry.window;
    }
    return TableLastWindow(block);
}

CAppWindowTable::CAppWindowTable() : m_mutex(CreateMutexW(nullptr, FALSE, u"LANMOOR_SKELDER_MUTEX")) {}

CAppWindowTable::~CAppWindowTable() { Close(); }

std::string CAppWindowTable::SharedName()
{
    // One table per user and runtime folder: tests and other desktops of the
    // user keep theirs apart.
    uint64_t hash = 14695981039346656037ull;
    // Processes meet only if they compute the same name, so these steps must not differ between
    // builds that share a table. The unsigned type keeps bytes above 0x7F alike on each platform,
    // and the product wraps at 64 bits.
    for (unsigned char c : UserRuntimeFolder()) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    char suffix[24];
    std::snprintf(suffix, sizeof suffix, "%016llx", static_cast<unsigned long long>(hash));
    return "/lanmoor_map_file" + std::to_string(::getuid()) + "-" + suffix;
}

bool CAppWindowTable::Lock(DWORD milliseconds) { return WaitForNamedMutex(m_mutex, milliseconds) == WAIT_OBJECT_0; }

void CAppWindowTable::Unlock() { ReleaseNamedMutex(m_mutex); }

bool CAppWindowTable::Open()
{
    if (m_view)
        return true;
    // A hung holder must not freeze the caller: later calls try again.
    if (!Lock(kLockMs))
        return false;
    const std::string name = SharedName();
    int fd = ::shm_open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    struct stat info {};
    // O_CREAT also opens an object that already exists, whatever its owner or mode. It is used
    // only if it belongs to this user, gives no rights to others, and is either new (size 0) or
    // exactly the table's size.
    bool usable = fd >= 0 && ::fstat(fd, &info) == 0 && info.st_uid == ::getuid() && (info.st_mode & 077) == 0 &&
                  (info.st_size == 0 || info.st_size == static_cast<off_t>(kTableBytes));
    // Every user holds a shared lock on it; when no one else does, the
    // processes that used it are gone and it starts again as new.
    bool alone = false;
    if (usable) {
        // The exclusive lock is granted only when no other open descriptor holds the shared one.
        // The next line replaces it with the shared lock; the mutex keeps another Open from coming
        // between the two.
        alone = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        usable = ::flock(fd, LOCK_SH) == 0;
    }
    // A new object has no length, and touching a mapping beyond its end raises SIGBUS.
    if (usable && info.st_size == 0)
        usable = ::ftruncate(fd, kTableBytes) == 0;
    void* view = usable ? ::mmap(nullptr, kTableBytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0) : MAP_FAILED;
    if (view == MAP_FAILED) {
        if (fd >= 0)
            ::close(fd);
        Unlock();
        return false;
    }
    // The descriptor stays open after the mapping because closing it would give up the flock that
    // marks the table as in use.
    m_fd = fd;
    m_view = static_cast<uint8_t*>(view);
    if (alone) {
        std::memset(m_view, 0, kTableBytes);
        InitTable(m_view);
    }
    Unlock();
    return true;
}

int CAppWindowTable::Register(HWND window, DWORD processId)
{
    // Open takes and releases the mutex itself, so it must come before Lock; a first call may
    // therefore wait 500 ms twice.
    if (!Open() || !Lock(kLockMs))
        return 0;
    // The window probe runs while the mutex is held, so other processes wait for it.
    RegisterInTable(m_view, static_cast<uint32_t>(WindowHandleNumber(window)), processId, [](uint32_t w) {
        return IsCrossProcessWindow(WindowHandleFromNumber(static_cast<long>(w))) != FALSE;
    });
    Unlock();
    return 1;
}

HWND CAppWindowTable::FindWindow(DWORD processId)
{
    if (!Open() || !Lock(kLockMs))
        return nullptr;
    const uint32_t window = FindInTable(m_view, processId);
    Unlock();
    return WindowHandleFromNumber(static_cast<long>(window));
}

// Each member is reset once released, so the destructor's call after an explicit Close does
// nothing. Closing m_fd also drops the shared flock.
void CAppWindowTable::Close()
{
    if (m_view)
        ::munmap(m_view, kTableBytes);
    m_view = nullptr;
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (m_mutex)
        CloseMutexHandle(m_mutex);
    m_mutex = nullptr;
}

} // namespace skelder
