// Texts between the wire's UTF-8 fields and the records' UTF-16 fields,
// without allocating. Every text is cut at a whole character so that it and
// its NUL fit the field, and the rest of the field is zeroed, so no text
// runs past its field whatever the peer sent.
#pragma once

#include "wintypes.h"

#include <cstddef>

// The UTF-8 text of `in` (up to its first NUL or inBytes) into a UTF-16
// little-endian field of outBytes bytes at any alignment. Malformed bytes
// become U+FFFD; a character cut short at the very end of the input (the
// sender's cut) is dropped. The two fields must not overlap.
void Utf8ToWideField(BYTE* out, size_t outBytes, const BYTE* in, size_t inBytes);

// The UTF-16 little-endian text of `in` (up to its first NUL or inBytes,
// at any alignment) into a UTF-8 field of outBytes bytes. Unpaired
// surrogates become U+FFFD.
void WideToUtf8Field(BYTE* out, size_t outBytes, const BYTE* in, size_t inBytes);
