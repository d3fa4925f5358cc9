// The top-screen room runs the standard room's mic machine with two
// differences: a badge alone does not open consent seats, and the manager
// bar's buttons are set only through the viewer's own mic buttons. Its host
// answers the target from the mic queue bar (UpdateQueue) and asks the queue
// bar for the next entry (WalkQueue, none).
#pragma once

#include "std_room_mic_events.h"

constexpr StdRoomMicPolicy kTopScreenMicPolicy{.badgeOnConsentSeats = false,
                                               .managerButtonsFollowPrivateSeat = false};
