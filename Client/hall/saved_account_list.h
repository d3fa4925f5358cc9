// The saved accounts of [LOGININFO] as the login dialog keeps them: read in
// file order, shown in the account box (id accounts by their number, each
// number once), saved after a successful login and deleted with the numbers
// after the deleted one moved down.
#pragma once

#include "saved_accounts.h"

#include <memory>
#include <optional>
#include <vector>

// What the account box, the password box and the two check boxes show.
struct AccountChoice {
    CString name; // the box text: a user name or an id's decimal text
    CString password;
    int AutoSave = 0;
    int AutoLogin = 0;
    bool operator==(const AccountChoice&) const = default;
};

// The account a login has just logged in, with what the dialog had.
struct SuccessfulLogin {
    CString typedName;    // the account text without spaces
    CString hallUserName; // the user name the server knows it by
    LONG userId = 0;
    bool byId = false;
    CString password;
    int AutoSave = 0;
    int AutoLogin = 0;
};

class CSavedAccountList {
public:
    struct BoxEntry {
        CString text;
        LoginAccount* account;
    };
    struct Deletion {
        bool deleted = false;
        // The account shown afterwards (all empty when none is left).
        AccountChoice shown;
        // It remembers its password and logs in automatically.
        bool loginNow = false;
    };

    // Reads UserIndex and the accounts numbered below UserCount; number 0
    // is read even without a UserCount.
    void Load();
    int GetUserIndex() const { return m_nUserIndex; }
    const std::vector<std::unique_ptr<LoginAccount>>& Accounts() const { return m_accounts; }

    // The box items in list order and the account the box starts with (the
    // last-used one).
    std::vector<BoxEntry> BoxEntries(AccountChoice* current) const;
    // The first account the box text stands for.
    const LoginAccount* Find(const CString& text) const;
    std::optional<AccountChoice> Choose(const CString& text) const;

    // Writes the account under its own number, or under a new one at the
    // end; returns the record the client keeps as the last-used account.
    LoginAccount SaveAfterLogin(const SuccessfulLogin& login) const;

    // Removes the first account the text stands for, with its per-user
    // settings file, and renumbers the ones after it in the file.
    Deletion Delete(const CString& text);

private:
    std::vector<std::unique_ptr<LoginAccount>> m_accounts;
    int m_nUserIndex = 0;
};

// The box text of an account: the id's decimal text for id accounts.
CString AccountBoxText(const LoginAccount& account);
