/*
 * Moves the settings pages' values into the global data object or the settings file and reports
 * whether something changed. The normal, room and network values go only to the global data; the
 * chosen devices go to both. CLoginPageModel works on [LOGININFO] instead: Load must run first,
 * since Apply compares with the current account and searches the loaded list.
 */
#include "settings_pages_model.h"

#include "global_data.h"
#include "saved_accounts.h"
#include "settings_files.h"
#include "text_scramble.h"

namespace {

using S = CSettingsFiles;
constexpr const char16_t* kFile = CSettingsFiles::kMainFile;
constexpr const char16_t* kLogin = u"LOGININFO";

CString Key(const char16_t* name, int number) { return CString(name) + AccountKeySuffix(number); }

// Reports whether the value differed, so callers can store and detect a change in one step.
template <class T>
bool Store(T& target, T value)
{
    if (target == value)
        return false;
    target = value;
    return true;
}

} // namespace

NormalPageValues NormalPageValues::From(const CGlobalData& data)
{
    // The values are matched by position, so their order must follow the member declarations.
    return {data.RunStartup,      data.DefaultHotkey,  data.HotkeyValue,
            data.MoneyNoticeAble, data.MoneyNoticeNum, data.MikeDownNoticeAble};
}

int NormalPageValues::Apply(CGlobalData& data) const
{
    // Stored before the comparison of the other five, so a changed RunStartup is kept and reported
    // even when that comparison returns early.
    bool startup = Store(data.RunStartup, runStartup);
    if (data.DefaultHotkey == defaultHotkey && data.HotkeyValue == hotkeyValue &&
        data.MoneyNoticeAble == moneyNoticeAble && data.MoneyNoticeNum == moneyNoticeNum &&
        data.MikeDownNoticeAble == mikeDownNoticeAble)
        return startup ? 1 : 0;
    data.DefaultHotkey = defaultHotkey;
    data.HotkeyValue = hotkeyValue;
    data.MoneyNoticeAble = moneyNoticeAble;
    data.MoneyNoticeNum = moneyNoticeNum;
    data.MikeDownNoticeAble = mikeDownNoticeAble;
    return 1;
}

RoomPageValues RoomPageValues::From(const CGlobalData& data)
{
    return {data.PublishChatMsg, data.PrivateChatMsg, data.InviteMsg,    data.VipInOutMsg2, data.NoHornSound,
            data.NoStageMsg2,    data.NoFlashMsg,     data.NoCaiTiaoMsg, data.ROOMMODE};
}

int RoomPageValues::Apply(CGlobalData& data) const
{
    bool changed = false;
    // The |= evaluates each Store call; a chain of || would stop at the first change and leave the
    // later values unstored.
    changed |= Store(data.PublishChatMsg, publishChatMsg);
    changed |= Store(data.PrivateChatMsg, privateChatMsg);
    changed |= Store(data.InviteMsg, inviteMsg);
    changed |= Store(data.VipInOutMsg2, vipInOutMsg2);
    changed |= Store(data.NoHornSound, noHornSound);
    changed |= Store(data.NoStageMsg2, noStageMsg2);
    changed |= Store(data.NoFlashMsg, noFlashMsg);
    changed |= Store(data.NoCaiTiaoMsg, noCaiTiaoMsg);
    changed |= Store(data.ROOMMODE, roomMode);
    return changed ? 1 : 0;
}

int ApplyNetworkLine(CGlobalData& data, int line) { return Store(data.NetworkArea, line) ? 1 : 0; }

void SelectMicrophone(CGlobalData& data, int device)
{
    data.SelectMike = device;
    S::SetIniInt(kFile, u"SETTING", u"SelectMike", device);
}

void SelectCamera(CGlobalData& data, int device)
{
    data.SelectVideo = device;
    S::SetIniInt(kFile, u"SETTING", u"SelectVideo", device);
}

