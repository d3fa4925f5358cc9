#include "user_card_rules.h"

#include "user_picture_paths.h"
#include "user_rights.h"

using R = CUserRights;

namespace {

UserCardTag Fixed(int tag, const char16_t* text) { return UserCardTag{tag, text, nullptr}; }
UserCardTag Keyed(int tag, const char* key) { return UserCardTag{tag, CString(), key}; }

} // namespace

UserCardTag ChooseCardTag(const RoomUserRecord* user, const IUserEventLookup& events)
{
    if (!user)
        return UserCardTag{};
    const DWORD role = user->roleWord;
    if (IsGuest(*user))
        return Fixed(28, u"未注册用户");
    if (IsAnySysManager(role))
        return Keyed(7, "IDS_USER_SYSMANAGER");
    if (R::IsPatrolManager(role))
        return Fixed(29, u"巡管");
    if (R::IsAreaManager(role))
        return Keyed(11, "IDS_USER_AREAMANAGER");
    if (R::IsGrandGeneral(role))
        return Fixed(31, u"大将军");
    if (R::IsGeneralWife(role))
        return Fixed(32, u"将军夫人");
    if (R::IsVip7(role))
        return Keyed(user->userId < 1000 ? 35 : 20, "IDS_USER_VIP7");
    if (R::IsSysSeller(role))
        return Keyed(8, "IDS_USER_SYSAELLER");
    if (R::IsGoldenMic(role))
        return Fixed(33, u"金话筒");
    if (const int badge = R::GetBadgeType(static_cast<DWORD>(user->eventWordB), 0)) {
        UserEventBadge entry;
        if (events.FindEventUser(badge, entry) && entry.hasLogo)
            return UserCardTag{200 + badge, entry.name, nullptr};
    }
    if (const int event = R::GetBadgeType(static_cast<DWORD>(user->eventWordA), 0)) {
        UserEventInfo info;
        if (events.FindEventInfo(event, info) && !info.picPath.IsEmpty())
            return UserCardTag{300 + event, info.name, nullptr};
    }
    if (R::IsSuperHost(role))
        return Fixed(16, u"超级主持");
    if (const int level = HostLevel(role)) {
        char16_t name[8] = {};
        R::GetHostLevelName(role, name);
        return UserCardTag{100 + level, name, nullptr};
    }
    if (R::IsStar5Host(role))
        return Fixed(30, u"五星主持");
    if (R::IsStar4Speaker(role))
        return Keyed(15, "IDS_USER_STAR4SPEAKER");
    if (R::IsStar3Speaker(role))
        return Keyed(14, "IDS_USER_STAR3SPEAKER");
    if (R::IsStar2Speaker(role))
        return Keyed(13, "IDS_USER_STAR2SPEAKER");
    if (R::IsStar1Speaker(role))
        return Keyed(12, "IDS_USER_STAR1SPEAKER");
    if (R::IsVip6(role))
        return Keyed(6, "IDS_USER_VIP6");
    if (R::IsVip5(role))
        return Keyed(5, "IDS_USER_VIP5");
    if (R::IsVip4(role))
        return Keyed(4, "IDS_USER_VIP4");
    if (R::IsVip3(role))
        return Keyed(3, "IDS_USER_VIP3");
    if (R::IsVip2(role))
        return Keyed(2, "IDS_USER_VIP2");
    if (R::IsVip1(role))
        return Keyed(1, "IDS_USER_VIP1");
    return Fixed(27, u"注册用户");
}

int ExperiencePercent(int64_t e)
{
    static const int64_t kThresholds[] = {
        400, 1400, 3600, 6000, 12000, 30000, 60000, 90000, 140000, 200000, 400000, 1000000, 1600000,
        2000000, 3000000, 4400000, 5200000, 6800000, 9000000, 10400000, 12000000, 14000000, 16400000,
        19000000, 24000000, 50000000,
    };
    constexpr int kCount = sizeof kThresholds / sizeof kThresholds[0];
    if (e < 0)
        return 0;
    int reached = 0;
    while (reached < kCount && e >= kThresholds[reached])
        ++reached;
    if (reached == kCount)
        return 100;
    const int64_t lower = reached == 0 ? 0 : kThresholds[reached - 1];
    const int64_t upper = kThresholds[reached];
    return static_cast<int>((e - lower) * 100 / (upper - lower));
}

UserCardPicture CardTagPicture(int tag, DWORD role, const IUserEventLookup& events)
{
    const auto skin = [](const char16_t* file) { return UserCardPicture{UserCardPicture::SkinPicture, file, 0}; };
    switch (tag) {
    case 1: return UserCardPicture{UserCardPicture::SkinBitmap, u"redvip.bmp", 0};
    case 2: return UserCardPicture{UserCardPicture::SkinBitmap, u"purplrvip.bmp", 0};
    case 3: return skin(u"RedCap.gif");
    case 4: return skin(u"PurpleCap.gif");
    case 5: return skin(u"SuperCap.gif");
    case 6: return skin(u"KingCap.gif");
    case 7: return skin(u"SysMgr.gif");
    case 8: return skin(u"seller.gif");
    case 12: return skin(u"star1speaker.gif");
    case 13: return skin(u"star2speaker.gif");
    case 14: return skin(u"star3speaker.gif");
    case 15: return skin(u"star4speaker.gif");
    case 16: return skin(u"starsuperspeaker.gif");
    case 20: return skin(u"SuperManager.gif");
    case 30: return skin(u"star5speaker.gif");
    case 31: return skin(u"fightwinneruser.gif");
    case 32: return skin(u"fightwifeuser.gif");
    case 33: return skin(u"starsuperspeakerex.gif");
    case 35: return skin(u"SuperManagerPlus.gif");
    case 11: return UserCardPicture{UserCardPicture::FlagCell, CString(), 10};
    case 27:
    case 28:
    case 29: return UserCardPicture{UserCardPicture::FlagCell, CString(), tag - 7};
    }
    if (tag >= 101 && tag <= 110)
        return UserCardPicture{UserCardPicture::HostLevelBitmap, CString(), tag - 100};
    if (tag >= 111 && tag <= 131) {
        char16_t path[260] = {};
        int animated = 0;
        if (R::GetHostLevelIcon(role, path, &animated))
            return UserCardPicture{UserCardPicture::ProgramFile, path, tag - 100};
        return UserCardPicture{};
    }
    CString file;
    if (tag >= 201 && tag <= 208) {
        UserEventBadge entry;
        if (events.FindEventUser(tag - 200, entry))
            file = ProgramRelativePicture(entry.logoUrl);
    } else if (tag >= 301 && tag <= 308) {
        UserEventInfo info;
        if (events.FindEventInfo(tag - 300, info))
            file = ProgramRelativePicture(info.picPath);
    }
    if (file.IsEmpty())
        return UserCardPicture{};
    return UserCardPicture{UserCardPicture::ProgramFile, file, 0};
}

CString CardNameLine(const CString& nickname, const CString& userIdText)
{
    return nickname + u"(" + userIdText + u")";
}

CString CardPercentText(int percent)
{
    CString text;
    text.Format(u"(%d%%)", percent);
    return text;
}
