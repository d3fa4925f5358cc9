/*
 * Turns role words, badge words and gift ids into the pictures and stamps of a chat line.
 * GetUserRankIcon is a chain in which the first match decides: managers without a badge, high
 * ranks, host level, event badge, then a table of further ranks. Paths are made by joining the
 * program folder and a relative name, so AppPath must end with a separator. The two rank questions
 * at the end share one list of predicates and differ only over the golden mic.
 */
#include "chat_badges.h"

#include "user_rights.h"

namespace {

using Predicate = int (*)(DWORD);

struct Badge {
    Predicate test;
    const char16_t* file;
};

const char16_t kBadgeFolder[] = u"Skins\\CorvixClient\\Main\\";

int SetBadge(const ChatContext& context, const char16_t* file, CString& path)
{
    path = context.settings->AppPath() + kBadgeFolder + file;
    return 1;
}

} // namespace

void FormatTimeStamp(CString& line, const IChatClock& clock)
{
    ChatTime now = clock.LocalTime();
    line += u"<font style=\" font-family:宋体; font-size:12px; color:#000\">";
    line += CString(FormatText(u" (%02d:%02d:%02d)", now.hour, now.minute, now.second));
    line += u"</font>";
}

int GetUserRankIcon(const ChatContext& context, DWORD role, DWORD badge, DWORD userId, CString& path)
{
    int eventIndex = CUserRights::GetBadgeType(badge, 0);
    ChatEvent event;
    // An event that is found but has no logo counts as no event, which lets the rank table below
    // have its turn. An index that is not found stays set, and the event step then ends the search
    // with 0.
    if (eventIndex != 0 && context.events && context.events->FindEvent(eventIndex, event) && !event.haveLogo)
        eventIndex = 0;

    if (CUserRights::IsSysManager(role) || CUserRights::IsPatrolManager(role) || CUserRights::IsAreaManager(role) ||
        CUserRights::IsSysManagerVip7(role) || CUserRights::IsSysManagerVip6(role))
        return 0;

    if (CUserRights::IsGrandGeneral(role))
        return SetBadge(context, u"fightwinneruser.gif", path);
    if (CUserRights::IsGeneralWife(role))
        return SetBadge(context, u"fightwifeuser.gif", path);
    // Ids from 1000 up get the plain picture, 999 and below the Plus one.
    if (CUserRights::IsVip7(role))
        return SetBadge(context, userId >= 1000 ? u"SuperManager.gif" : u"SuperManagerPlus.gif", path);
    if (CUserRights::IsSysSeller(role))
        return SetBadge(context, u"seller.gif", path);
    if (CUserRights::IsGoldenMic(role))
        return SetBadge(context, u"starSuperspeakerex.gif", path);

    int level = 0;
    // A non-zero host level ends the search either way, so such a host never shows an event badge
    // or a picture from the table.
    if (CUserRights::GetHostLevel(role, &level) != 0 && level != 0) {
        char16_t icon[MAX_PATH] = {};
        int animated = 0;
        CUserRights::GetHostLevelIcon(role, icon, &animated);
        if (!animated) {
            path.Empty();
            return 0;
        }
        path = context.settings->AppPath() + icon;
        return 1;
    }

    if (eventIndex != 0) {
        if (!context.events || !context.events->FindEvent(eventIndex, event))
            return 0;
        path = context.settings->AppPath() + event.logoUrl;
        return 1;
    }

    static const Badge ranks[] = {
        {CUserRights::IsSuperHost, u"starSuperspeaker.gif"}, {CUserRights::IsStar5Host, u"star5speaker.gif"},
        {CUserRights::IsStar4Speaker, u"star4speaker.gif"}, {CUserRights::IsStar3Speaker, u"star3speaker.gif"},
        {CUserRights::IsStar2Speaker, u"star2speaker.gif"}, {CUserRights::IsStar1Speaker, u"star1speaker.gif"},
        {CUserRights::IsVip6, u"KingCap.gif"}, {CUserRights::IsVip5, u"SuperCap.gif"},
        {CUserRights::IsVip4, u"PurpleCap.gif"}, {CUserRights::IsVip3, u"RedCap.gif"},
        {CUserRights::IsVip2, u"vip2.gif"}, {CUserRights::IsVip1, u"vip1.gif"},
    };
    for (const Badge& rank : ranks) {
        // The first hit wins, so a role that passes both IsStar1Speaker and IsVip6 shows the star.
        if (rank.test(role))
            return SetBadge(context, rank.file, path);
    }
    return 0;
}

int GetGiftPicturePath(const ChatContext& context, DWORD propId, CString& picture, CString& name, CString& unit)
{
    // The room is only tested for being there; nothing is read from it. The three outputs are
    // written only on success.
    if (!context.room || !context.props)
        return 0;
    ChatProp prop;
    if (!context.props->GetProp(propId, prop))
        return 0;
    picture = context.settings->AppPath() + prop.picture;
    name = prop.name;
    unit = prop.unit;
    return 1;
}

namespace {

// Every rank, in the order the say lines try them; the golden mic does not
// let a user whisper.
const Predicate kRanks[] = {
    CUserRights::IsVip1, CUserRights::IsVip2, CUserRights::IsVip3, CUserRights::IsVip4, CUserRights::IsVip5,
    CUserRights::IsVip6, CUserRights::IsVip7, CUserRights::IsGrandGeneral, CUserRights::IsGeneralWife,
    CUserRights::IsSysManagerVip7, CUserRights::IsSysManagerVip6, CUserRights::IsRoomOwner,
    CUserRights::IsDeputyRoomOwner, CUserRights::IsRoomManager, CUserRights::IsSysManager,
    CUserRights::IsPatrolManager, CUserRights::IsStar1Speaker, CUserRights::IsStar2Speaker,
    CUserRights::IsStar3Speaker, CUserRights::IsStar4Speaker, CUserRights::IsStar5Host, CUserRights::IsSuperHost,
    CUserRights::IsHost, CUserRights::IsGoldenMic, CUserRights::IsAreaManager,
};

int HasRank(DWORD role, bool goldenMic)
{
    for (Predicate test : kRanks) {
        // Leaves out this one test, so a role that passes IsGoldenMic and nothing else is
        // privileged but may not whisper.
        if (test == CUserRights::IsGoldenMic && !goldenMic)
            continue;
        if (test(role))
            return 1;
    }
    return 0;
}

} // namespace

int IsPrivilegedUser(DWORD role)
{
    return HasRank(role, true);
}

int MayWhisper(DWORD role)
{
    return HasRank(role, false);
}
