/*
 * Converts wire texts and copies them into fixed fields, cutting at a character boundary where the
 * encoding is known and at a byte where it is not.
 */
#include "text_fields.h"

#include "textconv.h"

#include <algorithm>
#include <cstring>

void Utf8ToWideField(WCHAR* field, size_t units, std::string_view utf8)
{
    if (units == 0)
        return;
    std::u16string wide = Utf8ToWide(utf8);
    size_t n = std::min(wide.size(), units - 1);
    // Only a real cut can split a pair. "ab" and one emoji are 4 units; a field of 4 has room for
    // 3, the third is a high half, so 2 are copied.
    if (n > 0 && n < wide.size() && wide[n - 1] >= 0xD800 && wide[n - 1] <= 0xDBFF)
        --n;
    std::fill(field, field + units, u'\0');
    std::copy_n(wide.data(), n, field);
}

void Utf8ToAnsiField(char* field, size_t size, std::string_view utf8)
{
    if (size == 0)
        return;
    std::string ansi = WideToAnsi(Utf8ToWide(utf8));
    // Walk whole characters: a GBK lead byte (0x81-0xFE) takes two bytes.
    size_t n = 0;
    while (n < ansi.size()) {
        size_t width = static_cast<unsigned char>(ansi[n]) >= 0x81 ? 2 : 1;
        // With a field of 4 bytes, two double-byte characters stop after the first, since 2 + 2
        // exceeds 3. A lead byte without its second byte is dropped too.
        if (n + width > size - 1 || n + width > ansi.size())
            break;
        n += width;
    }
    std::memset(field, 0, size);
    std::memcpy(field, ansi.data(), n);
}

void RawToField(char* field, size_t size, std::string_view bytes)
{
    if (size == 0)
        return;
    size_t n = std::min(bytes.size(), size - 1);
    std::memset(field, 0, size);
    if (n > 0)
        std::memcpy(field, bytes.data(), n);
}
