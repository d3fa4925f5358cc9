// The mic side of a room's reset, the same in every room window: the room's
// seats, its mic machine and the manager bar's mic buttons back to their
// start, and the staff list emptied.
#pragma once

#include "room_staff_present.h"

template <class Room, class MicEvents, class ManagerBar>
void ResetRoomMics(Room& room, MicEvents& micEvents, ManagerBar* managerBar, CRoomStaffPresent& staff)
{
    room.ResetMicState();
    micEvents.Reset();
    if (managerBar)
        managerBar->ResetMicButtons(3);
    staff.Clear();
}
