/*
 * Keeps one key text for the whole process in a zero-terminated buffer guarded by g_keyLock.
 * Setting it checks the text before taking the lock, and MakeCipherKey derives the key from
 * whatever text is set at that moment.
 */
#include "cipher_key.h"

#include "paths.h"
#include "profile.h"

#include <cstring>
#include <mutex>

namespace {

constexpr size_t kMaxKeyTextLength = 8;

// Constant-initialised, so the default holds before any start-up code runs.
std::mutex g_keyLock;
char g_keyText[kMaxKeyTextLength + 1] = "mopquilt";

bool IsUsableKeyText(const CString& text)
{
    if (text.IsEmpty() || static_cast<size_t>(text.GetLength()) > kMaxKeyTextLength)
        return false;
    for (char16_t ch : text.str())
        if (ch < 0x20 || ch > 0x7E)
            return false;
    return true;
}

} // namespace

bool SetCipherKeyText(const CString& text)
{
    const bool usable = IsUsableKeyText(text);
    const std::u16string& chosen = usable ? text.str() : std::u16string(kDefaultCipherKeyText);
    std::lock_guard<std::mutex> lock(g_keyLock);
    // Clears the tail of a longer earlier text and provides the terminating zero that strlen
    // relies on.
    std::memset(g_keyText, 0, sizeof g_keyText);
    for (size_t i = 0; i < chosen.size(); ++i)
        g_keyText[i] = static_cast<char>(chosen[i]);
    return usable;
}

CString GetCipherKeyText()
{
    std::lock_guard<std::mutex> lock(g_keyLock);
    return CString(std::u16string(g_keyText, g_keyText + std::strlen(g_keyText)));
}

void LoadCipherKeySetting()
{
    char16_t value[64] = {};
    const CString file = GetAppPath() + u"Server.ini";
    // The buffer holds more than 8 characters, so an overlong setting arrives overlong and is
    // refused, not cut to a usable one.
    GetPrivateProfileStringW(u"Security", u"CipherKey", kDefaultCipherKeyText, value, 64, file);
    SetCipherKeyText(value);
}

void MakeCipherKey(BYTE key[8])
{
    std::lock_guard<std::mutex> lock(g_keyLock);
    const size_t length = std::strlen(g_keyText);
    // With the text "abc", 'a' (97) gives 3 + 97 = 100 and bytes 3 to 7 are 0; in an 8-character
    // text 'z' (122) gives 130 mod 128 = 2.
    for (size_t i = 0; i < kMaxKeyTextLength; ++i)
        key[i] = i < length ? static_cast<BYTE>((length + static_cast<BYTE>(g_keyText[i])) % 128) : 0;
}
