/*
 * Answers questions about users from the bits of their role, event and amount words, keeping no
 * state. The system manager bit combined with patrol, VIP 6 or VIP 7 forms a separate rank, so the
 * plain tests for system manager, VIP 6 and VIP 7 leave those combinations out. CanActOnUser
 * builds on these tests and walks the actor's ranks in a fixed order, so a change to one test also
 * changes who may act on whom.
 */
#include "user_rights.h"

#include "cstring.h"

namespace {

constexpr DWORD kVip1 = 0x2;
constexpr DWORD kSysManager = 0x4;
constexpr DWORD kRoomManager = 0x8;
constexpr DWORD kDeputyOwner = 0x10;
constexpr DWORD kSeller = 0x20;
constexpr DWORD kPatrol = 0x40;
constexpr DWORD kInvisible = 0x80;
constexpr DWORD kVip5 = 0x800;
constexpr DWORD kVip6 = 0x1000;
constexpr DWORD kAreaManager = 0x2000;
constexpr DWORD kGenerals = 0x180000;             // grand general, general's wife
constexpr DWORD kGeneralsAndOwner = 0x380000;
constexpr DWORD kRoomOwner = 0x200000;
constexpr DWORD kVip7 = 0x400000;
constexpr DWORD kHostLevel = 0x1F000000;
constexpr DWORD kSuperHostOrGoldenMic = 0x60000000;
// Leaves out bits 0, 7, 23 and 31: a user who has only some of these still counts as plain.
constexpr DWORD kPlainUserBits = 0x7F7FFF7E;

int Has(DWORD word, DWORD mask)
{
    return (word & mask) != 0;
}

int HasAll(DWORD word, DWORD mask)
{
    // Unlike Has, which is content with one bit of the mask, this needs them all.
    return (word & mask) == mask;
}

// Targets no one below a system manager may act on.
bool IsSeniorManager(DWORD role)
{
    // Plain VIP 6 and VIP 7 are not covered here, so the rules in CanActOnUser add them where they
    // matter.
    return CUserRights::IsSysManager(role) || Has(role, kAreaManager) || CUserRights::IsPatrolManager(role) ||
           CUserRights::IsSysManagerVip7(role) || CUserRights::IsSysManagerVip6(role);
}

// Indexed by host level. The level has five bits, so 0 to 31 stays inside the table; entry 0 is
// null and callers must turn level 0 away first.
const char16_t* const kHostLevelNames[32] = {
    nullptr,        u"一星主播",     u"二星主播",     u"三星主播",     u"四星主播",     u"五星主播",
    u"一级钻石主播", u"二级钻石主播", u"三级钻石主播", u"四级钻石主播", u"五级钻石主播", u"一级皇冠主播",
    u"二级皇冠主播", u"三级皇冠主播", u"四级皇冠主播", u"五级皇冠主播", u"六级皇冠主播", u"七级皇冠主播",
    u"八级皇冠主播", u"九级皇冠主播", u"十级皇冠主播", u"一级天使主播", u"二级天使主播", u"三级天使主播",
    u"四级天使主播", u"五级天使主播", u"六级天使主播", u"七级天使主播", u"八级天使主播", u"九级天使主播",
    u"十级天使主播", u"女帝",
};

constexpr int kLastStillIconLevel = 10;

// Must stay in ascending order, because GetAmountLevel stops at the first threshold above the
// amount.
constexpr DWORD kAmountThresholds[25] = {
    40000,     140000,    360000,    600000,     1200000,    3000000,    6000000,    9000000,    14000000,
    20000000,  40000000,  100000000, 160000000,  200000000,  300000000,  440000000,  520000000,  680500000,
    900000000, 1040000000, 1200000000, 1400000000, 1640000000, 1900000000, 2400000000u,
};

constexpr DWORD kFirstGuestId = 1000000000;

} // namespace

