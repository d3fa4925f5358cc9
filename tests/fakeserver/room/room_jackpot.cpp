/*
 * Lays out the last jackpot winner as a fixed-size record, the shorter overload filling in the
 * true byte lengths of both names.
 */
#include "room_jackpot.h"

#include "room_records.h"
#include "wire_bytes.h"

namespace fake {

namespace {

constexpr size_t kJackpotBytes = 140;

} // namespace

std::string WriteJackpotRecord(const JackpotWin& win, int32_t nameLength, int32_t roomLength)
{
    const std::string name = Utf16Bytes(win.name), room = Utf16Bytes(win.roomName);
    std::string out = Le32(win.userId) + Le32(win.prize) + Le32(0) + Le32(nameLength) + name + Le32(0) +
                      Le32(win.kindId) + Le32(roomLength) + room + Le32(0) + Le32(0);
    // Pads with zeros or cuts the tail; the room name survives whole while both names total at
    // most 112 bytes.
    out.resize(kJackpotBytes, '\0');
    return out;
}

std::string WriteJackpotRecord(const JackpotWin& win)
{
    return WriteJackpotRecord(win, static_cast<int32_t>(Utf16Bytes(win.name).size()),
                              static_cast<int32_t>(Utf16Bytes(win.roomName).size()));
}

} // namespace fake
