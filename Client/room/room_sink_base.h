// A room sink that ignores every report; the room connection overrides the
// ones it acts on, so a slot added to the list needs no change here.
#pragma once

#include "room_sink.h"

class CRoomSinkBase : public IRoomSink {
public:
#define ROOM_SINK_EMPTY_SLOT(name, params, args) void name params override {}
    QUILLET_ROOM_SINK_SLOTS(ROOM_SINK_EMPTY_SLOT)
#undef ROOM_SINK_EMPTY_SLOT

protected:
    ~CRoomSinkBase() = default;
};
