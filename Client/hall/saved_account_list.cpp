/*
 * Keeps the saved login accounts in step between memory and the [LOGININFO] section, where the
 * keys of an account end in a suffix made from its number. Load fills the list that BoxEntries,
 * Find, Choose and Delete work on. SaveAfterLogin writes only to the file, so its changes reach
 * the list with the next Load. Delete changes the list and the file together.
 */
#include "saved_account_list.h"

#include "paths.h"
#include "settings_files.h"

#include <algorithm>

namespace {

constexpr const char16_t* kFile = CSettingsFiles::kMainFile;
constexpr const char16_t* kSection = u"LOGININFO";
constexpr const char16_t* kAccountKeys[] = {u"UserName", u"Password", u"AutoSave",   u"AutoLogin",
                                            u"UserId",   u"LoginId",  u"LoginWithId"};

CString IdText(const LoginAccount& account) { return FormatText(u"%d", account.LoginId); }

bool StandsFor(const LoginAccount& account, const CString& text)
{
    // Must agree with AccountBoxText, since the text picked in the box is matched back to its
    // account here.
    return account.LoginWithId ? IdText(account) == text : account.name == text;
}

void RemoveAccountKeys(int number)
{
    for (const char16_t* key : kAccountKeys)
        CSettingsFiles::SetIniString(kFile, kSection, CString(key) + AccountKeySuffix(number), nullptr);
}

} // namespace

CString AccountBoxText(const LoginAccount& account)
{
    return account.LoginWithId ? IdText(account) : account.name;
}

void CSavedAccountList::Load()
{
    // The list owns the accounts, so pointers handed out earlier by BoxEntries or Find are
    // dangling after this.
    m_accounts.clear();
    m_nUserIndex = CSettingsFiles::GetIniInt(kFile, kSection, u"UserIndex", 0);
    const int count = CSettingsFiles::GetIniInt(kFile, kSection, u"UserCount", -1);
    for (int i = 0; i < count || i == 0; ++i) {
        auto account = std::make_unique<LoginAccount>();
        if (ReadSavedAccount(i, *account))
            m_accounts.push_back(std::move(account));
    }
}

std::vector<CSavedAccountList::BoxEntry> CSavedAccountList::BoxEntries(AccountChoice* current) const
{
    std::vector<BoxEntry> entries;
    AccountChoice start;
    for (const auto& account : m_accounts) {
        const CString idText = IdText(*account);
        // The last-used account is taken before the duplicate check below, so it fills the start
        // values even when it gets no entry of its own. An id account with id 0 leaves the name
        // empty.
        if (account->index == m_nUserIndex) {
            if (!account->LoginWithId)
                start.name = account->name;
            else if (account->LoginId != 0)
                start.name = idText;
            start.password = account->password;
            start.AutoSave = account->AutoSave;
            start.AutoLogin = account->AutoLogin;
        }
        if (account->LoginWithId) {
            const bool listed = std::any_of(entries.begin(), entries.end(),
                                            [&](const BoxEntry& entry) { return entry.text == idText; });
            // An id account without a number has nothing to show, and of several with the same
            // number the first one stays.
            if (account->LoginId == 0 || listed)
                continue;
            entries.push_back({idText, account.get()});
        } else {
            entries.push_back({account->name, account.get()});
        }
    }
    if (current) {
        // The password is judged by the stored AutoSave, before automatic login ticks that box:
        // AutoSave 0 with AutoLogin 1 shows both boxes ticked and no password.
        if (!start.AutoSave)
            start.password.Empty();
        if (start.AutoLogin)
            start.AutoSave = 1;
        *current = start;
    }
    return entries;
}

const LoginAccount* CSavedAccountList::Find(const CString& text) const
{
    for (const auto& account : m_accounts)
        if (StandsFor(*account, text))
            return account.get();
    return nullptr;
}

