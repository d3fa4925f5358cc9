#include "user_cell_codes.h"

#include "user_rights.h"

using R = CUserRights;

namespace {

bool IsTitledStaff(DWORD role)
{
    return R::IsGrandGeneral(role) || R::IsGeneralWife(role) || R::IsVip7(role) || IsAnySysManager(role) ||
           R::IsPatrolManager(role) || R::IsAreaManager(role);
}

// A VIP6 whose mark is the VIP6 tag: no host and no star or super speaker.
bool IsTaggedVip6(DWORD role)
{
    return R::IsVip6(role) && !R::IsHost(role) && !R::IsStarOrSuperSpeaker(role);
}

int StarCode(DWORD role)
{
    if (R::IsStar5Host(role))
        return 16;
    if (R::IsStar4Speaker(role))
        return 15;
    if (R::IsStar3Speaker(role))
        return 14;
    if (R::IsStar2Speaker(role))
        return 13;
    if (R::IsStar1Speaker(role))
        return 12;
    return 0;
}

int MicPart(const RoomUserRecord& user, bool consentMic, MicPrecedence precedence)
{
    const bool onPublic = (user.stateBits & 0x2) != 0;
    const bool onPrivate = (user.stateBits & 0x4) != 0;
    const int privateCode = consentMic ? 4 : 3;
    if (precedence == MicPrecedence::PrivateFirst && onPrivate)
        return privateCode;
    if (onPublic)
        return 2;
    return onPrivate ? privateCode : 0;
}

const char16_t* StarTip(DWORD role)
{
    switch (StarCode(role)) {
    case 16: return u"五星主持";
    case 15: return u"四星主持";
    case 14: return u"三星主持";
    case 13: return u"二星主持";
    case 12: return u"一星主持";
    }
    return nullptr;
}

CString HostLevelName(DWORD role)
{
    char16_t name[8] = {};
    return R::GetHostLevelName(role, name) ? CString(name) : CString();
}

} // namespace

int RankCode(const RoomUserRecord& user, const IUserEventLookup& events, const UserListViewer& viewer,
             UserListKind kind)
{
    const DWORD role = user.roleWord;
    if (IsGuest(user))
        return -1;
    if (IsTitledStaff(role))
        return 0;
    if (R::IsSysSeller(role))
        return 8;
    if (R::IsGoldenMic(role))
        return 28;
    if (const int badge = R::GetBadgeType(static_cast<DWORD>(user.eventWordB), 0)) {
        UserEventBadge entry;
        if (!events.FindEventUser(badge, entry) || entry.hasLogo)
            return 200 + badge;
    }
    if (const int event = PicturedEvent(user, events))
        return 300 + event;
    if (R::IsSuperHost(role))
        return 27;
    if (const int level = HostLevel(role))
        return 100 + level;
    if (const int star = StarCode(role))
        return star;
    if (R::IsVip6(role))
        return 0;
    if (R::IsVip5(role))
        return 5;
    if (R::IsVip4(role))
        return 4;
    if (R::IsVip3(role))
        return 3;
    if (R::IsVip2(role))
        return 2;
    if (R::IsVip1(role))
        return 1;
    return kind == UserListKind::New && ShowsNewUserMark(user, viewer) ? 30 : 26;
}

int ManagementTagCode(const RoomUserRecord& user)
{
    const DWORD role = user.roleWord;
    const bool hidden = R::IsInvisible(role) != 0;
    const auto pick = [hidden](int visible, int invisible) { return hidden ? invisible : visible; };
    if (IsAnySysManager(role))
        return pick(6, 21);
    if (R::IsPatrolManager(role))
        return pick(22, 23);
    if (R::IsGrandGeneral(role))
        return pick(30, 31);
    if (R::IsGeneralWife(role))
        return pick(32, 33);
    if (R::IsVip7(role))
        return user.userId < 1000 ? pick(37, 36) : pick(19, 20);
    if (R::IsAreaManager(role))
        return 10;
    if (IsTaggedVip6(role))
        return pick(28, 29);
    if (R::IsRoomOwner(role))
        return pick(18, 24);
    if (R::IsDeputyRoomOwner(role))
        return pick(4, 25);
    if (R::IsRoomManager(role) || IsTemporaryManager(user))
        return R::HasFlagBit0(role) ? pick(9, 26) : pick(5, 27);
    if (IsGuest(user))
        return 8;
    return R::HasFlagBit0(role) ? 2 : 1;
}

