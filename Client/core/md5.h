// MD5 message digest (RFC 1321).
#pragma once

#include "wintypes.h"

struct Md5Context {
    DWORD count[2]; // bits hashed so far, low word first
    DWORD state[4];
    BYTE buffer[64];
};

void Md5Init(Md5Context* context);
void Md5Update(Md5Context* context, const void* bytes, size_t length);
// Appends the padding and the bit count and writes the digest as 16 bytes.
void Md5Final(BYTE digest[16], Md5Context* context);
