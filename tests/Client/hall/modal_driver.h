// Runs code inside a modal loop: a window-less timer waits for the shown
// top-level window with the title, then hands it over once. The code ends
// the loop itself (a click, a close); a watchdog fails the wait otherwise.
#pragma once

#include "cwnd.h"
#include "ui_testing.h"

#include <functional>
#include <gtest/gtest.h>

class ModalDriver {
public:
    ModalDriver(const char16_t* title, std::function<void(CWnd*)> act) : m_title(title), m_act(std::move(act))
    {
        s_current = this;
        m_timer = ::SetTimer(nullptr, 0, 10, &ModalDriver::Tick);
    }
    ~ModalDriver()
    {
        ::KillTimer(nullptr, m_timer);
        s_current = nullptr;
        EXPECT_TRUE(m_done) << "the modal window never showed";
    }

private:
    static void Tick(HWND, UINT, UINT_PTR, DWORD)
    {
        ModalDriver* d = s_current;
        if (!d || d->m_done)
            return;
        HWND found = FindWindowW(nullptr, d->m_title);
        CWnd* window = CWnd::FromHandle(found);
        if (!window || !window->IsWindowVisible())
            return;
        d->m_done = true;
        ::KillTimer(nullptr, d->m_timer);
        uitest::Pump();
        d->m_act(window);
    }

    static inline ModalDriver* s_current = nullptr;
    const char16_t* m_title;
    std::function<void(CWnd*)> m_act;
    UINT_PTR m_timer = 0;
    bool m_done = false;
};
