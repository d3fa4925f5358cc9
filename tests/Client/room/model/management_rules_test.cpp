/*
 * Checks the rank rules that decide what one room user may do to another: kick, mute, manage mic
 * seats, see an address and take off a mic, and who counts as room staff. Apart from the last
 * test, each is a table whose rows spell ranks as space-separated words; Role, Viewer and Target
 * turn these into the rule's arguments, and a loop compares the answer with the allowed column.
 * The tables are const and carry nothing from row to row. The failure text repeats the row, since
 * a bare 0 against 1 would not tell which one broke.
 */
#include "management_rules.h"
#include "rank_words.h"

#include <gtest/gtest.h>

namespace {

// Fits a rule that needs ranks only. The other tables declare their own Case because they also
// pass ids or mic state.
struct PairCase {
    const char* viewer;
    const char* target;
    int allowed;
};

} // namespace

// Words combine, and extra ones move the limit. "vip6 mgmt" may kick vip2 but not vip3; adding
// roommgr raises that by one step, to vip3 but not vip4; adding invisible takes the right away
// even against vip2.
TEST(ManagementRules, KickTakesTheFirstMatchingViewerRank)
{
    const PairCase cases[] = {
        {"sys", "sys", 0},
        {"sys", "patrol", 1},
        {"sys owner", "golden", 1}, // the system-manager row wins over the owner's
        {"patrol", "patrol", 0},
        {"patrol", "vip7", 1},
        {"area", "vip7", 0},
        {"area", "wife", 0},
        {"area", "owner", 1},
        {"general", "owner", 0},
        {"wife", "deputy", 1},
        {"vip7 invisible", "", 0},
        {"vip7", "owner", 0},
        {"vip7", "vip6", 1},
        {"mvip7", "mvip6", 0},
        {"owner", "golden", 0},
        {"owner", "star5", 1},
        {"owner", "vip6", 0},
        {"owner vip6", "golden", 0},
        {"deputy", "vip5", 0},
        {"deputy vip6 mgmt", "vip4", 1}, // the deputy row decides, not the VIP6 one
        {"vip6", "", 0},
        {"vip6 mgmt", "vip2", 1},
        {"vip6 mgmt", "vip3", 0},
        {"vip6 mgmt roommgr", "vip3", 1},
        {"vip6 mgmt roommgr", "vip4", 0},
        {"vip6 mgmt invisible", "vip2", 0},
        {"mvip6", "", 0},
        {"roommgr", "host", 0},
        {"roommgr", "star3", 1},
        {"vip5", "", 0},
        {"vip5 mgmt", "star3", 0},
        {"vip5 mgmt", "star1", 1},
        {"", "sys", 1}, // unranked viewers never see the kick items
    };
    // EXPECT_EQ instead of ASSERT_EQ lets the loop go on after a mismatch, so one run lists every
    // wrong row.
    for (const PairCase& c : cases)
        EXPECT_EQ(CanKickUser(Role(c.viewer), Role(c.target)), c.allowed) << c.viewer << " kicks " << c.target;
}