int CombinedBadgeCode(const RoomUserRecord& user)
{
    const DWORD role = user.roleWord;
    if (IsGuest(user))
        return -1;
    if (IsAnySysManager(role) || R::IsPatrolManager(role) || R::IsGrandGeneral(role) || R::IsGeneralWife(role) ||
        R::IsVip7(role))
        return ManagementTagCode(user);
    if (R::IsAreaManager(role))
        return 10;
    if (R::IsSysSeller(role))
        return 8;
    if (const int level = HostLevel(role))
        return 100 + level;
    if (R::IsSuperHost(role))
        return 27;
    if (const int star = StarCode(role))
        return star;
    if (R::IsVip6(role))
        return R::IsInvisible(role) ? 29 : 28;
    if (R::IsVip5(role))
        return 5;
    if (R::IsVip4(role))
        return 4;
    if (R::IsVip3(role))
        return 3;
    if (R::IsVip2(role))
        return 2;
    if (R::IsVip1(role))
        return 1;
    return 26;
}

int NewStateCode(const RoomUserRecord& user, bool consentMic, MicPrecedence precedence)
{
    int code = MicPart(user, consentMic, precedence);
    if (user.roleWord & 0x80000000u)
        code += 8;
    code += ((static_cast<DWORD>(user.eventWordB) >> 12) & 7) << 4;
    return code == 0 ? -1 : code;
}

int PlainStateCode(const RoomUserRecord& user, bool consentMic, MicPrecedence precedence)
{
    if (const int mic = MicPart(user, consentMic, precedence))
        return mic;
    const DWORD role = user.roleWord;
    const bool markedByTag = R::IsGrandGeneral(role) || R::IsGeneralWife(role) || R::IsVip7(role) ||
                             IsAnySysManager(role) || R::IsPatrolManager(role) || R::IsAreaManager(role) ||
                             (R::IsVip6(role) && !R::IsHost(role) && !R::IsStarOrSuperSpeaker(role) &&
                              !R::IsGoldenMic(role));
    if (markedByTag)
        return -1;
    return user.stateBits & 0x1;
}

UserRowCodes BuildRowCodes(const RoomUserRecord& user, const IUserEventLookup& events, const UserListViewer& viewer,
                           UserListKind kind, bool consentMic)
{
    UserRowCodes codes;
    switch (kind) {
    case UserListKind::New:
        codes.rank = RankCode(user, events, viewer, kind);
        codes.tag = ManagementTagCode(user);
        codes.state = NewStateCode(user, consentMic, MicPrecedence::PublicFirst);
        break;
    case UserListKind::Plain:
        codes.rank = RankCode(user, events, viewer, kind);
        codes.tag = ManagementTagCode(user);
        codes.state = PlainStateCode(user, consentMic, MicPrecedence::PublicFirst);
        break;
    case UserListKind::Check:
        codes.rank = CombinedBadgeCode(user);
        break;
    case UserListKind::Wide:
        break; // painted from the record
    }
    return codes;
}

CString GetWealthTitle(int level)
{
    static const char16_t* const kTitles[] = {
        u"知府", u"巡抚", u"总督", u"提督", u"少傅", u"太傅", u"贝勒", u"丞相",
        u"藩王", u"国公", u"郡王", u"亲王", u"王子", u"太子", u"皇帝", u"大帝",
    };
    if (level <= 10) {
        CString text;
        text.Format(u"%d富", level);
        return text;
    }
    return level >= 26 ? CString(kTitles[15]) : CString(kTitles[level - 11]);
}

CString WealthLine(const RoomUserRecord& user)
{
    CString line;
    const CString name(user.name, 32);
    const CString nick(name.GetString()); // up to the terminator
    if (user.value2 > 10)
        line.Format(u"%s(%d) 富豪等级:%s", nick.GetString(), user.userId, GetWealthTitle(user.value2).GetString());
    else
        line.Format(u"%s(%d) 富豪等级:%d富", nick.GetString(), user.userId, user.value2);
    return line;
}

