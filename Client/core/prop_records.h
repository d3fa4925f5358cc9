// The gift catalogue records, copied whole between modules and written to
// the catalogue files.
#pragma once

#include "wintypes.h"

#include <cstddef>

#pragma pack(push, 1)

// One category tab.
struct PropCategory {
    LONG Index;               // 0, order number from the file or the server
    LONG ID;                  // 4, matched against PropInfo::category
    WCHAR Name[32];           // 8
};
static_assert(sizeof(PropCategory) == 72);

// One gift of the catalogue. Texts hold at most their width minus one
// characters and a terminator.
struct PropInfo {
    LONG runningNumber;       // 0, 1-based position in its list
    LONG ID;                  // 4
    LONG PRICEDOT;            // 8
    LONG PRICEOLD;            // 12
    LONG PRICECOIN;           // 16
    LONG RECV;                // 20
    LONG RECVCOIN;            // 24
    LONG RECVDOT;             // 28
    WCHAR Name[32];           // 32
    WCHAR PICPATH[256];       // 96
    WCHAR GIFPATH[260];       // 608
    WCHAR SWFPATH[260];       // 1128
    WCHAR UNIT[10];           // 1648
    LONG category;            // 1668
    LONG width;               // 1672
    LONG height;              // 1676
    LONG swfwidth;            // 1680
    LONG swfheight;           // 1684
    LONG Opflag;              // 1688
    LONG receivedCount;       // 1692, running totals of the current user
    LONG receivedValue;       // 1696
    LONG sentCount;           // 1700
    LONG sentValue;           // 1704
    LONG ModifyTime;          // 1708
    LONG reserved1712;        // 1712
    LONG SHOWSEC;             // 1716
    LONG Lucky;               // 1720
};
static_assert(sizeof(PropInfo) == 1724);
static_assert(offsetof(PropInfo, Name) == 32 && offsetof(PropInfo, PICPATH) == 96);
static_assert(offsetof(PropInfo, GIFPATH) == 608 && offsetof(PropInfo, SWFPATH) == 1128);
static_assert(offsetof(PropInfo, UNIT) == 1648 && offsetof(PropInfo, category) == 1668);
static_assert(offsetof(PropInfo, Opflag) == 1688 && offsetof(PropInfo, ModifyTime) == 1708);
static_assert(offsetof(PropInfo, SHOWSEC) == 1716 && offsetof(PropInfo, Lucky) == 1720);

#pragma pack(pop)
