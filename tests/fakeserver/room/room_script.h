// A room script: timed pushes the fake room server sends a room, one a
// line, each at its seconds after the room first has a connected member:
//
//   SECONDS gift ROOM SENDER:NAME RECEIVER:NAME PROP COUNT [NOTE]
//   SECONDS broadcast ROOM TEXT            a system broadcast (horn kind 1)
//   SECONDS manager-horn ROOM NAME TEXT    a manager's message (horn kind 4)
//   SECONDS horn ROOM NAME TEXT            a horn (item 26)
//   SECONDS car ROOM USER NUMBER NAME      an entrance car
//   SECONDS user ROOM ID NAME ROLE [WORDB [WORDA [WEEK [MONTH]]]]
//                                          a ranked user comes in (role word,
//                                          event badges, star-list bits)
//   SECONDS item ROOM TYPE HEX             any item
//   SECONDS notice ROOM SUB HEX            any notice (0x200E)
//
// Numbers may be written in hexadecimal (0x...); texts run to the line's end;
// "#" starts a comment line.
#pragma once

#include "room_wire.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace fake {

struct TimedPush {
    double atSeconds = 0;
    int32_t roomId = 0;
    std::string frame;              // sent to every member; empty for an arrival alone
    std::optional<WireUser> arrival; // a resident who comes in
};

// The pushes of a script, in its order; false with `error` naming the line when one is bad.
bool ReadRoomScript(const std::string& text, std::vector<TimedPush>& out, std::string& error);

} // namespace fake
