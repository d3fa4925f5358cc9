// Who a package gift is from and to, as the room knows them now: the names
// of users in the room, the hidden sender, the prop's name. The standard and
// top-screen rooms build their lines from it.
#pragma once

#include "package_gift_notice.h"
#include "prop_result_json.h"
#include "tip_line_builder.h"

class CRoomConnection;

PackageGiftParties GatherPackageGiftParties(const PackageResult& result, int own, const CRoomConnection& connection);

// The package line's values: a hidden sender of another's gift as 神秘人
// with id 0; the names as the room lists them (the line escapes them).
PackageGift PackageGiftLine(const PackageGiftParties& parties, LONG packageId);
