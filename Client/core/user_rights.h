// Questions about a user's 32-bit role word, as the servers set it. Every
// answer is a pure function of its arguments, safe on any thread; the
// predicates return non-zero for yes, so callers test for non-zero.
#pragma once

#include "wintypes.h"

class CUserRights {
public:
    static int HasFlagBit0(DWORD role);
    static int IsVip1(DWORD role);
    static int IsSysManager(DWORD role);     // 0x4 without patrol or VIP 6/7
    static int IsPatrolManager(DWORD role);  // 0x4 with 0x40
    static int IsSysManagerVip7(DWORD role); // 0x4 with 0x400000
    static int IsSysManagerVip6(DWORD role); // 0x4 with 0x1000
    static int IsAreaManager(DWORD role);
    static int IsRoomManager(DWORD role);
    static int IsDeputyRoomOwner(DWORD role);
    static int IsSysSeller(DWORD role);
    static int IsVip2(DWORD role);
    static int IsVip3(DWORD role);
    static int IsVip4(DWORD role);
    static int IsVip5(DWORD role);
    static int IsVip6(DWORD role); // 0x1000 without 0x4
    static int IsVip7(DWORD role); // 0x400000 without 0x4
    static int IsStar1Speaker(DWORD role);
    static int IsStar2Speaker(DWORD role);
    static int IsStar3Speaker(DWORD role);
    static int IsStar4Speaker(DWORD role);
    static int IsStar5Host(DWORD role);
    static int IsGrandGeneral(DWORD role);
    static int IsGeneralWife(DWORD role);
    static int IsRoomOwner(DWORD role);
    static int HasFlagBit23(DWORD role);
    static int IsHost(DWORD role); // any host level
    static int IsSuperHost(DWORD role);
    static int IsGoldenMic(DWORD role);
    static int HasFlagBit31(DWORD role);
    static int IsStarOrSuperSpeaker(DWORD role);
    // An ordinary member: nothing but 0x1, 0x80, 0x800000 and 0x80000000.
    static int IsPlainUser(DWORD role);
    // Keeps a few badges and a tip switched off.
    static int AlwaysFalse(DWORD role);

    // Ids from 1,000,000,000 up belong to visitors without an account.
    static int IsGuestId(DWORD userId);
    // The 0x80 bit, honoured only for VIP 6 and 7, plain and patrol system
    // managers and system managers with VIP 7.
    static int IsInvisible(DWORD role);

    // Host level 0 to 31 from bits 24 to 28; also stored through level.
    static int GetHostLevel(DWORD role, int* level);
    // Copies the level's name (at most 6 characters and a terminator) and
    // returns 1; level 0 returns 0 and leaves the buffer untouched.
    static int GetHostLevelName(DWORD role, char16_t* name);
    // Copies the level's icon path (cut to MAX_PATH with its terminator):
    // still .bmp pictures for levels 1 to 10, animated .gif ones above.
    // Level 0 returns 0 and touches nothing.
    static int GetHostLevelIcon(DWORD role, char16_t* path, int* animated);

    // Badge index 1 to 8 of bits 0x4 to 0x200 of an event word: type 0 gives
    // the first set bit's index, type k gives k when bit k is set.
    static int GetBadgeType(DWORD eventWord, int type);
    // n of 1 to 32: n when bit n-1 is set; n 0: the lowest set bit (1-based).
    static int FindSetBit(DWORD word, int n);
    // How many of the 25 amount thresholds the amount reaches (0 to 25).
    static int GetAmountLevel(DWORD amount);

    // Whether a user with the actor's role may kick, mute or move a user
    // with the target's role.
    static int CanActOnUser(DWORD actorRole, DWORD targetRole);
};
