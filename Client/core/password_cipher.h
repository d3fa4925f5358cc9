// The saved-password cipher: DES in ECB mode under the key built from the
// key text, with an upper-case hexadecimal text form.
//
// Padding: the whole 8-byte blocks of the plaintext, then one final block
// that holds the remaining L mod 8 bytes, zeros, and L mod 8 in its byte 7.
// The ciphertext is therefore (L / 8 + 1) * 8 bytes.
#pragma once

#include "wintypes.h"

// Enciphers the first length bytes in place; the buffer must have room for
// the padded length. Returns the ciphertext length (0 for a missing buffer).
int DesEncryptText(BYTE* buffer, int length);

// Deciphers the whole 8-byte blocks in place (a ragged tail is ignored) and
// returns the plaintext length. A last block whose byte 7 is above 7 (wrong
// key text or damaged data) is dropped.
int DesDecryptText(BYTE* buffer, int length);

// Two upper-case digits per byte, while both fit into *capacity characters;
// *capacity becomes the number of characters written. No terminator.
void BytesToHex(const BYTE* bytes, int count, char* text, int* capacity);

// Reads pairs of characters as bytes while fewer than *capacity bytes have
// been written; 0-9, A-F and a-f are digits, any other character counts as
// its own code value, a lone last character is ignored. *capacity becomes
// the number of bytes written.
void HexTextToBytes(const char* text, int length, BYTE* bytes, int* capacity);