void CLoginPageModel::Load()
{
    m_accounts.clear();
    // Cleared so that no earlier account stays current when UserIndex matches none of the accounts
    // read.
    m_current = {};
    const int index = S::GetIniInt(kFile, kLogin, u"UserIndex", 0);
    const int count = S::GetIniInt(kFile, kLogin, u"UserCount", -1);
    // With no UserCount the count is -1, and the second condition still lets number 0 be tried.
    for (int n = 0; n < count || n == 0; ++n) {
        CString name = S::GetIniString(kFile, kLogin, Key(u"UserName", n), u"");
        // Skipped numbers are not closed up: names at 0 and 2 give accounts numbered 0 and 2,
        // which Apply needs to write to the right keys.
        if (name.IsEmpty())
            continue;
        Account account;
        account.name = name;
        CString stored = S::GetIniString(kFile, kLogin, Key(u"Password", n), u"");
        // ScrambleText takes 0 when reading and 1 when Apply writes; the two must stay paired.
        account.password = stored.IsEmpty() ? CString() : ScrambleText(stored, 0);
        account.autoSave = S::GetIniInt(kFile, kLogin, Key(u"AutoSave", n), 0);
        account.autoLogin = S::GetIniInt(kFile, kLogin, Key(u"AutoLogin", n), 0);
        account.userId = S::GetIniInt(kFile, kLogin, Key(u"UserId", n), 0);
        account.number = n;
        m_accounts.push_back(account);
        if (n == index)
            m_current = account;
    }
}

const CLoginPageModel::Account* CLoginPageModel::Find(const CString& name) const
{
    for (const Account& account : m_accounts)
        if (account.name == name)
            return &account;
    return nullptr;
}

int CLoginPageModel::Apply(const CString& name, const CString& password, int autoSave, int autoLogin)
{
    if (name.IsEmpty() || password.IsEmpty())
        return 0;
    // Comparing with the current account first means pressing OK without an edit writes nothing,
    // not even UserIndex.
    if (name == m_current.name && password == m_current.password && autoSave == m_current.autoSave &&
        autoLogin == m_current.autoLogin)
        return 0;
    int number;
    bool isNew = false;
    if (const Account* known = Find(name)) {
        // The Store calls below must compare with the values of the account being written, not
        // with those of the account that was current before.
        m_current = *known;
        number = known->number;
    } else {
        number = S::GetIniInt(kFile, kLogin, u"UserCount", 0);
        S::SetIniInt(kFile, kLogin, u"UserCount", number + 1);
        m_current = {};
        m_current.number = number;
        // A new account starts from blanks, so an autoSave of 0 would look unchanged to Store;
        // this flag forces its keys to be written anyway.
        isNew = true;
    }
    S::SetIniInt(kFile, kLogin, u"UserIndex", number);
    if (Store(m_current.name, name))
        S::SetIniString(kFile, kLogin, Key(u"UserName", number), name);
    // A password that is not to be remembered is not kept on disk.
    const CString kept = autoSave ? password : CString();
    // Store must come first in the condition, so that memory gets the clear password in every
    // case. The !autoSave part rewrites the key even for an unchanged password, which blanks the
    // one on disk when remembering is switched off.
    if (Store(m_current.password, password) || isNew || !autoSave)
        S::SetIniString(kFile, kLogin, Key(u"Password", number), kept.IsEmpty() ? CString() : ScrambleText(kept, 1));
    if (Store(m_current.autoSave, autoSave) || isNew)
        S::SetIniInt(kFile, kLogin, Key(u"AutoSave", number), autoSave);
    bool autoLoginWritten = Store(m_current.autoLogin, autoLogin) || isNew;
    if (autoLoginWritten)
        S::SetIniInt(kFile, kLogin, Key(u"AutoLogin", number), autoLogin);
    // The login dialog reads a missing LoginWithId as 1 and would hide a
    // new name account behind an id of 0.
    if (isNew)
        S::SetIniInt(kFile, kLogin, Key(u"LoginWithId", number), 0);
    bool listed = false;
    // Matching by number puts the edited values into the loaded list without another Load; a new
    // number is not found and is appended.
    for (Account& account : m_accounts)
        if (account.number == number) {
            account = m_current;
            listed = true;
        }
    if (!listed)
        m_accounts.push_back(m_current);
    // If automatic login was already on for this account, Store saw no change and the result is 0,
    // even when the password was rewritten.
    return autoLoginWritten && autoLogin == 1 ? 1 : 0;
}
