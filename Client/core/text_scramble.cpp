/*
 * Joins three steps in each direction: text encoding, DES and hexadecimal. Enciphering runs in
 * place in a zeroed 128-byte buffer whose bytes then become hex; deciphering takes the same path
 * backwards and widens the result. Both helpers check the input size before copying anything into
 * their fixed buffers.
 */
#include "text_scramble.h"

#include "password_cipher.h"
#include "textconv.h"

#include <cstring>
#include <string>

namespace {

// 127 plaintext bytes pad to 128 bytes of cipher text, 256 hexadecimal characters.
constexpr int kMaxPlainBytes = 127;
constexpr int kCipherBytes = 128;
constexpr int kMaxHexChars = kCipherBytes * 2;

CString EncipherToHex(const char* bytes, int length)
{
    if (!bytes || length < 1 || length > kMaxPlainBytes)
        return CString();
    BYTE buffer[kCipherBytes] = {};
    std::memcpy(buffer, bytes, static_cast<size_t>(length));
    const int cipherLength = DesEncryptText(buffer, length);
    char hex[kMaxHexChars + 1];
    // Goes in as the room in hex and comes back as the characters written, which sets the length
    // of the view below.
    int hexLength = kMaxHexChars;
    BytesToHex(buffer, cipherLength, hex, &hexLength);
    return CString(AnsiToWide(std::string_view(hex, static_cast<size_t>(hexLength))));
}

CString DecipherFromHex(const std::string& hex)
{
    if (hex.empty() || hex.size() > static_cast<size_t>(kMaxHexChars))
        return CString();
    BYTE buffer[kCipherBytes] = {};
    int byteCount = kCipherBytes;
    HexTextToBytes(hex.data(), static_cast<int>(hex.size()), buffer, &byteCount);
    const int plainLength = DesDecryptText(buffer, byteCount);
    // Read back as a C string: the text ends at its first zero byte.
    const auto* text = reinterpret_cast<const char*>(buffer);
    return CString(AnsiToWide(std::string_view(text, strnlen(text, static_cast<size_t>(plainLength)))));
}

} // namespace

CString ScrambleText(const CString& text, int mode)
{
    const std::string narrow = WideToAnsi(text.str());
    if (mode != 0) {
        // An overlong text is passed on as 128 bytes, which EncipherToHex refuses, so a password
        // is never silently cut.
        const size_t length = narrow.size() > kMaxPlainBytes ? kMaxPlainBytes + 1 : narrow.size();
        return EncipherToHex(narrow.data(), static_cast<int>(length));
    }
    return DecipherFromHex(narrow);
}

CString UnscrambleText(const char* bytes, int length)
{
    return EncipherToHex(bytes, length);
}
