// The walk shared by the hall protocol's TlvItem and the room protocol's
// RoomItem: int16 id, uint16 length, then the value; the next item starts
// 4 + length bytes further on. The walk stops when the body is used up or
// an item (or its 4-byte head) would run past the end.
#pragma once

#include "wintypes.h"

#include <cstddef>

struct ItemView {
    SHORT id = 0;
    WORD length = 0;
    const BYTE* value = nullptr;
};

class ItemCursor {
public:
    ItemCursor(const BYTE* body, size_t size) : m_next(body), m_left(body ? size : 0) {}

    // The next whole item; false at the end of the body or at an item that
    // does not fit in what is left.
    bool Next(ItemView& item);
    // Bytes not walked yet.
    size_t remaining() const { return m_left; }

private:
    const BYTE* m_next;
    size_t m_left;
};
