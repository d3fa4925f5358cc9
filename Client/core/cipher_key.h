// The key text the saved passwords are enciphered under: a deployment
// setting. Passwords read back only under the key text they were written
// with, so a deployment that reads an earlier client's settings files sets
// that client's key text. Safe to use from any thread.
#pragma once

#include "cstring.h"

inline constexpr const char16_t* kDefaultCipherKeyText = u"mopquilt";

// Takes a key text of 1 to 8 printable ASCII characters. Anything else puts
// the default back and returns false.
bool SetCipherKeyText(const CString& text);
CString GetCipherKeyText();

// Reads [Security] CipherKey from the program folder's Server.ini; a missing
// or unusable value gives the default.
void LoadCipherKeySetting();

// The 8-byte cipher key of the current key text: each key text byte becomes
// (key text length + byte) mod 128, the bytes after the text stay 0. Callers
// use it for one operation and wipe it.
void MakeCipherKey(BYTE key[8]);
