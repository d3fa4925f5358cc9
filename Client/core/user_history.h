// The user's history kept by the global data object: the last-used login
// account, the favourite and recent rooms of the current settings file and
// the week-bound per-user records. Other windows reach the lists directly,
// taking the lock named at each one.
#pragma once

#include "saved_accounts.h"
#include "user_dat_file.h"

#include <list>
#include <vector>

struct FavouriteRoom {
    LONG roomId;
    LONG time; // when it was added, seconds since 1970
};

struct CUserHistory {
    LoginAccount LastAccount;
    // [STOREROOM], under the favourite-room lock.
    std::list<FavouriteRoom> FavouriteRooms;
    // [LASTINROOM]; no lock of its own.
    std::list<LONG> RecentRooms;
    // Config\<user id>.DAT, under the catalogue lock.
    std::vector<UserDatRecord> UserDatRecords;
    LONG UserDatWeekStamp = 0;
};
