/*
 * Sets the order in which the global data object loads and saves its parts, and keeps the current
 * user's data in step with the windows that show it. Settings load before room catalogues. The
 * setters store the new values first and notify afterwards, so a subscriber that reads the members
 * in its handler sees the new state.
 */
#include "global_data.h"

#include "cipher_key.h"
#include "paths.h"
#include "textconv.h"

#include <cstring>
#include <ctime>
#include <mutex>
#include <sys/stat.h>

CGlobalData::CGlobalData() : AppPath(GetAppPath())
{
    // Fails quietly while the Config folder does not exist yet; then the
    // first write after start-up has created the folder adds the mark.
    EnsureSettingsFile(kMainFile);
}

void CGlobalData::LoadAll()
{
    LoadSettings();
    LoadRoomCatalogues();
}

void CGlobalData::LoadSettings()
{
    // Before anything that deciphers a saved password.
    LoadCipherKeySetting();
    LoadChannels();
    LoadMainSettings();
    LoadUserSettings();
}

void CGlobalData::LoadRoomCatalogues()
{
    LoadStars();
    LoadFaces();
    LoadWordFilter();
    LoadFightLandlord();
}

void CGlobalData::SaveAll()
{
    SaveMainSettings();
    SavePlayerSettings();
}

long long CGlobalData::Now() const
{
    return m_clock ? m_clock() : static_cast<long long>(std::time(nullptr));
}

void CGlobalData::SetChatTextFormat(const TextFormat* format)
{
    if (format)
        ChatTextFormat = *format;
}

void CGlobalData::SetCurrentUser(const HallUserRecord& user)
{
    // Compared before the assignment below overwrites the old values; afterwards no difference
    // could be found.
    bool balance = user.money != CurrentUser.money || user.lockedMoney != CurrentUser.lockedMoney ||
                   user.coins != CurrentUser.coins || user.dotMoney != CurrentUser.dotMoney;
    CurrentUser = user;
    Notices.CurrentUserChanged.Notify();
    if (balance)
        Notices.BalanceChanged.Notify();
}

void CGlobalData::SetBalances(LONG money, LONG lockedMoney, LONG coins)
{
    // Unchanged values send no notice, which spares the subscribers a needless redraw.
    if (money == CurrentUser.money && lockedMoney == CurrentUser.lockedMoney && coins == CurrentUser.coins)
        return;
    CurrentUser.money = money;
    CurrentUser.lockedMoney = lockedMoney;
    CurrentUser.coins = coins;
    Notices.BalanceChanged.Notify();
}

int CGlobalData::IsCurrentUserId(DWORD userId) const
{
    return static_cast<DWORD>(CurrentUser.userId) == userId ? 1 : 0;
}

CString CGlobalData::GetSignText() const
{
    // The text may fill its array without a terminator, so the search stops at the array's size.
    const size_t length = strnlen(CurrentUser.signText, sizeof CurrentUser.signText);
    return CString(AnsiToWide(std::string_view(CurrentUser.signText, length)));
}

void CGlobalData::SetOwnRoomUser(const RoomUserRecord* record)
{
    if (record)
        OwnRoomUser = *record;
    else
        std::memset(&OwnRoomUser, 0, sizeof OwnRoomUser);
}

BOOL DeleteFolderTree(const CString& folder)
{
    return DeleteTree(folder);
}

int HasVideoCaptureDevice()
{
    struct stat st;
    // Only the first video node is looked at, and it must be a character device; a plain file of
    // that name gives 0.
    return ::stat("/dev/video0", &st) == 0 && S_ISCHR(st.st_mode) ? 1 : 0;
}
