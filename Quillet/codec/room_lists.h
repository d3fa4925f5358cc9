// The two list forms of room data: the user update list (item 34 and
// notification 21) and the value list (item 36 and notification 20). Both
// stay inside the data they are given: an entry that is empty or runs past
// the end, or a sub-item that runs past its entry, ends the walk.
#pragma once

#include "room_records.h"
#include "room_user_record.h"

#include <cstddef>

// Calls onEntry(record, kind) for each entry: kind 1 after a host level
// (tag 8), 2 after a second value (tag 7), else 0.
template <class OnEntry>
void WalkUserUpdates(const BYTE* data, size_t length, OnEntry onEntry);

// False when the data is shorter than its 4-byte total: no list then.
// A total that differs from the length gives an empty list and value 0.
bool ReadValueList(const BYTE* data, size_t length, LONG& value, RoomValueList& list);

// One entry of the user update list: its sub-items into a zeroed record.
LONG ReadUserUpdateEntry(const BYTE* entry, size_t length, RoomUserRecord& record);

template <class OnEntry>
void WalkUserUpdates(const BYTE* data, size_t length, OnEntry onEntry)
{
    size_t p = 0;
    while (p + 2 <= length) {
        WORD filler = static_cast<WORD>(data[p] | (data[p + 1] << 8));
        p += 2;
        if (filler != 0)
            continue;
        if (p + 2 > length)
            return;
        SHORT n = static_cast<SHORT>(data[p] | (data[p + 1] << 8));
        p += 2;
        // An empty entry is an entry all the same: a zeroed record of kind 0.
        if (n < 0 || static_cast<size_t>(n) > length - p)
            return;
        RoomUserRecord record{};
        LONG kind = ReadUserUpdateEntry(data + p, static_cast<size_t>(n), record);
        p += static_cast<size_t>(n);
        onEntry(record, kind);
    }
}