int CUserRights::HasFlagBit0(DWORD role) { return Has(role, 0x1); }
int CUserRights::IsVip1(DWORD role) { return Has(role, kVip1); }
// 0x4 passes, but 0x44 does not: with the patrol bit it is a patrol manager.
int CUserRights::IsSysManager(DWORD role) { return Has(role, kSysManager) && !Has(role, kPatrol | kVip7 | kVip6); }
// This and the next two tests look only at their own two bits, so a role such as 0x1044 passes
// more than one.
int CUserRights::IsPatrolManager(DWORD role) { return HasAll(role, kSysManager | kPatrol); }
int CUserRights::IsSysManagerVip7(DWORD role) { return HasAll(role, kSysManager | kVip7); }
int CUserRights::IsSysManagerVip6(DWORD role) { return HasAll(role, kSysManager | kVip6); }
int CUserRights::IsAreaManager(DWORD role) { return Has(role, kAreaManager); }
int CUserRights::IsRoomManager(DWORD role) { return Has(role, kRoomManager); }
int CUserRights::IsDeputyRoomOwner(DWORD role) { return Has(role, kDeputyOwner); }
int CUserRights::IsSysSeller(DWORD role) { return Has(role, kSeller); }
int CUserRights::IsVip2(DWORD role) { return Has(role, 0x100); }
int CUserRights::IsVip3(DWORD role) { return Has(role, 0x200); }
int CUserRights::IsVip4(DWORD role) { return Has(role, 0x400); }
int CUserRights::IsVip5(DWORD role) { return Has(role, kVip5); }
int CUserRights::IsVip6(DWORD role) { return Has(role, kVip6) && !Has(role, kSysManager); }
int CUserRights::IsVip7(DWORD role) { return Has(role, kVip7) && !Has(role, kSysManager); }
int CUserRights::IsStar1Speaker(DWORD role) { return Has(role, 0x4000); }
int CUserRights::IsStar2Speaker(DWORD role) { return Has(role, 0x8000); }
int CUserRights::IsStar3Speaker(DWORD role) { return Has(role, 0x10000); }
int CUserRights::IsStar4Speaker(DWORD role) { return Has(role, 0x20000); }
int CUserRights::IsStar5Host(DWORD role) { return Has(role, 0x40000); }
int CUserRights::IsGrandGeneral(DWORD role) { return Has(role, 0x80000); }
int CUserRights::IsGeneralWife(DWORD role) { return Has(role, 0x100000); }
int CUserRights::IsRoomOwner(DWORD role) { return Has(role, kRoomOwner); }
int CUserRights::HasFlagBit23(DWORD role) { return Has(role, 0x800000); }
int CUserRights::IsHost(DWORD role) { return Has(role, kHostLevel); }
int CUserRights::IsSuperHost(DWORD role) { return Has(role, 0x20000000); }
int CUserRights::IsGoldenMic(DWORD role) { return Has(role, 0x40000000); }
int CUserRights::HasFlagBit31(DWORD role) { return Has(role, 0x80000000); }
// The mask joins the five star bits, 0x4000 to 0x40000, with the super host bit.
int CUserRights::IsStarOrSuperSpeaker(DWORD role) { return Has(role, 0x2007C000); }
int CUserRights::IsPlainUser(DWORD role) { return !Has(role, kPlainUserBits); }
int CUserRights::AlwaysFalse(DWORD) { return 0; }

int CUserRights::IsGuestId(DWORD userId)
{
    return userId >= kFirstGuestId ? 1 : 0;
}

int CUserRights::IsInvisible(DWORD role)
{
    // The invisible bit counts only together with one of these ranks; on another role it is
    // ignored.
    const bool honoured = IsVip7(role) || IsVip6(role) || IsSysManagerVip7(role) || IsSysManager(role) ||
                          IsPatrolManager(role);
    // Yields 0x80 rather than 1, so test the result for non-zero.
    return honoured ? static_cast<int>(role & kInvisible) : 0;
}

int CUserRights::GetHostLevel(DWORD role, int* level)
{
    // 0x05000000 gives level 5.
    const int value = static_cast<int>((role >> 24) & 0x1F);
    if (level)
        *level = value;
    return value;
}

int CUserRights::GetHostLevelName(DWORD role, char16_t* name)
{
    const int level = GetHostLevel(role, nullptr);
    if (level == 0)
        return 0;
    // The size passed is that of the name itself, so the caller's buffer must have room for the
    // longest one, six characters and the terminator.
    if (name)
        WideCopy(name, WideLength(kHostLevelNames[level]) + 1, kHostLevelNames[level]);
    return 1;
}

int CUserRights::GetHostLevelIcon(DWORD role, char16_t* path, int* animated)
{
    const int level = GetHostLevel(role, nullptr);
    if (level == 0)
        return 0;
    // Level 10 gives zb10.bmp and level 11 gives zb11.gif.
    const bool moving = level > kLastStillIconLevel;
    if (path) {
        // Relative to the program folder: callers prepend the folder into their own buffers.
        const CString icon = FormatText(u"Skins\\CorvixClient\\Main\\zb%d.%s", level, moving ? u"gif" : u"bmp");
        // The caller's buffer must hold MAX_PATH characters.
        WideCopy(path, MAX_PATH, icon);
    }
    if (animated)
        *animated = moving ? 1 : 0;
    return 1;
}

