/*
 * Measures records with fixed text fields and widens those texts while copying.
 */
#include "received_records.h"

#include "room_text.h"

#include <algorithm>
#include <cstring>

size_t TextsEnd(std::span<const TextField> fields)
{
    size_t end = 0;
    for (const TextField& f : fields)
        end = std::max(end, f.offset + f.width);
    return end;
}

void CopyWithWideTexts(BYTE* out, const BYTE* source, size_t size, std::span<const TextField> fields)
{
    // The whole record is copied first, so a field that does not fit keeps its bytes as received.
    std::memcpy(out, source, size);
    for (const TextField& f : fields) {
        if (f.offset + f.width <= size)
            Utf8ToWideField(out + f.offset, f.width, source + f.offset, f.width);
    }
}
