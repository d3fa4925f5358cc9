// The requests of the client login (8192), the account login (8193) and the
// account refresh (8205).
#pragma once

#include "carrow_records.h"

#include <vector>

struct LoginIdentity {
    LONG userId = 0;      // header word 2
    LONG secondValue = 0; // the second value of SetUserId, word 7
    LONG clientVersion = 0;
    LONG value2 = 0;
    LONG value3 = 0;
    LONG value4 = 0;
    LONG value5 = 0;
};

// 52 bytes.
std::vector<BYTE> BuildClientLoginRequest(const LoginIdentity& id, LONG updaterWordSum);
// 60 + name length + password length bytes; the texts end at their first
// NUL or at the end of their field.
std::vector<BYTE> BuildAccountLoginRequest(const LoginIdentity& id, const AccountLoginRecord& account);
// 52 bytes.
std::vector<BYTE> BuildRefreshRequest(const LoginIdentity& id, LONG value);