int CUserRights::GetBadgeType(DWORD eventWord, int type)
{
    if (type < 0 || type > 8)
        return 0;
    // A type from 1 to 8 asks about that badge alone, while 0 looks for the lowest one set. For
    // event word 0x14, type 0 gives 1, type 3 gives 3 and type 2 gives 0.
    if (type > 0)
        return Has(eventWord, 0x4u << (type - 1)) ? type : 0;
    for (int k = 1; k <= 8; ++k)
        if (Has(eventWord, 0x4u << (k - 1)))
            return k;
    return 0;
}

int CUserRights::FindSetBit(DWORD word, int n)
{
    if (n < 0 || n > 32)
        return 0;
    // Bits are numbered from 1 so that 0 can mean none: 0x14 with n = 0 gives 3. The unsigned 1u
    // keeps the shift by 31 for bit 32 defined.
    if (n > 0)
        return Has(word, 1u << (n - 1)) ? n : 0;
    for (int bit = 1; bit <= 32; ++bit)
        if (Has(word, 1u << (bit - 1)))
            return bit;
    return 0;
}

int CUserRights::GetAmountLevel(DWORD amount)
{
    int level = 0;
    // The level is the number of thresholds reached: 39999 gives 0, 40000 gives 1, and 2400000000
    // or more gives 25. The bound is tested before the table is read.
    while (level < 25 && amount >= kAmountThresholds[level])
        ++level;
    return level;
}

int CUserRights::CanActOnUser(DWORD actor, DWORD target)
{
    // The first rule whose actor condition holds decides.
    if (IsSysManager(actor))
        return !IsSysManager(target);
    if (IsPatrolManager(actor))
        return !(IsSysManager(target) || IsPatrolManager(target));
    if (Has(actor, kAreaManager))
        return !(IsSeniorManager(target) || IsVip7(target) || Has(target, kGenerals));
    // An actor whom IsInvisible recognises is refused for every target. A general with the
    // invisible bit but none of the ranks it honours is not held back by that.
    if (IsSysManagerVip7(actor) || IsSysManagerVip6(actor) || Has(actor, kGenerals) || IsVip7(actor))
        return !(IsSeniorManager(target) || IsVip7(target) || Has(target, kGenerals) || IsInvisible(actor));
    if (Has(actor, kRoomOwner))
        return !(IsSeniorManager(target) || IsVip7(target) || Has(target, kGeneralsAndOwner));
    if (Has(actor, kDeputyOwner)) {
        // Comes before the rank tests, so a host level settles the answer: target 0x01200000 gives
        // 1, while 0x00200000, a room owner without a host level, gives 0.
        if (Has(target, kHostLevel))
            return 1;
        return !(IsSeniorManager(target) || IsVip6(target) || IsVip7(target) || Has(target, kGeneralsAndOwner) ||
                 Has(target, kSuperHostOrGoldenMic));
    }
    // 0x7F060800 covers the host levels, super host, golden mic, the 0x20000 and 0x40000 star bits
    // and VIP 5.
    if (IsVip6(actor))
        return !(IsSeniorManager(target) || IsVip7(target) || Has(target, kGeneralsAndOwner) ||
                 Has(target, kDeputyOwner) || IsVip6(target) || Has(target, 0x7F060800) || IsInvisible(actor));
    // Adds VIP 3 and VIP 4 to the protected targets. The room manager bit is not among them, so
    // room managers can act on each other.
    if (Has(actor, kRoomManager))
        return !(IsSeniorManager(target) || IsVip7(target) || Has(target, kGeneralsAndOwner) ||
                 Has(target, kDeputyOwner) || IsVip6(target) || Has(target, 0x7F060E00));
    // Protects the most: also room managers, VIP 2 and the star bits 0x8000 and 0x10000. VIP 5 is
    // in the mask, so these actors cannot act on their equals.
    if (Has(actor, kVip5))
        return !(IsSeniorManager(target) || IsVip7(target) || Has(target, kGeneralsAndOwner) ||
                 Has(target, kRoomManager | kDeputyOwner) || IsVip6(target) || Has(target, 0x7F078F00));
    // Actors with none of the ranks above may act on no one.
    return 0;
}
