// Little-endian reads and writes of the wire's integers at any alignment.
#pragma once

#include "wintypes.h"

inline LONG GetLE32(const BYTE* p)
{
    // Each byte is widened to unsigned first, so a top byte of 0x80 or more is not shifted into a
    // sign bit.
    return static_cast<LONG>(static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) |
                             (static_cast<DWORD>(p[2]) << 16) | (static_cast<DWORD>(p[3]) << 24));
}
inline WORD GetLE16(const BYTE* p) { return static_cast<WORD>(p[0] | (p[1] << 8)); }
inline LONGLONG GetLE64(const BYTE* p)
{
    // The cast to DWORD keeps a negative low half from sign-extending over the upper 32 bits.
    return static_cast<LONGLONG>(static_cast<ULONGLONG>(static_cast<DWORD>(GetLE32(p))) |
                                 (static_cast<ULONGLONG>(static_cast<DWORD>(GetLE32(p + 4))) << 32));
}

inline void PutLE32(BYTE* p, LONG value)
{
    // Shifting the unsigned copy gives -1 as four bytes of 0xFF.
    DWORD v = static_cast<DWORD>(value);
    p[0] = static_cast<BYTE>(v);
    p[1] = static_cast<BYTE>(v >> 8);
    p[2] = static_cast<BYTE>(v >> 16);
    p[3] = static_cast<BYTE>(v >> 24);
}
inline void PutLE16(BYTE* p, WORD value)
{
    p[0] = static_cast<BYTE>(value);
    p[1] = static_cast<BYTE>(value >> 8);
}
