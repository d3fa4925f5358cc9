/*
 * Serves as a window without a screen, using the thread's message queue and a table of timers. Run
 * waits for a message or the nearest due time, dispatches one message at a time, and ticks timers
 * only when none is waiting. Post may be called from another thread; the timer table has no lock
 * and belongs to the loop's thread.
 */
#include "message_loop.h"

#include "textconv.h"
#include "threadqueue.h"
#include "ticks.h"
#include "update_messages.h"

#include <cstdio>
#include <vector>

CMessageLoopWindow::CMessageLoopWindow(bool echoStatus) : m_echo(echoStatus), m_threadId(GetCurrentThreadId())
{
    MSG msg;
    PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE); // the queue exists before the worker posts
}

void CMessageLoopWindow::SetStatusText(const CString& text)
{
    if (m_echo)
        std::fprintf(stderr, "%s\n", WideToUtf8(text.str()).c_str());
}

bool CMessageLoopWindow::AskRetry(const CString& text)
{
    SetStatusText(text);
    return false;
}

void CMessageLoopWindow::Post(UINT message, WPARAM wParam, LPARAM lParam)
{
    PostThreadMessageW(m_threadId, message, wParam, lParam);
}

void CMessageLoopWindow::SetTimer(UINT_PTR id, UINT periodMs)
{
    m_timers[id] = {periodMs, GetTickCount() + periodMs};
}

void CMessageLoopWindow::KillTimer(UINT_PTR id)
{
    m_timers.erase(id);
}

void CMessageLoopWindow::Quit()
{
    PostQuitMessage(0);
}

void CMessageLoopWindow::Run(const Dispatch& dispatch)
{
    for (;;) {
        DWORD wait = INFINITE;
        DWORD now = GetTickCount();
        for (const auto& [id, t] : m_timers) {
            // The signed difference survives the tick counter's wrap: due 0x10 at now 0xFFFFFFF0
            // leaves 32 ms, and an overdue timer gives 0.
            DWORD left = static_cast<LONG>(t.due - now) > 0 ? t.due - now : 0;
            wait = left < wait ? left : wait;
        }
        MSG msg;
        if (WaitThreadMessage(wait) && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT)
                return;
            dispatch(msg.message, msg.wParam, msg.lParam);
            continue;
        }
        // Timers fire only when no message waits, as on Windows.
        now = GetTickCount();
        // Ids are collected first because a dispatched tick may add or erase timers, which would
        // upset iteration over the map.
        std::vector<UINT_PTR> due;
        for (auto& [id, t] : m_timers) {
            if (static_cast<LONG>(now - t.due) >= 0) {
                t.due = now + t.periodMs;
                due.push_back(id);
            }
        }
        for (UINT_PTR id : due)
            if (m_timers.count(id)) // an earlier tick may have killed it
                dispatch(WM_TIMER, id, 0);
    }
}
