/*
 * Takes the existence of the named mutex as the sign of a running download: Begin probes for the
 * name, then creates it, and End closes the handle.
 */
#include "event_download_gate.h"

#include "named_mutex.h"

bool CEventDownloadGate::Begin()
{
    if (m_hMutex)
        return false;
    if (HANDLE other = OpenMutexW(MUTEX_ALL_ACCESS, FALSE, kEventMutexName)) {
        CloseMutexHandle(other);
        return false;
    }
    m_hMutex = CreateMutexW(nullptr, TRUE, kEventMutexName);
    return m_hMutex != nullptr;
}

void CEventDownloadGate::End()
{
    if (!m_hMutex)
        return;
    CloseMutexHandle(m_hMutex);
    m_hMutex = nullptr;
}
