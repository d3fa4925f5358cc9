// The timers a window's rules start and stop; the window runs them, tests
// record them.
#pragma once

#include "wintypes.h"

class IModelTimers {
public:
    virtual ~IModelTimers() = default;
    virtual void Start(UINT id, UINT ms) = 0;
    virtual void Stop(UINT id) = 0;
    virtual bool Running(UINT id) const = 0;
};
