// Mic events listed before the viewer's own entry: they wait for it, then
// replay in their order, as if they had just happened.
#pragma once

#include "management_records.h"

#include <mutex>
#include <vector>

class CHeldMicEvents {
public:
    // True when the event is held (the viewer has not entered yet).
    bool HoldUntilReady(const MicRequestRecord& change)
    {
        std::lock_guard<std::mutex> hold(m_lock);
        if (m_bReady)
            return false;
        m_held.push_back(change);
        return true;
    }
    // The viewer is in: what was held, in arrival order.
    std::vector<MicRequestRecord> Release()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_bReady = true;
        std::vector<MicRequestRecord> held;
        held.swap(m_held);
        return held;
    }
    void Reset()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_bReady = false;
        m_held.clear();
    }
    bool IsReady() const
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_bReady;
    }
    size_t HeldCount() const
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_held.size();
    }

private:
    mutable std::mutex m_lock;
    bool m_bReady = false;
    std::vector<MicRequestRecord> m_held;
};
