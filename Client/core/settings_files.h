// The client's settings files: UTF-16 INI files in the program folder, read
// and written only through these operations, which take file names relative
// to the program folder. Every settings file the client creates starts with
// the byte-order mark, so that the profile functions keep it UTF-16.
#pragma once

#include "cstring.h"
#include "sync.h"

#include <cstdio>

class CSettingsFiles {
public:
    static constexpr const char16_t* kMainFile = u"Config\\Config.ini";
    // Longest value a read gives.
    static constexpr int kMaxValueLength = 2046;

    // The value, or the default when the key is missing.
    static CString GetIniString(LPCWSTR file, LPCWSTR section, LPCWSTR key, LPCWSTR defaultValue);
    static int GetIniInt(LPCWSTR file, LPCWSTR section, LPCWSTR key, int defaultValue);
    // A file that is missing or empty gets the byte-order mark first.
    static BOOL SetIniString(LPCWSTR file, LPCWSTR section, LPCWSTR key, LPCWSTR value);
    static BOOL SetIniInt(LPCWSTR file, LPCWSTR section, LPCWSTR key, int value);

    // Opens (creating when missing) a file by its full path for reading and
    // writing; an empty file gets the byte-order mark. The caller closes the
    // handle; null when the file cannot be opened or the mark not written.
    static std::FILE* CreateUnicodeIniFile(const CString& path);
    // Creates the program folder's file with the mark when it is missing.
    static void EnsureSettingsFile(LPCWSTR file);

    // The current settings file: the main file until an account logs in,
    // then the user's own file in the Config folder.
    CString GetSettingsFile() const;

    // Serialises the settings loaders and savers with each other, whichever
    // thread runs them; windows that change the saved members from another
    // thread take it too.
    CCriticalSection& GetSettingsLock() const { return m_settingsLock; }

protected:
    CSettingsFiles();
    void SetSettingsFile(const CString& file);

private:
    mutable CCriticalSection m_settingsLock;
    CString m_settingsFile;
};
