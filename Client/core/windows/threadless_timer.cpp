/*
 * Maps platform timer ids to objects, because a timer without a window hands its callback only the
 * id. The first object creates the map and the last one deletes it, so Start and Stop can use it
 * unchecked.
 */
#include "threadless_timer.h"

#include "winuser.h"

#include <map>

namespace {

// Exists while any timer object does.
std::map<UINT_PTR, CThreadlessTimer*>* g_timers = nullptr;
int g_liveTimers = 0;

} // namespace

CThreadlessTimer::CThreadlessTimer()
{
    if (g_liveTimers++ == 0)
        g_timers = new std::map<UINT_PTR, CThreadlessTimer*>;
}

CThreadlessTimer::~CThreadlessTimer()
{
    // Stop needs the map, so it runs before the count drops.
    Stop();
    if (--g_liveTimers == 0) {
        delete g_timers;
        g_timers = nullptr;
    }
}

BOOL CThreadlessTimer::Start(UINT periodMs)
{
    Stop();
    UINT_PTR id = ::SetTimer(nullptr, 0, periodMs, &CThreadlessTimer::TimerProc);
    if (id == 0)
        return FALSE;
    m_id = id;
    (*g_timers)[id] = this;
    return TRUE;
}

BOOL CThreadlessTimer::Stop()
{
    if (m_id == 0)
        return FALSE;
    g_timers->erase(m_id);
    BOOL killed = ::KillTimer(nullptr, m_id);
    m_id = 0;
    return killed;
}

int CThreadlessTimer::LiveCount() { return g_liveTimers; }

void CThreadlessTimer::TimerProc(HWND, UINT, UINT_PTR id, DWORD)
{
    if (!g_timers)
        return;
    // A late tick of a stopped timer finds no entry and is dropped. The iterator is not used after
    // OnTimer, which may stop the timer and erase its entry.
    auto it = g_timers->find(id);
    if (it != g_timers->end())
        it->second->OnTimer();
}
