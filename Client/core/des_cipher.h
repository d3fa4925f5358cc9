// The DES block cipher of FIPS 46-3, one 8-byte block at a time. The parity
// bit of each key byte is ignored.
#pragma once

#include "wintypes.h"

class CDesCipher {
public:
    explicit CDesCipher(const BYTE key[8]);
    ~CDesCipher();
    CDesCipher(const CDesCipher&) = delete;
    CDesCipher& operator=(const CDesCipher&) = delete;

    // in and out may be the same block.
    void EncryptBlock(const BYTE in[8], BYTE out[8]) const;
    void DecryptBlock(const BYTE in[8], BYTE out[8]) const;

private:
    void Crypt(const BYTE in[8], BYTE out[8], bool decrypt) const;

    ULONGLONG m_subkeys[16];
};