// For a plain vip7 both ids count, with the edge between 999 and 1000. Viewer 999 may mute vip7
// 1000 but not vip7 999, and viewer 1000 may mute neither. The target's rank still matters: an
// owner with id 5000 is refused.
TEST(ManagementRules, MuteJudgesShortNumberVip7sByTheTargetsId)
{
    struct Case {
        const char* viewer;
        DWORD viewerRoomId;
        const char* target;
        // Must stay unsigned: as a signed LONG, 0x80000000 would be negative and fall below 1000,
        // turning the expected 1 into 0.
        DWORD targetId;
        int allowed;
    };
    // Mute limits differ from kick limits, so the tables cannot be merged: owner against golden is
    // 1 here and 0 for kicking.
    const Case cases[] = {
        {"vip7", 999, "vip7", 1000, 1},
        {"vip7", 999, "vip7", 999, 0},
        {"vip7", 999, "vip7", 0x80000000, 1}, // ids compare unsigned
        {"vip7", 1000, "vip7", 1000, 0},
        {"vip7", 1000, "vip7", 999, 0},
        {"vip7", 999, "owner", 5000, 0},
        {"vip7 invisible", 999, "", 5000, 0},
        {"mvip7", 999, "vip7", 1000, 0}, // a manager VIP7 is no short-number VIP7
        {"sys", kViewerId, "patrol", kOtherId, 1},
        {"sys", kViewerId, "sys", kOtherId, 0},
        {"owner", kViewerId, "golden", kOtherId, 1}, // mutes never guard the golden mic
        {"vip6 mgmt", kViewerId, "golden", kOtherId, 1},
        {"vip6 mgmt", kViewerId, "vip3", kOtherId, 0},
        {"vip6 mgmt roommgr", kViewerId, "vip3", kOtherId, 1},
        {"deputy", kViewerId, "vip5", kOtherId, 0},
        {"roommgr", kViewerId, "star4", kOtherId, 0},
        {"vip5 mgmt", kViewerId, "star2", kOtherId, 0},
        {"vip5 mgmt", kViewerId, "vip1", kOtherId, 1},
        {"mvip6", kViewerId, "", kOtherId, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CanMuteUser(Role(c.viewer), c.viewerRoomId, Role(c.target), c.targetId), c.allowed)
            << c.viewer << " (" << c.viewerRoomId << ") mutes " << c.target << " (" << c.targetId << ")";
}

// Being oneself is decided by id, not by equal ranks: sys against sys with kOtherId is refused. It
// does not override everything either, as an invisible vip7 is refused even on himself.
TEST(ManagementRules, ManagingMicSeatsFollowsTheTargetsRank)
{
    struct Case {
        const char* viewer;
        const char* target;
        DWORD targetId;
        int allowed;
    };
    // Invisibility costs vip6, vip7 and mvip7 viewers the right, but "sys invisible" keeps it over
    // an unranked target. On the target's side it can protect: sys may manage a vip7, yet not an
    // invisible vip6.
    const Case cases[] = {
        {"", "", kViewerId, 1}, // oneself, whatever one's ranks
        {"vip7 invisible", "vip7 invisible", kViewerId, 0},
        {"sys", "sys", kOtherId, 0},
        {"sys", "vip6 invisible", kOtherId, 0},
        {"sys", "vip7", kOtherId, 1},
        {"area", "vip7", kOtherId, 0},
        {"area", "golden", kOtherId, 1},
        {"owner", "golden", kOtherId, 0},
        {"mvip7", "golden", kOtherId, 1},
        {"mvip7 invisible", "golden", kOtherId, 0},
        {"owner", "superhost", kOtherId, 1},
        {"deputy", "superhost", kOtherId, 0},
        {"deputy", "host", kOtherId, 1},
        {"roommgr", "host", kOtherId, 0},
        {"vip6", "vip4", kOtherId, 1},
        {"vip6 invisible", "vip4", kOtherId, 0},
        {"roommgr", "vip4", kOtherId, 0},
        {"roommgr", "vip2", kOtherId, 1},
        {"patrol", "", kOtherId, 0},
        {"", "", kOtherId, 1},
        {"sys invisible", "", kOtherId, 1},
        {"vip7 invisible", "", kOtherId, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CanManageUser(Viewer(c.viewer), Target(c.target, c.targetId)), c.allowed)
            << c.viewer << " seats " << c.target << (c.targetId == kViewerId ? " (self)" : "");
}

// Equal rank is refused unless the ids show the same user: owner against owner is 0 with kOtherId
// and 1 with kViewerId.
TEST(ManagementRules, ViewIpAllowsOnlySelfWithinTheViewersOwnRank)
{
    struct Case {
        const char* viewer;
        DWORD viewerRoomId;
        const char* target;
        DWORD targetId;
        int allowed;
    };
    // Target id 0 is refused even to sys, who does see a patrol with a real id.
    const Case cases[] = {
        {"sys", kViewerId, "", 0, 0},
        {"sys", kViewerId, "sys", kOtherId, 0},
        {"sys", kViewerId, "sys", kViewerId, 1},
        {"sys", kViewerId, "patrol", kOtherId, 1},
        {"area", kViewerId, "general", kOtherId, 0},
        {"wife", kViewerId, "owner", kOtherId, 1},
        {"vip7", 999, "vip7", 1000, 1},
        {"vip7", 999, "vip7", 999, 0},
        {"vip7", 1000, "vip7", 1000, 0},
        {"vip7 invisible", kViewerId, "vip7 invisible", kViewerId, 0},
        {"mvip6", kViewerId, "", kOtherId, 1},
        {"mvip7 invisible", kViewerId, "mvip7 invisible", kViewerId, 0},
        {"owner", kViewerId, "owner", kOtherId, 0},
        {"owner", kViewerId, "owner", kViewerId, 1},
        {"vip6", kViewerId, "vip6", kOtherId, 0},
        {"vip6", kViewerId, "vip5", kOtherId, 1},
        {"roommgr", kViewerId, "", kOtherId, 0},
        {"", kViewerId, "", kViewerId, 0}, // no rank: not even one's own
    };
    for (const Case& c : cases)
        EXPECT_EQ(CanViewUserIp(Viewer(c.viewer, c.viewerRoomId), Target(c.target, c.targetId)), c.allowed)
            << c.viewer << " sees the address of " << c.target << " (" << c.targetId << ")";
}

// The mic state picks the rule. 0x4 is judged by the private mic rows, 0x2 by the general one, and
// with neither bit even sys gets 0 against an unranked user.
TEST(ManagementRules, MicDownByPrivateMicRowsOrByCanActOnUser)
{
    struct Case {
        const char* viewer;
        const char* target;
        DWORD targetId;
        LONG stateBits;
        // A separate word from stateBits, so 0x4 has another meaning here: it turns the deputy's
        // answer for the same target from 1 to 0.
        LONG wordB;
        int allowed;
    };
    const Case cases[] = {
        {"", "", kViewerId, 0x4, 0, 1}, // off one's own private mic
        {"owner", "golden", kOtherId, 0x4, 0, 0},
        {"owner", "vip6", kOtherId, 0x4, 0, 1},
        {"deputy", "", kOtherId, 0x4, 0x4, 0}, // an event badge
        {"deputy", "", kOtherId, 0x4, 0, 1},
        {"vip7 invisible", "", kOtherId, 0x4, 0, 0},
        {"vip6", "star4", kOtherId, 0x4, 0, 0},
        {"roommgr", "vip2", kOtherId, 0x4, 0, 1},
        {"vip5", "vip2", kOtherId, 0x4, 0, 0},
        {"", "", kOtherId, 0x4, 0, 0},
        {"owner", "", kOtherId, 0x2, 0, 1},
        {"roommgr", "vip3", kOtherId, 0x2, 0, 0},
        {"", "", kViewerId, 0x2, 0, 1},
        {"sys", "", kOtherId, 0, 0, 0}, // on no mic
    };
    for (const Case& c : cases)
        EXPECT_EQ(CanTakeOffMic(Viewer(c.viewer), Target(c.target, c.targetId, c.stateBits, c.wordB)), c.allowed)
            << c.viewer << " takes " << c.target << " off mic state " << c.stateBits;
}

// A staff rank is not enough, the hall id must qualify too. The deputy row passes with the id that
// Viewer fills in, and vip7 fails with it because of its rank.
TEST(ManagementRules, RoomStaffMustBeRegistered)
{
    RoomViewer guest = Viewer("sys");
    // Only the id is changed after Viewer has built the record, so the id is what this case tests.
    guest.hallUserId = 1000000000;
    RoomViewer nobody = Viewer("owner");
    nobody.hallUserId = 0;
    EXPECT_EQ(IsRoomStaff(guest), 0);
    EXPECT_EQ(IsRoomStaff(nobody), 0);
    EXPECT_EQ(IsRoomStaff(Viewer("deputy")), 1);
    EXPECT_EQ(IsRoomStaff(Viewer("vip7")), 0);
}
