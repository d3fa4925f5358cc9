// The last-used account, the favourite and recent rooms of the current
// settings file and the per-user record file.
#include "global_data.h"

#include "ini_counts.h"
#include "paths.h"

#include <algorithm>
#include <mutex>
#include <unistd.h>

namespace {

CString Indexed(const char16_t* key, int index)
{
    return CString(FormatText(u"%s%d", key, index));
}

// The count a list section names, never beyond the keys it holds.
int ListCount(const CString& file, LPCWSTR section, LPCWSTR countKey)
{
    const int count = CSettingsFiles::GetIniInt(file, section, countKey, -1);
    return std::min(count, CountIniKeys(file, section));
}

} // namespace

void CGlobalData::LoadLastAccount()
{
    // The accounts live in Config\Config.ini whichever file is current.
    ReadSavedAccount(GetIniInt(kMainFile, u"LOGININFO", u"UserIndex", 0), LastAccount);
}

void CGlobalData::LoadFavouriteRooms()
{
    const CString file = GetSettingsFile();
    std::lock_guard<CCriticalSection> lock(m_favouriteRoomLock);
    FavouriteRooms.clear();
    const int count = ListCount(file, u"STOREROOM", u"nStoreCount");
    for (int i = 0; i < count; ++i) {
        const int roomId = GetIniInt(file, u"STOREROOM", Indexed(u"nRoomID", i), -1);
        if (roomId == -1)
            continue;
        FavouriteRooms.push_back({roomId, GetIniInt(file, u"STOREROOM", Indexed(u"nTime", i), -1)});
    }
}

void CGlobalData::SaveFavouriteRooms()
{
    const CString file = GetSettingsFile();
    SetIniString(file, u"STOREROOM", nullptr, nullptr);
    int count = 0;
    {
        std::lock_guard<CCriticalSection> lock(m_favouriteRoomLock);
        for (const FavouriteRoom& room : FavouriteRooms) {
            SetIniInt(file, u"STOREROOM", Indexed(u"nRoomID", count), room.roomId);
            SetIniInt(file, u"STOREROOM", Indexed(u"nTime", count), room.time);
            ++count;
        }
    }
    SetIniInt(file, u"STOREROOM", u"nStoreCount", count);
}

void CGlobalData::LoadRecentRooms()
{
    const CString file = GetSettingsFile();
    RecentRooms.clear();
    const int count = ListCount(file, u"LASTINROOM", u"nLastInCount");
    for (int i = 0; i < count; ++i) {
        const int roomId = GetIniInt(file, u"LASTINROOM", Indexed(u"nRoomID", i), -1);
        if (roomId != -1)
            RecentRooms.push_back(roomId);
    }
}

void CGlobalData::SaveRecentRooms()
{
    const CString file = GetSettingsFile();
    SetIniString(file, u"LASTINROOM", nullptr, nullptr);
    int count = 0;
    for (LONG roomId : RecentRooms)
        SetIniInt(file, u"LASTINROOM", Indexed(u"nRoomID", count++), roomId);
    SetIniInt(file, u"LASTINROOM", u"nLastInCount", count);
}

CString CGlobalData::UserDatPath() const
{
    return AppPath + CString(FormatText(u"Config\\%d.DAT", m_userDatUserId));
}

void CGlobalData::LoadUserDatFile()
{
    std::lock_guard<CCriticalSection> lock(m_catalogueLock);
    // The records stay bound to this user's file, even when the current
    // user changes before they are saved.
    m_userDatUserId = CurrentUser.userId;
    UserDatRecords.clear();
    const long long now = Now();
    std::string bytes;
    const std::optional<UserDatContents> contents =
        ReadFileBytes(NativePath(UserDatPath()), bytes) ? ParseUserDat(bytes) : std::nullopt;
    if (!contents) {
        // No file, or one cut to nothing when its week ended: a new set.
        UserDatWeekStamp = static_cast<LONG>(now);
        return;
    }
    UserDatWeekStamp = contents->weekStamp;
    if (!contents->recordsValid)
        return;
    if (UserDatWeekStamp == 0) {
        UserDatWeekStamp = static_cast<LONG>(now);
        return;
    }
    if (IsUserDatExpired(UserDatWeekStamp, now)) {
        ClearUserDatFile();
        return;
    }
    UserDatRecords = contents->records;
}

void CGlobalData::SaveUserDatFile()
{
    std::lock_guard<CCriticalSection> lock(m_catalogueLock);
    if (UserDatRecords.empty())
        return;
    WriteFileAtomic(NativePath(UserDatPath()), SerializeUserDat(UserDatWeekStamp, UserDatRecords));
}

void CGlobalData::ClearUserDatFile()
{
    std::lock_guard<CCriticalSection> lock(m_catalogueLock);
    UserDatRecords.clear();
    // A new set starts now; with the old stamp kept, the records of this
    // week would be saved under it and thrown away at the next start.
    UserDatWeekStamp = static_cast<LONG>(Now());
    const CString path = UserDatPath();
    if (FileExists(path))
        WriteFileAtomic(NativePath(path), std::string());
}
