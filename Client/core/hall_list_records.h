// The package and event records the main window builds from Carrow's streams
// and the client writes to Package\package.xml and EventUserRv.xml. Texts
// are cut so that a terminating zero always fits.
#pragma once

#include "wintypes.h"

#include <cstddef>

#pragma pack(push, 1)

struct PackageRecord {
    LONG ID;                  // 0, "packageid"
    LONG Price;               // 4, "packageinfo"
    LONG TypeInfo;            // 8, "packagetypeinfo"
    LONG UseInfo;             // 12, "packageuseinfo"
    LONG UserFlag;            // 16, "useuserflag"
    LONG GiftId;              // 20, "giftid"
    LONG OrderNum;            // 24, "ordernum"
    WCHAR Name[64];           // 28, "packagename"
    WCHAR Unit[512];          // 156, "packagecontext"
    WCHAR Pic[64];            // 1180, "packagepic": the picture's link
    long long LastTime;       // 1308, "modifytime"
};
static_assert(sizeof(PackageRecord) == 1316);
static_assert(offsetof(PackageRecord, Unit) == 156 && offsetof(PackageRecord, Pic) == 1180);
static_assert(offsetof(PackageRecord, LastTime) == 1308);

struct EventRecord {
    LONG ID;                  // 0
    WCHAR Name[64];           // 4
    WCHAR PICPATH[128];       // 132
    WCHAR ROOMPICPATH[128];   // 388
    WCHAR SWFPATH[128];       // 644
    LONG ModifyTime;          // 900
    BYTE reserved[16];        // 904
};
static_assert(sizeof(EventRecord) == 920);
static_assert(offsetof(EventRecord, ModifyTime) == 900);

#pragma pack(pop)
