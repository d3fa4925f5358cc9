// What the settings dialog's pages apply when OK is pressed, without their
// windows: each page takes its values from the global data object when it
// opens and reports whether applying them changed anything.
#pragma once

#include "cstring.h"
#include "wintypes.h"

#include <vector>

class CGlobalData;

struct NormalPageValues {
    int runStartup = 0;
    int defaultHotkey = 0; // 0 Ctrl+Alt+V, 1 the own hot key
    int hotkeyValue = 0;   // virtual key low word, HOTKEYF modifiers high word
    int moneyNoticeAble = 0;
    int moneyNoticeNum = 0;
    int mikeDownNoticeAble = 0;

    static NormalPageValues From(const CGlobalData& data);
    // A changed RunStartup counts as a change; the other five are stored
    // together when any of them differs.
    int Apply(CGlobalData& data) const;
};

struct RoomPageValues {
    int publishChatMsg = 0, privateChatMsg = 0, inviteMsg = 0, vipInOutMsg2 = 0;
    int noHornSound = 0, noStageMsg2 = 0, noFlashMsg = 0, noCaiTiaoMsg = 0;
    int roomMode = 0;

    static RoomPageValues From(const CGlobalData& data);
    int Apply(CGlobalData& data) const;
};

// The network line: 1 when it changed (the caller then applies the area).
int ApplyNetworkLine(CGlobalData& data, int line);

// The chosen device is written to Config\Config.ini [SETTING] at once.
void SelectMicrophone(CGlobalData& data, int device);
void SelectCamera(CGlobalData& data, int device);
// A setting of 0 stands for device 1.
inline int DeviceToSelect(int setting) { return setting == 0 ? 1 : setting; }

// The saved accounts as the settings' login page edits them.
class CLoginPageModel {
public:
    struct Account {
        CString name, password; // password in clear text
        int autoSave = 0, autoLogin = 0;
        int number = 0;
        LONG userId = 0;
    };

    // [LOGININFO] of Config\Config.ini.
    void Load();
    const std::vector<Account>& Accounts() const { return m_accounts; }
    const Account& Current() const { return m_current; }
    // The account with exactly that name (case-sensitive), or null.
    const Account* Find(const CString& name) const;

    // Writes what differs under the account's number (a new name takes
    // UserCount, which grows by one); 1 only when automatic login was
    // written and is on. An empty name or password writes nothing.
    int Apply(const CString& name, const CString& password, int autoSave, int autoLogin);

private:
    std::vector<Account> m_accounts;
    Account m_current;
};
