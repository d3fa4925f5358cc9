// TlvItem: the typed item of hall protocol bodies, int16 tag, uint16 length,
// then the value (int32 integers, UTF-8 texts without a NUL).
#pragma once

#include "item_cursor.h"

#include <string_view>
#include <vector>

struct TlvItem {
    SHORT tag = 0;
    WORD length = 0;
    const BYTE* value = nullptr;

    // An integer item holds 4 bytes; a shorter one has no integer.
    bool HasInt() const { return length >= 4; }
    LONG Int() const;
    std::string_view Bytes() const { return {reinterpret_cast<const char*>(value), length}; }
};

// Walks a body of TlvItems (see ItemCursor for where the walk stops).
class TlvWalker {
public:
    TlvWalker(const BYTE* body, size_t size) : m_cursor(body, size) {}
    bool Next(TlvItem& item);

private:
    ItemCursor m_cursor;
};

// Appends TlvItems to a body. Values longer than 65,535 bytes are cut.
class TlvWriter {
public:
    explicit TlvWriter(std::vector<BYTE>& body) : m_body(body) {}
    void AddInt(SHORT tag, LONG value);
    void AddBytes(SHORT tag, const void* data, size_t size);
    void AddText(SHORT tag, std::string_view text) { AddBytes(tag, text.data(), text.size()); }

private:
    std::vector<BYTE>& m_body;
};
