/*
 * Reads and writes login accounts as numbered groups of keys in one section of the main settings
 * file. Reading and writing both build their key names through Key and AccountKeySuffix, so an
 * account is found again under the number it was written with. The password passes through
 * ScrambleText both ways, with 1 as the second argument for writing and 0 for reading.
 */
#include "saved_accounts.h"

#include "settings_files.h"
#include "text_scramble.h"

namespace {

constexpr const char16_t* kFile = CSettingsFiles::kMainFile;
constexpr const char16_t* kSection = u"LOGININFO";

CString Key(const char16_t* name, int number)
{
    return CString(name) + AccountKeySuffix(number);
}

} // namespace

CString AccountKeySuffix(int number)
{
    // Number 2 turns UserName into UserName2; 0 and negative numbers leave the plain name.
    return number > 0 ? CString(FormatText(u"%d", number)) : CString();
}

bool ReadSavedAccount(int number, LoginAccount& account)
{
    using S = CSettingsFiles;
    number = number > 0 ? number : 0;
    const CString name = S::GetIniString(kFile, kSection, Key(u"UserName", number), u"");
    // An empty name marks an unused number, and account is left as it was.
    if (name.IsEmpty())
        return false;
    account.name = name;
    const CString stored = S::GetIniString(kFile, kSection, Key(u"Password", number), u"");
    account.password = stored.IsEmpty() ? CString() : ScrambleText(stored, 0);
    account.AutoSave = S::GetIniInt(kFile, kSection, Key(u"AutoSave", number), 0);
    account.AutoLogin = S::GetIniInt(kFile, kSection, Key(u"AutoLogin", number), 0);
    account.UserId = S::GetIniInt(kFile, kSection, Key(u"UserId", number), 0);
    account.LoginId = S::GetIniInt(kFile, kSection, Key(u"LoginId", number), 0);
    // A missing LoginWithId counts as 1, while the other numbers default to 0.
    account.LoginWithId = S::GetIniInt(kFile, kSection, Key(u"LoginWithId", number), 1);
    account.index = number;
    return true;
}

void WriteSavedAccount(const LoginAccount& account)
{
    using S = CSettingsFiles;
    const int number = account.index;
    // An empty password is stored as an empty string without scrambling, and ReadSavedAccount
    // makes the same exception.
    const CString password = account.password.IsEmpty() ? CString() : ScrambleText(account.password, 1);
    S::SetIniString(kFile, kSection, Key(u"UserName", number), account.name);
    S::SetIniString(kFile, kSection, Key(u"Password", number), password);
    S::SetIniInt(kFile, kSection, Key(u"AutoSave", number), account.AutoSave);
    S::SetIniInt(kFile, kSection, Key(u"AutoLogin", number), account.AutoLogin);
    S::SetIniInt(kFile, kSection, Key(u"UserId", number), account.UserId);
    S::SetIniInt(kFile, kSection, Key(u"LoginId", number), account.LoginId);
    S::SetIniInt(kFile, kSection, Key(u"LoginWithId", number), account.LoginWithId);
}
