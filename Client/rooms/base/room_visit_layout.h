// The step of a room visit a layout replaces or adds to: the server's answer
// to an entry. A layout that has one implements this and hands itself to
// its room's visit; without one the visit's own handling runs.
#pragma once

#include "wintypes.h"

class IRoomVisitLayout {
public:
    // A layout that only adds to the answer's handling runs the visit's own
    // (CRoomVisit::OnEnterRoomResult) first.
    virtual void OnEnterRoomResult(LONG code, LONG roomId) = 0;

protected:
    ~IRoomVisitLayout() = default;
};
