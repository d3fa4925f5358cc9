// Readers of the JSON texts the room server sends about props: the result
// of a package-prop send, a package count, and the prop catalogue with its
// categories. Nothing is read from a text that does not parse.
#pragma once

#include "cstring.h"
#include "prop_records.h"
#include "wintypes.h"

#include <optional>
#include <string_view>
#include <vector>

#pragma pack(push, 1)
// A package-prop send as the room window keeps it; missing members are 0.
struct PackageResult {
    LONG errorno, userid, packageid, touserid, realpackagenum, packagenumleft, valuerealpresent, valueresult,
        valueflag, opflag;
    LONG allpointLow, allpointHigh, allscoreLow, allscoreHigh;
    LONG hasWinInfo; // 0 or 1
    LONG sendhide, recvhide;
    LONG money10times, money50times, money500times, money10win, money50win, money500win;

    LONG TotalWin() const { return money10win + money50win + money500win; }
};
#pragma pack(pop)
static_assert(sizeof(PackageResult) == 92);

std::optional<PackageResult> ReadPackageResult(std::string_view json);

// A package's new count: {"userid", "ID", "NUM"}.
struct PackageCount {
    LONG userId = 0, propId = 0, count = 0;
};
std::optional<PackageCount> ReadPackageCount(std::string_view json);

// The "CATEGORY" array: index ORDERID, id ID, name NAME (UTF-8).
std::optional<std::vector<PropCategory>> ReadPropCategories(std::string_view json);

// Where a room's prop pictures lie: "Item\" for the client's own partner,
// "Item_KTV\" in KTV rooms of other partners, else "Item<partner>\".
CString PropItemFolder(LONG partner, LONG ownPartner, LONG roomKind);

// The "STAGEINFO" array of a catalogue chunk (names in the ANSI code page),
// each element a zeroed record with its picture paths under the folder.
std::optional<std::vector<PropInfo>> ReadPropChunk(std::string_view json, const CString& folder);