CString RankTip(const RoomUserRecord& user, const UserListViewer& viewer, UserListKind kind)
{
    const DWORD role = user.roleWord;
    if (IsGuest(user))
        return u"未注册用户";
    if (IsTitledStaff(role))
        return CString();
    if (R::IsSysSeller(role))
        return u"销售";
    if (R::IsGoldenMic(role))
        return u"金话筒";
    if (R::IsSuperHost(role))
        return u"超级主持";
    if (R::IsHost(role))
        return HostLevelName(role);
    if (const char16_t* star = StarTip(role))
        return star;
    if (R::IsVip6(role) || R::IsVip5(role) || R::IsVip4(role))
        return CString();
    if (R::IsVip3(role))
        return u"金VIP";
    if (R::IsVip2(role))
        return u"红VIP";
    if (R::IsVip1(role))
        return u"星星";
    return kind == UserListKind::New && ShowsNewUserMark(user, viewer) ? u"新用户" : u"注册用户";
}

CString TagTip(const RoomUserRecord& user, UserListKind kind)
{
    const DWORD role = user.roleWord;
    if (IsGuest(user))
        return u"未注册用户";
    if (IsAnySysManager(role))
        return u"客服";
    if (R::IsPatrolManager(role))
        return u"巡管";
    if (R::IsAreaManager(role))
        return u"区管理员";
    if (R::IsGrandGeneral(role))
        return u"大将军";
    if (R::IsGeneralWife(role))
        return u"将军夫人";
    if (R::IsVip7(role))
        return u"王者VIP";
    if (R::IsVip6(role) && !R::IsHost(role) && !R::IsStarOrSuperSpeaker(role) && !R::IsGoldenMic(role))
        return u"至尊VIP";
    if (R::IsRoomOwner(role))
        return u"房主";
    if (R::IsDeputyRoomOwner(role))
        return u"副房主";
    if (R::IsRoomManager(role))
        return u"房间管理员";
    if (kind == UserListKind::Plain && IsTemporaryManager(user))
        return u"临时管理员";
    return CString();
}

CString MicTip(const RoomUserRecord& user)
{
    if (user.stateBits & 0x4)
        return u"私麦中";
    if (user.stateBits & 0x2)
        return u"公麦中";
    return CString();
}

CString CellTip(const RoomUserRecord& user, int column, const UserListViewer& viewer, UserListKind kind)
{
    const int tagColumn = kind == UserListKind::Plain ? 2 : 1;
    if (column == 0)
        return RankTip(user, viewer, kind);
    if (column == tagColumn)
        return TagTip(user, kind);
    if (kind == UserListKind::Plain && column == 1)
        return MicTip(user);
    return WealthLine(user);
}

CString WideZoneTip(const RoomUserRecord& user, int zone, const UserListViewer& viewer)
{
    const DWORD role = user.roleWord;
    if (zone == 2) {
        if (IsGuest(user))
            return CString();
        if (R::IsRoomOwner(role))
            return u"房主";
        if (R::IsDeputyRoomOwner(role))
            return u"副房主";
        if (R::IsRoomManager(role))
            return u"房间管理员";
        return CString();
    }
    if (zone != 1)
        return WealthLine(user);
    if (IsGuest(user))
        return CString();
    if (IsAnySysManager(role))
        return u"客服";
    if (R::IsPatrolManager(role))
        return u"巡管";
    if (R::IsAreaManager(role))
        return u"区管理员";
    if (R::IsGrandGeneral(role))
        return u"大将军";
    if (R::IsGeneralWife(role))
        return u"将军夫人";
    if (R::IsVip7(role))
        return u"王者VIP";
    if (R::IsSysSeller(role))
        return u"销售";
    if (R::IsGoldenMic(role))
        return u"金话筒";
    if (R::IsSuperHost(role))
        return u"超级主持";
    if (R::IsHost(role))
        return HostLevelName(role);
    if (const char16_t* star = StarTip(role))
        return star;
    if (R::IsVip6(role))
        return u"至尊VIP";
    if (R::IsVip5(role) || R::IsVip4(role))
        return CString();
    if (R::IsVip3(role))
        return u"金VIP";
    if (R::IsVip2(role))
        return u"红VIP";
    if (R::IsVip1(role))
        return u"星星";
    return ShowsNewUserMark(user, viewer) ? u"新用户" : u"注册用户";
}
