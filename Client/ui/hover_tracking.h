// The pointer arriving at and leaving a window, from the platform's mouse
// tracking: the first move asks for hover and leave notices (hover after
// 1 ms). Windows feed it every message after their default handling and run
// their hooks on what it answers.
#pragma once

#include "cwnd.h"

class CHoverTracking {
public:
    enum Event { None, Arrived, Left };
    Event OnMessage(CWnd* window, UINT message);
    bool IsTracking() const { return m_tracking; }
    bool IsHovering() const { return m_hovering; }

private:
    bool m_tracking = false;
    bool m_hovering = false;
};
