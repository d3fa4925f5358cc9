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

// Taking a named mutex as its owner, between processes and between threads:
// a wait of at most timeoutMs (0xFFFFFFFF waits for good). A thread may take it
// again while it holds it and releases it as often. A holder that dies frees
// it with its process.
constexpr DWORD WAIT_OBJECT_0 = 0;
constexpr DWORD WAIT_TIMEOUT = 258;
constexpr DWORD WAIT_FAILED = 0xFFFFFFFF;
DWORD WaitForNamedMutex(HANDLE mutex, DWORD timeoutMs);
// FALSE when this thread does not hold it.
BOOL ReleaseNamedMutex(HANDLE mutex);

constexpr DWORD MUTEX_ALL_ACCESS = 0x1F0001;
constexpr DWORD SYNCHRONIZE = 0x00100000;
