// The table of client main windows that every process of the user loading
// the bridge shares: each client registers its main window for its process,
// and a bridge looks up the window of its own process, else the one
// registered last. 2,048 bytes of shared memory under a named mutex.
#pragma once

#include "wintypes.h"

#include <cstdint>
#include <functional>
#include <string>

namespace skelder {

constexpr size_t kTableBytes = 2048;
constexpr size_t kTableEntries = 20;
constexpr uint32_t kTableMagic = 0x11111111;

// The layout, on a block of kTableBytes (little-endian words): magic,
// version, count, reserved, lastWindow, then 20 entries of window and
// process id; an entry whose process id is 0 is free.
struct TableEntry {
    uint32_t window;
    uint32_t processId;
};
void InitTable(uint8_t* block);
uint32_t TableCount(const uint8_t* block);
uint32_t TableLastWindow(const uint8_t* block);
TableEntry TableEntryAt(const uint8_t* block, size_t index);
// Stores the window for the process: into its own entry when it has one,
// else into the first free entry or the first whose window is gone, met in
// that order, as a new registration. A full table of live windows keeps
// nothing.
void RegisterInTable(uint8_t* block, uint32_t window, uint32_t processId,
                     const std::function<bool(uint32_t window)>& windowExists);
// The process's window, else lastWindow (0 when none was ever registered).
uint32_t FindInTable(const uint8_t* block, uint32_t processId);

class CAppWindowTable {
public:
    CAppWindowTable();
    ~CAppWindowTable();
    CAppWindowTable(const CAppWindowTable&) = delete;
    CAppWindowTable& operator=(const CAppWindowTable&) = delete;

    // 1 when stored (or the table is full), 0 when the table could not be
    // opened or locked within 500 ms.
    int Register(HWND window, DWORD processId);
    // Null when none, or when the table could not be opened or locked.
    HWND FindWindow(DWORD processId);
    // True unless the wait timed out.
    bool Lock(DWORD milliseconds);
    void Unlock();
    void Close();

    // The shared memory's name for this user and runtime folder.
    static std::string SharedName();

private:
    bool Open();

    HANDLE m_mutex = nullptr;
    int m_fd = -1;
    uint8_t* m_view = nullptr;
};

} // namespace skelder
