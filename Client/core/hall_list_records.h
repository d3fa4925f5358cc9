// The event record the main window builds from Carrow's event stream and the
// client writes to EventUserRv.xml (the package record is Carrow's own, in
// carrow_records.h). Texts are cut so that a terminating zero always fits.
#pragma once

#include "wintypes.h"

#include <cstddef>

#pragma pack(push, 1)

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
