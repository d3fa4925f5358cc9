// The one process-wide data object of the client: the settings of the
// settings files with their loaders and savers, the branding and link
// settings, the logged-in user's records, the rights questions, the hall's
// room list and the values windows park here for each other. Windows read
// the members directly; the data windows show changes through the setters
// and savers, which tell the windows subscribed to Notices (UI thread).
//
// Locks: the room-list lock (CHallRoomList), the catalogue lock (gift
// catalogue lists, per-user records, catalogue writing), the favourite-room
// lock, a general lock that room and video code borrow for lists of their
// own, and the settings lock (CSettingsFiles), which the loaders and savers
// take first; no other two are held at once.
#pragma once

#include "branding_settings.h"
#include "carrow_records.h"
#include "catalogue_files.h"
#include "child_process.h"
#include "data_notices.h"
#include "greeting_list.h"
#include "hall_list_records.h"
#include "hall_room_list.h"
#include "machine_id_sources.h"
#include "main_settings.h"
#include "mixer_start_state.h"
#include "open_gift_dialogs.h"
#include "prop_records.h"
#include "room_user_record.h"
#include "settings_files.h"
#include "sync.h"
#include "text_utils.h"
#include "user_history.h"
#include "user_rights.h"
#include "user_settings.h"

#include <atomic>
#include <functional>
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
                    public CUserHistory,
                    public CCatalogueFiles,
                    public CGreetingList,
                    public CHallRoomList {
public:
    CGlobalData();
    CGlobalData(const CGlobalData&) = delete;
    CGlobalData& operator=(const CGlobalData&) = delete;

    // LoadSettings, then LoadRoomCatalogues.
    void LoadAll();
    // Once at start, after the data folders exist and before any window:
    // the cipher key, channels, main and user settings.
    void LoadSettings();
    // The stars, emoticons, word filter and card games, which only rooms
    // and the windows opened from them read.
    void LoadRoomCatalogues();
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

    // The account last used, from Config\Config.ini [LOGININFO].
    void LoadLastAccount();
    // [STOREROOM] and [LASTINROOM] of the current settings file.
    void LoadFavouriteRooms();
    void SaveFavouriteRooms();
    void LoadRecentRooms();
    void SaveRecentRooms();
    // Config\<user id>.DAT; records of a week that has ended are cleared.
    // Saved to the file they were loaded from.
    void LoadUserDatFile();
    void SaveUserDatFile();
    // Empties the records, starts a new week and cuts the file to nothing.
    void ClearUserDatFile();

    // Welcome\<user id>Greeting.xml, for registered users only. Saving
    // writes to the file the greetings were loaded from, then empties them.
    void LoadGreetings();
    void SaveGreetings();

    // The current gift catalogue into the partner site's catalogue file.
    void SaveStageCatalogue(int partnerId);
    // From the second partner site's catalogue file (the KTV one in a KTV
    // room): a prop's name, and the props of the star-grab category.
    CString GetStagePropName(LONG propId) const;
    int CountStarGrabProps(LONG& categoryId);
    // Package\package.xml: written from Packages; the name of the first
    // package with the id (text untouched when none), the type and gift id
    // of the last one (untouched when none).
    void SavePackageList();
    void GetPackagePropName(LONG propId, CString& text) const;
    int GetPackagePropInfo(LONG propId, int& type, int& giftId) const;
    // EventUserRv.xml from Events.
    void SaveEventList();

    // Reads the machine-id file, renewing it when it is damaged or older
    // than seven days.
    void LoadMachineId();
    // Identifies the machine anew, writes the file, returns the machine id.
    DWORD WriteMachineIdFile();
    void SetMachineIdSources(MachineIdSources sources) { m_machineIdSources = std::move(sources); }

    // Seconds since 1970; tests give their own clock.
    void SetClock(std::function<long long()> clock) { m_clock = std::move(clock); }
    long long Now() const;

    int IsCurrentUserId(DWORD userId) const;
    // The sign text of the current user, widened from the ANSI code page.
    CString GetSignText() const;
    // The user lists pass the viewer's record; null clears it.
    void SetOwnRoomUser(const RoomUserRecord* record);
    // On the UI thread, with the record a login or refresh copied on
    // Carrow's thread and posted: notifies CurrentUserChanged, and
    // BalanceChanged when dot money, money, locked money or coins differ.
    void SetCurrentUser(const HallUserRecord& user);
    void SetBalances(LONG money, LONG lockedMoney, LONG coins);

    // Who shows what subscribes here. RoomListChanged is notified on the UI
    // thread once a new list is in: the list itself is set on Carrow's thread.
    CDataNotices Notices;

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

    // The current gift catalogue, owned by the gift bar; null until loaded.
    std::vector<PropCategory>* CurrentCategories = nullptr;
    std::list<PropInfo>* CurrentProps = nullptr;
    int KtvRoom = 0; // the current room window was made for room kind 11
    // Read at start, put back by the quit command.
    MixerStartState MixerAtStart;
    // The audio/video settings program the manager bar started; the room
    // windows' reset ends it.
    CChildProcess TamborProcess;
    // The current room is known to have a password (the password itself is
    // never kept). Set from the room connection's thread.
    std::atomic<int> RoomHasPassword{0};
    // Set by a room window before its own re-login, so that the main window
    // ignores the next login-finished message.
    int SkipNextLoginFinished = 0;

    // Filled by the main window from Carrow's streams.
    std::vector<PackageRecord> Packages;
    std::vector<EventRecord> Events;
    std::vector<std::pair<LONG, LONG>> PropIds; // {id, value}, never id 1066
    ActivityRecord Activity = {};
    CString ActivityLink;
    std::vector<int> ActivityStageIds, ActivityStageCounts;
    int PackageReady = 0;
    int ActivityReady = 0;
    // 1: prop messages are not shown. Off at every start, never saved.
    int BlockPropMessages = 0;

    // The special-gift dialogs while their modal loops run (else null).
    IMassGiftDialog* CurrentFSendGiftDialog = nullptr;
    IMessagePropDialog* CurrentMessagePropDialog = nullptr;
    IUserLookupDialog* CurrentSendCheckDialog = nullptr;
    IUserLookupDialog* CurrentSendAcrossStageDialog = nullptr;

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
    CString UserDatPath() const;
    CString GreetingsPath(LONG userId) const;
    CString StageCataloguePath(int partnerId) const;
    CString StageLookupPath() const;

    CCriticalSection m_catalogueLock;
    CCriticalSection m_favouriteRoomLock;
    CCriticalSection m_generalLock;
    MachineIdSources m_machineIdSources = SystemMachineIdSources();
    std::function<long long()> m_clock;
    // Whose files the records and greetings in memory came from.
    LONG m_userDatUserId = 0;
    LONG m_greetingsUserId = 0;
};

extern CGlobalData g_GlobalData;

// "V major.minor.build" of the client version word held here (the overload
// for any word is in text_utils.h).
CString GetVersionText();

// Deletes a folder with everything in it.
BOOL DeleteFolderTree(const CString& folder);
// 1 when a video capture device is present.
int HasVideoCaptureDevice();
