/*
 * Hands out views that point into the body, checking each item against the bytes left before
 * stepping over it.
 */
#include "item_cursor.h"

#include "byte_order.h"

bool ItemCursor::Next(ItemView& item)
{
    if (m_left < 4)
        return false;
    WORD length = GetLE16(m_next + 2);
    // At least 4 bytes are left here, so the subtraction cannot wrap.
    if (static_cast<size_t>(length) > m_left - 4) {
        m_left = 0;
        return false;
    }
    item.id = static_cast<SHORT>(GetLE16(m_next));
    item.length = length;
    item.value = m_next + 4;
    m_next += 4 + static_cast<size_t>(length);
    m_left -= 4 + static_cast<size_t>(length);
    return true;
}
