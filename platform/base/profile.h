// INI files through the Win32 profile functions the client is written
// against, with their semantics:
// - a file that starts with the byte-order mark FF FE is UTF-16LE, one that
//   starts with EF BB BF is UTF-8, any other is ANSI (GBK); writes keep the
//   file's encoding, and a file that a write creates is ANSI;
// - section and key names compare without regard to case; values are trimmed
//   and lose one pair of enclosing quotes;
// - a missing section, key or file gives the default;
// - results are cut to the caller's buffer and always terminated.
// Each file is parsed once and served from memory until it changes on disk.
// Calls are safe from several threads; a write reaches the file before it
// returns and replaces it whole (temporary file, then rename).
#pragma once

#include "wintypes.h"

// section null: the names of all sections; key null: the names of all keys
// of the section; both as NUL-separated lists ending in a second NUL.
// Returns the number of characters copied without the terminator; a value
// cut to fit returns size - 1 (size - 2 for lists).
DWORD GetPrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR defaultValue, LPWSTR buffer, DWORD size,
                               LPCWSTR fileName);

// The value read as a signed decimal (or 0x hexadecimal) number, wrapping to
// 32 bits; text that is no number gives 0; a missing key gives the default.
// Assign the result to an int to read negative values back.
UINT GetPrivateProfileIntW(LPCWSTR section, LPCWSTR key, INT defaultValue, LPCWSTR fileName);

// value null deletes the key; key null deletes the whole section.
BOOL WritePrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR value, LPCWSTR fileName);

// All "key=value" lines of a section as a NUL-separated list.
DWORD GetPrivateProfileSectionW(LPCWSTR section, LPWSTR buffer, DWORD size, LPCWSTR fileName);
DWORD GetPrivateProfileSectionNamesW(LPWSTR buffer, DWORD size, LPCWSTR fileName);

// While one lives, the reads of the thread that made it find each file once:
// the name goes through the user's layer and the file is checked on disk at
// its first read in the scope, and later reads take the same document, so a
// burst of reads (the settings' load at start) costs no file-system calls
// a value. A write or flush through these functions, on any thread, has the
// next read look again; a change on disk by another process shows once the
// scope has ended. Scopes nest; each thread has its own.
class ProfileReadScope {
public:
    ProfileReadScope();
    ~ProfileReadScope();
    ProfileReadScope(const ProfileReadScope&) = delete;
    ProfileReadScope& operator=(const ProfileReadScope&) = delete;
};
