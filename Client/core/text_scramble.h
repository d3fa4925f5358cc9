// The text form of the saved-password cipher: a password becomes upper-case
// hexadecimal cipher text for the settings files and the room login, and
// back.
#pragma once

#include "cstring.h"

// mode non-zero enciphers: the text is narrowed to ANSI (GBK) and must be 1
// to 127 bytes. mode 0 deciphers hexadecimal text of 1 to 256 characters
// (upper or lower case). Unusable input gives an empty text.
CString ScrambleText(const CString& text, int mode);

// Enciphers 1 to 127 raw bytes into upper-case hexadecimal text; other
// lengths give an empty text.
CString UnscrambleText(const char* bytes, int length);
