/*
 * Enciphers and deciphers buffers in place with DES, and converts bytes to and from hexadecimal
 * text. Both cipher functions get the key from MakeCipherKey, build a CDesCipher from it and wipe
 * the key before they touch the data. DesEncryptText ends its output with a block that records the
 * tail length, which DesDecryptText reads to find where the plaintext ends.
 */
#include "password_cipher.h"

#include "cipher_key.h"
#include "des_cipher.h"

#include <cstring>

namespace {

constexpr int kBlock = 8;

void Wipe(BYTE* bytes, size_t count)
{
    // Writing through a volatile pointer keeps the compiler from dropping stores to memory that is
    // not read again.
    volatile BYTE* p = bytes;
    for (size_t i = 0; i < count; ++i)
        p[i] = 0;
}

char HexDigit(int value)
{
    return "0123456789ABCDEF"[value & 0xF];
}

int HexValue(char ch)
{
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    if (ch >= 'A' && ch <= 'F')
        return ch - 'A' + 10;
    if (ch >= 'a' && ch <= 'f')
        return ch - 'a' + 10;
    // The result can exceed 15, and HexTextToBytes then keeps the low 8 bits: "G0" gives 71 * 16 +
    // 0 = 1136, stored as 112.
    return static_cast<unsigned char>(ch);
}

} // namespace

int DesEncryptText(BYTE* buffer, int length)
{
    if (!buffer || length < 0)
        return 0;
    // The cipher key lives only until the schedule is built; the schedule
    // wipes itself when the call ends.
    BYTE key[kBlock];
    MakeCipherKey(key);
    const CDesCipher cipher(key);
    Wipe(key, sizeof key);
    const int whole = length / kBlock * kBlock;
    for (int offset = 0; offset < whole; offset += kBlock)
        cipher.EncryptBlock(buffer + offset, buffer + offset);

    // For 13 bytes, whole is 8 and tail is 5: bytes 13 and 14 become zero, byte 15 holds 5, and 16
    // is returned. A length divisible by 8 still gets an extra block, with a tail of 0, so the
    // length can be recovered.
    const int tail = length % kBlock;
    BYTE* last = buffer + whole;
    std::memset(last + tail, 0, kBlock - tail);
    last[kBlock - 1] = static_cast<BYTE>(tail);
    cipher.EncryptBlock(last, last);
    return whole + kBlock;
}

int DesDecryptText(BYTE* buffer, int length)
{
    if (!buffer || length < kBlock)
        return 0;
    BYTE key[kBlock];
    MakeCipherKey(key);
    const CDesCipher cipher(key);
    Wipe(key, sizeof key);
    const int whole = length / kBlock * kBlock;
    for (int offset = 0; offset < whole; offset += kBlock)
        cipher.DecryptBlock(buffer + offset, buffer + offset);

    // With 16 bytes of ciphertext, kept is 8, and a tail of 5 gives a plaintext length of 13.
    const int kept = whole - kBlock;
    const BYTE tail = buffer[whole - 1];
    return tail < kBlock ? kept + tail : kept;
}

void BytesToHex(const BYTE* bytes, int count, char* text, int* capacity)
{
    if (!capacity)
        return;
    int written = 0;
    if (bytes && text && count > 0) {
        for (int i = 0; i < count && written + 2 <= *capacity; ++i) {
            text[written++] = HexDigit(bytes[i] >> 4);
            text[written++] = HexDigit(bytes[i]);
        }
    }
    *capacity = written;
}

void HexTextToBytes(const char* text, int length, BYTE* bytes, int* capacity)
{
    if (!capacity)
        return;
    int written = 0;
    if (text && bytes) {
        for (int i = 0; i + 1 < length && written < *capacity; i += 2)
            bytes[written++] = static_cast<BYTE>(HexValue(text[i]) * 16 + HexValue(text[i + 1]));
    }
    *capacity = written;
}
