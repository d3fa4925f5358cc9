/*
 * Turns tagged items into bytes and back through the little-endian helpers: walking copies a
 * cursor's view into the item without copying the value bytes, and writing appends to the caller's
 * vector.
 */
#include "tlv_item.h"

#include "byte_order.h"

LONG TlvItem::Int() const { return HasInt() ? GetLE32(value) : 0; }

bool TlvWalker::Next(TlvItem& item)
{
    ItemView view;
    if (!m_cursor.Next(view))
        return false;
    item.tag = view.id;
    item.length = view.length;
    item.value = view.value;
    return true;
}

void TlvWriter::AddInt(SHORT tag, LONG value)
{
    BYTE bytes[4];
    PutLE32(bytes, value);
    AddBytes(tag, bytes, sizeof bytes);
}

void TlvWriter::AddBytes(SHORT tag, const void* data, size_t size)
{
    if (size > 0xFFFF)
        size = 0xFFFF;
    size_t at = m_body.size();
    // Grows once for header and value; 3 value bytes at offset 10 make the size 17.
    m_body.resize(at + 4 + size);
    PutLE16(m_body.data() + at, static_cast<WORD>(tag));
    PutLE16(m_body.data() + at + 2, static_cast<WORD>(size));
    const BYTE* src = static_cast<const BYTE*>(data);
    if (size)
        std::copy(src, src + size, m_body.begin() + static_cast<std::ptrdiff_t>(at + 4));
}
