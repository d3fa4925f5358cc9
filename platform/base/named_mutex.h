// Named mutexes as the client uses them: to learn whether another process
// (or another handle in this one) holds a mutex of the same name. The name
// exists while any handle to it is open, in any process of the user.
#pragma once

#include "wintypes.h"

constexpr DWORD ERROR_ALREADY_EXISTS = 183;

// Returns a handle, or null on failure. GetLastError() is ERROR_ALREADY_EXISTS
// when the name was already open somewhere, else 0. security and initialOwner
// are accepted for form.
HANDLE CreateMutexW(const void* security, BOOL initialOwner, LPCWSTR name);
// A handle when the name is open somewhere, else null.
HANDLE OpenMutexW(DWORD access, BOOL inherit, LPCWSTR name);
BOOL CloseMutexHandle(HANDLE mutex);

constexpr DWORD MUTEX_ALL_ACCESS = 0x1F0001;
constexpr DWORD SYNCHRONIZE = 0x00100000;
