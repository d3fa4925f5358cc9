// The one process-wide data object of the client: the settings of the
// settings files with their loaders and savers, the branding and link
// settings, the logged-in user's records, the rights questions, the hall's
// room list and the values windows park here for each other. Windows read
// and write the members directly; nothing is notified of a change.
//
// Locks: the room-list lock (CHallRoomList), the catalogue lock (gift
// catalogue lists, per-user records, catalogue writing), the favourite-room
// lock, a general lock that room and video code borrow for lists of their
// own, and the settings lock (CSettingsFiles), which the loaders and savers
// take first; no other two are held at once.
#pragma once

#include "branding_settings.h"
#include "carrow_records.h"
#include "game_info.h"
#include "hall_room_list.h"
#include "main_settings.h"
#include "prop_records.h"
#include "room_user_record.h"
#include "settings_files.h"
#include "sync.h"
#include "text_utils.h"
#include "user_rights.h"
#include "user_settings.h"

#include <list>
#include <vector>

#pragma pack(push, 1)
struct ServerEndpoint {
    DWORD address; // IPv4, network byte order
    WORD port;
};
#pragma pack(pop)
static_assert(sizeof(ServerEndpoint) == 6);

class CGlobalData : public CUserRights,
                    public CSettingsFiles,
                    public CBrandingSettings,
                    public CMainSettings,
                    public CUserSettings,
                    public CHallRoomList {
public:
    CGlobalData();
    CGlobalData(const CGlobalData&) = delete;
    CGlobalData& operator=(const CGlobalData&) = delete;

    // Once at start, after the data folders exist and before any window.
    void LoadAll();
    // Config\Config.ini, the branding, server and update files, and what is
    // derived from them.
    void LoadMainSettings();
    // The current settings file.
    void LoadUserSettings();
    // name null: Config\Config.ini; otherwise Config\<name>, created with the
    // byte-order mark when missing or empty. Then reloads the user settings.
    void SwitchSettingsFile(const char16_t* name);

    // At exit: SaveMainSettings, then SavePlayerSettings.
    void SaveAll();
    void SaveMainSettings();
    // Also run on Carrow's thread when an account has logged in.
    void SavePlayerSettings();
    void SaveSettingFlags();
    void SaveFonts();
    void SaveQuickWords();
    void SaveAutoAnswer();
    void SaveFrameColor();
    void SaveMoneyNotice();
    void SaveDefaultColor(int flag);
    // RunStartup and NetworkArea, then ApplyAutorun.
    void SaveStartup();
    // Starts the client with the session ("hide") while RunStartup is on.
    void ApplyAutorun();

    TextFormat* GetChatTextFormat() { return &ChatTextFormat; }
    // Copies the 96 bytes; null is ignored.
    void SetChatTextFormat(const TextFormat* format);
    int IsHornSoundOn() const { return NoHornSound == 0 ? 1 : 0; }
    // The user's choice, else the area the client login reported.
    int GetNetworkArea() const { return NetworkArea != 0 ? NetworkArea : ServerNetworkArea; }

    int IsCurrentUserId(DWORD userId) const;
    // The sign text of the current user, widened from the ANSI code page.
    CString GetSignText() const;
    // The user lists pass the viewer's record; null clears it.
    void SetOwnRoomUser(const RoomUserRecord* record);

    CCriticalSection& GetCatalogueLock() { return m_catalogueLock; }
    CCriticalSection& GetFavouriteRoomLock() { return m_favouriteRoomLock; }
    CCriticalSection& GetGeneralLock() { return m_generalLock; }

    CString AppPath; // the program folder, set at construction

    // The logged-in user (zero until the first account login) and the
    // account information; copied in by the login notifications.
    HallUserRecord CurrentUser = {};
    AccountInfoRecord AccountInfo = {};
    // The viewer's own record in the current room; its role word answers the
    // viewer's rights questions.
    RoomUserRecord OwnRoomUser = {};

    int LaunchMode = 0;  // 1 normal start, 2 "hide", 3 "bho"
    int RoomToEnter = 0; // the "roomid=" option, 0 when none
    DWORD MachineId = 0;
    DWORD DiskChecksum = 0;
    ServerEndpoint ServerEndpoints[4] = {}; // from the client login result
    int ServerNetworkArea = 0;              // reported by the client login
    int BrowserReady = 1;
    RECT ExitWindowRect = {-1, -1, -1, -1}; // window placement at exit

    GameInfo CardGames[2] = {};
    // The current gift catalogue, owned by the gift bar; null until loaded.
    std::vector<PropCategory>* CurrentCategories = nullptr;
    std::list<PropInfo>* CurrentProps = nullptr;
    int KtvRoom = 0; // the current room window was made for room kind 11
    // Set by a room window before its own re-login, so that the main window
    // ignores the next login-finished message.
    int SkipNextLoginFinished = 0;

private:
    void LoadFrameInfo();
    void ApplyTheme();
    void LoadBranding();
    void LoadWebLinks();
    void CompleteAdLinks();
    void FillBuiltInLists();
    void SetUpFolders();
    void LoadPartnerSites();
    void SavePartnerSites();

    CCriticalSection m_catalogueLock;
    CCriticalSection m_favouriteRoomLock;
    CCriticalSection m_generalLock;
};

extern CGlobalData g_GlobalData;

// "V major.minor.build" of the client version word held here (the overload
// for any word is in text_utils.h).
CString GetVersionText();

// Deletes a folder with everything in it.
BOOL DeleteFolderTree(const CString& folder);
// 1 when a video capture device is present.
int HasVideoCaptureDevice();
