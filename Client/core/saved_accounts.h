// The saved login accounts of [LOGININFO] in Config\Config.ini. Account
// number n keeps its keys with the suffix n (none for number 0); the password
// is stored enciphered, or empty when it is not remembered.
#pragma once

#include "cstring.h"

struct LoginAccount {
    CString name;
    CString password; // clear text in memory
    int AutoSave = 0;  // remember the password
    int AutoLogin = 0;
    int index = 0; // the account number: the key suffix
    int UserId = 0;
    int LoginId = 0;     // numeric id of accounts that log in by id
    int LoginWithId = 1;
};

// "" for account number 0 (and below), the decimal number after it.
CString AccountKeySuffix(int number);

// Fills the account from its keys; false, leaving it untouched, when the
// number has no user name.
bool ReadSavedAccount(int number, LoginAccount& account);

// Writes the account's seven keys under its number, the password enciphered;
// give an empty password when it is not to be remembered.
void WriteSavedAccount(const LoginAccount& account);
