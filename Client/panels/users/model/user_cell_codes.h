// The small integers a user row keeps in its cells; the painter turns them
// into pictures and the name colour. Pure functions of the record.
#pragma once

#include "user_classes.h"

enum class UserListKind {
    Plain, // the private-mic manager's list: badge, mic state, tag, name, id
    New,   // the user bars' lists: badge, tag, name with state icons, id
    Wide,  // one 38-pixel cell per row, painted from the record
    Check, // the mass-gift list: check box, one combined badge, name, id
};

// -1 guest, 0 titled staff, 8 seller, 28 golden mic, 200+n event badge,
// 300+n event, 27 super host, 100+L host, 16-12 stars, 5-1 VIPs, 26 others
// (30 a new user the viewer may see, New lists only).
int RankCode(const RoomUserRecord& user, const IUserEventLookup& events, const UserListViewer& viewer,
             UserListKind kind);
int ManagementTagCode(const RoomUserRecord& user);
// The check list's one badge.
int CombinedBadgeCode(const RoomUserRecord& user);

// `consentMic`: the room window reports the user on a private mic by consent.
// At insertion the public mic wins over the private one; a row update looks
// at the private mic first.
enum class MicPrecedence { PublicFirst, PrivateFirst };
int NewStateCode(const RoomUserRecord& user, bool consentMic, MicPrecedence precedence);
int PlainStateCode(const RoomUserRecord& user, bool consentMic, MicPrecedence precedence);

// The codes of one row, taken when it is built.
struct UserRowCodes {
    int rank = -1;
    int tag = -1;
    int state = -1;
};
UserRowCodes BuildRowCodes(const RoomUserRecord& user, const IUserEventLookup& events, const UserListViewer& viewer,
                           UserListKind kind, bool consentMic);

// "%d富" up to 10, the titles above.
CString GetWealthTitle(int level);
// "%s(%d) 富豪等级:..." of the tips.
CString WealthLine(const RoomUserRecord& user);

// Tip texts; empty means no tip.
CString RankTip(const RoomUserRecord& user, const UserListViewer& viewer, UserListKind kind);
CString TagTip(const RoomUserRecord& user, UserListKind kind);
CString MicTip(const RoomUserRecord& user);
// The tip of a report cell: column 0 rank, the tag column, the Plain list's
// mic column, else the wealth line.
CString CellTip(const RoomUserRecord& user, int column, const UserListViewer& viewer, UserListKind kind);
// Zones of a wide row: 1 the rank badge, 2 the management badge, 0 the rest.
CString WideZoneTip(const RoomUserRecord& user, int zone, const UserListViewer& viewer);