std::optional<AccountChoice> CSavedAccountList::Choose(const CString& text) const
{
    const LoginAccount* account = Find(text);
    if (!account)
        return std::nullopt;
    return AccountChoice{text, account->AutoSave ? account->password : CString(), account->AutoSave,
                         account->AutoLogin};
}

LoginAccount CSavedAccountList::SaveAfterLogin(const SuccessfulLogin& login) const
{
    int number = -1;
    for (const auto& account : m_accounts)
        if (account->name == login.hallUserName) {
            number = account->index;
            break;
        }
    if (number < 0) {
        // Numbers start at 0, so the count is the next free one: with UserCount 3 the new account
        // becomes number 3 and the count 4.
        number = CSettingsFiles::GetIniInt(kFile, kSection, u"UserCount", 0);
        CSettingsFiles::SetIniInt(kFile, kSection, u"UserCount", number + 1);
    }
    CSettingsFiles::SetIniInt(kFile, kSection, u"UserIndex", number);

    LoginAccount saved;
    // After a login by id the typed text is not the user name, so the name the server gave is
    // stored.
    saved.name = login.byId ? login.hallUserName : login.typedName;
    saved.password = login.AutoSave ? login.password : CString();
    saved.AutoSave = login.AutoSave;
    saved.AutoLogin = login.AutoLogin;
    saved.index = number;
    saved.UserId = login.userId;
    saved.LoginId = login.userId;
    saved.LoginWithId = login.byId ? 1 : 0;
    WriteSavedAccount(saved);
    // The client keeps the password for its automatic re-login either way.
    saved.password = login.password;
    return saved;
}

CSavedAccountList::Deletion CSavedAccountList::Delete(const CString& text)
{
    Deletion result;
    // Without this, an empty text would match a name account whose name is empty.
    if (text.IsEmpty())
        return result;
    auto match = std::find_if(m_accounts.begin(), m_accounts.end(),
                              [&](const auto& account) { return StandsFor(*account, text); });
    if (match == m_accounts.end())
        return result;
    // Read before the erase, because after the shift this is the number left over in the file.
    // Deleting 1 of accounts 0, 1 and 2 rewrites 2 as 1 and then removes the keys of 2.
    const int oldLast = m_accounts.back()->index;
    // This refers into the object that the erase below destroys, so the settings file must be
    // dealt with first.
    const LoginAccount& gone = **match;
    const int fileNumber = gone.LoginWithId ? gone.LoginId : gone.UserId;
    // An id of 0 names no user, so no settings file is looked for.
    if (fileNumber != 0) {
        const CString path = GetAppPath() + FormatText(u"Config\\%d.ini", fileNumber);
        if (FileExists(path))
            DeleteFilePath(path);
    }
    const size_t position = static_cast<size_t>(match - m_accounts.begin());
    m_accounts.erase(match);
    // After the erase, position is the first account that moved down. When the last one was
    // deleted the loop does nothing, and RemoveAccountKeys drops that account's own keys.
    for (size_t i = position; i < m_accounts.size(); ++i) {
        m_accounts[i]->index = static_cast<int>(i);
        WriteSavedAccount(*m_accounts[i]);
    }
    result.deleted = true;
    CSettingsFiles::SetIniInt(kFile, kSection, u"UserCount", static_cast<int>(m_accounts.size()));
    CSettingsFiles::SetIniInt(kFile, kSection, u"UserIndex", 0);
    m_nUserIndex = 0;
    RemoveAccountKeys(oldLast);

    // Shows the first remaining account that has a box text of its own. Without AutoSave only its
    // name is shown, and loginNow stays false even if its AutoLogin is set.
    for (const auto& account : m_accounts) {
        if (account->LoginWithId && account->LoginId == 0)
            continue;
        result.shown.name = AccountBoxText(*account);
        if (account->AutoSave) {
            result.shown.password = account->password;
            result.shown.AutoSave = account->AutoSave;
            result.shown.AutoLogin = account->AutoLogin;
            result.loginNow = account->AutoLogin != 0;
        }
        break;
    }
    return result;
}
