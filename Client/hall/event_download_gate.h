// Keeps two running clients from fetching event pictures at once: the
// first holds the named mutex "LanmoorEvent" while it downloads, and a
// second that finds it skips its own download for this run.
#pragma once

#include "wintypes.h"

constexpr const char16_t* kEventMutexName = u"LanmoorEvent";

class CEventDownloadGate {
public:
    CEventDownloadGate() = default;
    ~CEventDownloadGate() { End(); }
    CEventDownloadGate(const CEventDownloadGate&) = delete;
    CEventDownloadGate& operator=(const CEventDownloadGate&) = delete;

    // False when another client (or an earlier download) holds the mutex.
    bool Begin();
    // Closes the mutex once; a second call, or one without Begin, does nothing.
    void End();
    bool IsHeld() const { return m_hMutex != nullptr; }

private:
    HANDLE m_hMutex = nullptr;
};
