/*
 * Passes each item of the shared cursor on under RoomItem's field names.
 */
#include "room_item.h"

bool RoomItemWalker::Next(RoomItem& item)
{
    ItemView view;
    if (!m_cursor.Next(view))
        return false;
    item.type = view.id;
    item.length = view.length;
    item.data = view.value;
    return true;
}
