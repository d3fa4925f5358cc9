/*
 * Turns a room list frame into channel and room records with a small state machine over the TLV
 * items. Opening a record appends it to its list, field items fill the last element, and closing
 * keeps it there. A record still open at the next open item or at the end of the body is removed
 * again, so the lists hold closed records only.
 */
#include "room_list.h"

#include "text_fields.h"
#include "tlv_item.h"

#include <algorithm>

namespace {

constexpr SHORT kOpen = 70;
constexpr SHORT kClose = 71;
// An open and a close item at least: what a record takes of the body.
constexpr size_t kSmallestRecord = 16;

enum class Open { None, Channel, Room };

// Texts are handled before the integer check because they carry none. A repeated tag overwrites
// the earlier value.
void DecodeChannelField(const TlvItem& item, HallChannelRecord& c)
{
    switch (item.tag) {
    case 73: Utf8ToWideField(c.name, item.Bytes()); return;
    case 78: Utf8ToWideField(c.text, item.Bytes()); return;
    default: break;
    }
    if (!item.HasInt())
        return;
    LONG v = item.Int();
    switch (item.tag) {
    case 72: c.channelId = v; break;
    case 74: c.tag74 = static_cast<SHORT>(v); break;
    // The cast keeps the low 8 bits: 300 would be stored as 44.
    case 75: c.tag75 = static_cast<BYTE>(v); break;
    case 76: c.tag76 = static_cast<BYTE>(v); break;
    case 77: c.tag77 = v; break;
    case 79: c.tag79 = v; break;
    default: break;
    }
}

void DecodeRoomField(const TlvItem& item, HallRoomRecord& r)
{
    switch (item.tag) {
    case 102: Utf8ToWideField(r.name, item.Bytes()); return;
    case 112: Utf8ToWideField(r.secondName, item.Bytes()); return;
    default: break;
    }
    if (!item.HasInt())
        return;
    LONG v = item.Int();
    switch (item.tag) {
    case 100: r.tag100 = v; break;
    case 101: r.roomId = v; break;
    case 103: r.roomKind = v; break;
    case 104: r.partnerId = v; break;
    case 105: r.sortOrder = v; break;
    case 106: r.tag106 = v; break;
    case 107: r.tag107 = v; break;
    case 108: r.status = v; break;
    case 109: r.tag109 = v; break;
    case 110: r.tag110 = v; break;
    case 111: r.tag111 = v; break;
    case 113: r.tag113 = static_cast<BYTE>(v); break;
    case 114: r.tag114 = static_cast<SHORT>(v); break;
    default: break;
    }
}

// The announced number, bounded by what the body can hold, so that a wild
// header cannot make a huge allocation.
size_t Capacity(LONG announced, size_t bodySize)
{
    // Zero and negative numbers give 0 before the cast, which would turn a negative one into a
    // huge size. With 100 announced and a body of 160 bytes the result is 160 / 16 = 10.
    return announced <= 0 ? 0 : std::min(static_cast<size_t>(announced), bodySize / kSmallestRecord);
}

} // namespace

RoomList DecodeRoomList(const PacketHeader& header, const BYTE* body, size_t bodySize)
{
    RoomList list;
    list.version = header.word[7];
    const size_t channelCapacity = Capacity(header.word[5], bodySize);
    const size_t roomCapacity = Capacity(header.word[6], bodySize);
    list.channels.reserve(channelCapacity);
    list.rooms.reserve(roomCapacity);
    // The open record is the one past the closed ones of its kind; one that
    // is never closed does not count.
    Open open = Open::None;
    // Relies on the open record being the last of its list, which holds because at most one record
    // is open at a time.
    auto dropOpen = [&] {
        if (open == Open::Channel)
            list.channels.pop_back();
        else if (open == Open::Room)
            list.rooms.pop_back();
        open = Open::None;
    };
    TlvWalker walker(body, bodySize);
    TlvItem item;
    while (walker.Next(item)) {
        if (item.tag == kOpen) {
            LONG kind = item.HasInt() ? item.Int() : 0;
            // Comes before the capacity test so that an unclosed record does not use up a place.
            // With one channel announced, an open, id 5, open, id 6, close leaves channel 6 alone.
            dropOpen();
            // Another kind, or a list at its capacity, opens nothing, and the fields up to the
            // next open item are skipped.
            if (kind == 1 && list.channels.size() < channelCapacity) {
                list.channels.emplace_back();
                open = Open::Channel;
            } else if (kind == 2 && list.rooms.size() < roomCapacity) {
                list.rooms.emplace_back();
                open = Open::Room;
            }
            continue;
        }
        if (item.tag == kClose) {
            // The record is already in its list; leaving the open state is what makes dropOpen
            // spare it.
            open = Open::None;
            continue;
        }
        if (open == Open::Channel)
            DecodeChannelField(item, list.channels.back());
        else if (open == Open::Room)
            DecodeRoomField(item, list.rooms.back());
    }
    dropOpen();
    return list;
}
