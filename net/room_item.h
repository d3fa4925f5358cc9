// RoomItem: the typed item of room protocol bodies, int16 type, uint16
// length, then the data, which for most types is a whole number of
// fixed-size records.
#pragma once

#include "item_cursor.h"

struct RoomItem {
    SHORT type = 0;
    WORD length = 0;
    const BYTE* data = nullptr;

    // Whole records of the given size in the data; a rest is ignored.
    size_t RecordCount(size_t recordSize) const { return recordSize ? length / recordSize : 0; }
};

// Walks the RoomItems of a body (see ItemCursor for where the walk stops).
class RoomItemWalker {
public:
    RoomItemWalker(const BYTE* body, size_t size) : m_cursor(body, size) {}
    bool Next(RoomItem& item);

private:
    ItemCursor m_cursor;
};
