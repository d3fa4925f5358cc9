/*
 * Reads two tagged list forms out of received bytes. In both, the offset never passes the length,
 * and a size is checked against what is left before the value behind it is read. An unknown tag is
 * stepped over in a user entry but stored in a value list.
 */
#include "room_lists.h"

#include "byte_order.h"

#include <iterator>

namespace {
constexpr size_t kMaxListEntries = std::size(RoomValueList{}.entries);
}

LONG ReadUserUpdateEntry(const BYTE* entry, size_t length, RoomUserRecord& record)
{
    LONG kind = 0;
    size_t p = 0;
    while (p + 4 <= length) {
        WORD tag = GetLE16(entry + p);
        SHORT size = static_cast<SHORT>(GetLE16(entry + p + 2));
        p += 4;
        if (size < 0 || static_cast<size_t>(size) > length - p)
            break;
        const BYTE* v = entry + p;
        switch (tag) {
        case 5:
            // A value shorter than its type is skipped and leaves the field as it was.
            if (size >= 4)
                record.userId = GetLE32(v);
            break;
        case 8:
            if (size >= 4) {
                // The low byte of the level becomes the top byte: 3 gives 0x03000000.
                record.roleWord = static_cast<DWORD>(GetLE32(v)) << 24;
                kind = 1;
            }
            break;
        case 3:
            if (size >= 8)
                record.value1 = static_cast<LONG>(GetLE64(v) / 10);
            break;
        case 7:
            if (size >= 4) {
                // When tags 7 and 8 both occur, the later one decides the kind.
                record.value2 = GetLE32(v);
                kind = 2;
            }
            break;
        default:
            break;
        }
        p += static_cast<size_t>(size);
    }
    return kind;
}

bool ReadValueList(const BYTE* data, size_t length, LONG& value, RoomValueList& list)
{
    value = 0;
    list = RoomValueList{};
    if (length < 4)
        return false;
    LONG total = GetLE32(data);
    if (total < 0 || static_cast<size_t>(total) != length)
        return true;
    if (total - 40 >= 4)
        list.count = (total - 40) / 12;
    size_t entries = 0;
    auto append = [&](LONG v) {
        if (entries < kMaxListEntries)
            list.entries[entries++] = v;
    };
    size_t p = 4;
    while (length - p >= 4) {
        LONG size = GetLE32(data + p);
        if (size < 8) {
            // Too small to be an item, so the walk moves on by one word and tries again.
            p += 4;
            continue;
        }
        if (static_cast<size_t>(size) > length - p)
            break;
        if (size >= 12) {
            LONG tag = GetLE32(data + p + 4);
            LONG v = GetLE32(data + p + 8);
            if (tag == 0 || tag == 6) {
                append(v);
            } else if (tag == 1) {
                value = v;
            } else {
                // Any other tag takes two places: tag 9 with value 50 is stored as 9, 50.
                append(tag);
                append(v);
            }
        }
        p += static_cast<size_t>(size);
    }
    return true;
}
