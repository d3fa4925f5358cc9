/*
 * Converts between the client's wide texts, narrow encodings, numbers and hexadecimal. The
 * functions keep no state, and those that fill a caller's buffer check the pointers or room they
 * rely on first. Hex reading goes from HexToBytes through ReadHexNumber down to single digits.
 */
#include "text_utils.h"

#include <cstring>

CString FormatUInt(UINT value)
{
    return CString(FormatText(u"%u", value));
}

std::string WideToUtf8String(const CString& text)
{
    return WideToUtf8(text.str());
}

int Utf8ToWide(const char* source, int sourceBytes, char16_t* target, int targetChars)
{
    if (!source)
        return 0;
    return MultiByteToWideChar(CP_UTF8, 0, source, sourceBytes, target, targetChars);
}

int WideToAnsiBuffer(const CString& text, char* buffer, int bufferSize)
{
    if (!buffer || bufferSize <= 0)
        return 0;
    const std::string ansi = WideToAnsi(text.str());
    // One byte is held back for the terminator.
    const size_t room = static_cast<size_t>(bufferSize) - 1;
    // Walk whole characters so the cut never leaves a lone lead byte.
    size_t length = 0;
    while (length < ansi.size()) {
        const auto lead = static_cast<unsigned char>(ansi[length]);
        // A lead byte counts with its follower. With a 4-byte buffer and two double-byte
        // characters, the first fits in the 3 bytes of room, the second would need 4, and the
        // result is 2.
        const size_t width = (lead >= 0x81 && lead <= 0xFE && length + 1 < ansi.size()) ? 2 : 1;
        if (length + width > room)
            break;
        length += width;
    }
    std::memcpy(buffer, ansi.data(), length);
    buffer[length] = '\0';
    return static_cast<int>(length);
}

CString GetVersionText(DWORD versionWord)
{
    // 0x01020304 gives "V 1.2.3".
    return CString(FormatText(u"V %d.%d.%d", static_cast<int>((versionWord >> 24) & 0xFF),
                              static_cast<int>((versionWord >> 16) & 0xFF),
                              static_cast<int>((versionWord >> 8) & 0xFF)));
}

CString ColorToHex(COLORREF color)
{
    // COLORREF keeps red in its lowest byte, so 0x00112233 gives "332211".
    return CString(FormatText(u"%02X%02X%02X", GetRValue(color), GetGValue(color), GetBValue(color)));
}

namespace {

int HexDigitValue(char ch)
{
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    if (ch >= 'A' && ch <= 'F')
        return ch - 'A' + 10;
    if (ch >= 'a' && ch <= 'f')
        return ch - 'a' + 10;
    return -1;
}

// One number of one or two characters; a non-digit ends it.
BYTE ReadHexNumber(const char* digits, size_t count)
{
    int value = 0;
    for (size_t i = 0; i < count; ++i) {
        const int digit = HexDigitValue(digits[i]);
        if (digit < 0)
            break;
        value = value * 16 + digit;
    }
    return static_cast<BYTE>(value);
}

} // namespace

int HexToBytes(const char* text, BYTE* output, int outputSize)
{
    if (!text || !output || outputSize < 0)
        return 0;
    const size_t length = std::strlen(text);
    // Rounds up for an odd last character: "ABC" needs 2 bytes and gives 0xAB, 0x0C.
    const size_t needed = (length + 1) / 2;
    if (static_cast<size_t>(outputSize) < needed)
        return 0;
    for (size_t i = 0; i < needed; ++i) {
        const size_t first = i * 2;
        // The digit count keeps the read inside the text; "1G" gives 1 and "G1" gives 0.
        output[i] = ReadHexNumber(text + first, first + 1 < length ? 2 : 1);
    }
    return static_cast<int>(needed);
}
