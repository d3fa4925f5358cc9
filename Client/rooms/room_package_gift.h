// Who a package gift is from and to, as the room knows them now: the names
// of users in the room, the hidden sender, the prop's name. The standard and
// top-screen rooms build their lines from it; the texts that follow the
// line are the same in every room.
#pragma once

#include "package_gift_notice.h"
#include "prop_result_json.h"
#include "tip_line_builder.h"

class CPlayerDlg;
class CRoomConnection;

PackageGiftParties GatherPackageGiftParties(const PackageResult& result, int own, const CRoomConnection& connection);

// The package line's values: a hidden sender of another's gift as 神秘人
// with id 0; the names as the room lists them (the line escapes them).
PackageGift PackageGiftLine(const PackageGiftParties& parties, LONG packageId);

// The sender's own text for his own request, else the room's with its
// first-person form as a tip.
void ShowPackageGiftTexts(CPlayerDlg& room, const PackageGiftParties& parties, const PackageGiftNotice& notice);
