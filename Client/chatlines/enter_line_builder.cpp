/*
 * Turns a user's arrival or departure into HTML lines for a chat pane. AddEnterLeaveLine is the
 * way in: it settles whether lines may appear and whether they may carry a relay link, then hands
 * the same user to the group methods in turn, so one user can produce several lines. The groups
 * choose title, colour and picture for a Line and Write gives it its markup, while star lines go
 * through the star builder instead. Names are escaped when a body is composed, but relay texts are
 * composed from the raw name. The two free functions derive local picture names and paths.
 */
#include "enter_line_builder.h"

#include "chat_badges.h"
#include "chat_escape.h"
#include "chat_html.h"
#include "relay_link.h"
#include "room_user_text.h"
#include "user_rights.h"

namespace {

using R = CUserRights;

const char16_t kMain[] = u"Skins\\CorvixClient\\Main\\";
// Colour texts carry no '#', because the styles supply it. The semicolon ends the colour
// declaration, which comes last in every style this text is put into.
const char16_t kEventPurple[] = u"8C0596;";

const char16_t kViewStyle[] = u"text-decoration:underline; CURSOR: hand; font-size:12px; color:#%s";
// The chat bar writes two spellings of the same style.
const char16_t kBarStyleSpaced[] = u" CURSOR: hand; text-decoration:underline;font-size:12px; color:#%s";
const char16_t kBarStyleTight[] = u" CURSOR: hand;text-decoration:underline; font-size:12px; color:#%s";

CString Rgb(int r, int g, int b)
{
    return ColorText(RGB(r, g, b));
}

CString IdText(const RoomUserRecord& user)
{
    return CString(FormatText(u"(%d)", static_cast<int>(user.userId)));
}

} // namespace

// A line before markup. Write puts body into the page as it stands, so whoever fills it must
// escape names first; picture is escaped by Write itself. An empty picture, body or relay simply
// leaves out its part.
struct CEnterLineBuilder::Line {
    CString colour;   // C
    CString picture;  // G, a full path
    CString body;     // B, HTML
    CString relay;    // R as composed; empty without a relay link
};

// The profile decides the escaping: with a formatter the apostrophe is left alone. EventLine
// splits the same way for titles, so title and name in one line agree.
CString CEnterLineBuilder::Nick(const RoomUserRecord& user) const
{
    const CString nick = RoomUserName(user);
    return m_profile.formatter ? EscapeHtmlNoApostrophe(nick) : EscapeHtml(nick);
}

// Builds the clickable name: click and right click call the program through window.external with
// the user's id. barSpacedStyle matters only when the profile has a formatter; otherwise
// kViewStyle is used.
CString CEnterLineBuilder::NameLink(const RoomUserRecord& user, const CString& colour, bool fontTag,
                                    bool barSpacedStyle) const
{
    const char16_t* style = !m_profile.formatter ? kViewStyle : barSpacedStyle ? kBarStyleSpaced : kBarStyleTight;
    const char16_t* tag = fontTag ? u"font" : u"span";
    const int id = user.userId;
    CString link = CString(u"<") + tag + u" style=\"" + CString(FormatText(style, colour.GetString())) + u"\"";
    link += CString(FormatText(u" title=%d onclick=\"window.external.SelectUser('%d')\" "
                               u"oncontextmenu=\"window.external.ShowMenu('%d')\">",
                               id, id, id));
    // The name is joined on after formatting, so a percent sign in it is not read as a format
    // mark.
    return link + Nick(user) + u"</" + tag + u">";
}

// Only arrivals reported singly (fromUserList 0) can be relayed, and only by a viewer whose own
// role has relay rights. The groups may narrow this further by the arriving user's rank.
bool CEnterLineBuilder::MayRelay(bool leaving, int fromUserList) const
{
    return !leaving && fromUserList == 0 && HasRelayRights(m_context.viewer->RoleWord(), false);
}

// Any result other than 1 means no badge; the empty path then makes Write leave the picture out.
CString CEnterLineBuilder::RankBadge(const RoomUserRecord& user) const
{
    CString path;
    if (GetUserRankIcon(m_context, user.roleWord, static_cast<DWORD>(user.eventWordB),
                        static_cast<DWORD>(user.userId), path) != 1)
        return CString();
    return path;
}

// Colour goes in without '#', and the same font tag is opened twice, around the system message
// mark and around the body. rankLine changes nothing but spacing.
void CEnterLineBuilder::Write(IChatPane& pane, const Line& line, bool rankLine) const
{
    const CString font = u"<font style=\" font-family:宋体; font-size:12px; color:#" + line.colour + u"\">";
    CString content = font + u"【系统消息】：</font>";
    if (!line.picture.IsEmpty()) {
        content += u"<img src=\"" + EscapeAttribute(line.picture) + u"\"/>";
        if (rankLine && m_profile.formatter)
            content += u" ";
    }
    if (!line.body.IsEmpty())
        content += font + line.body + u"</font>";

    CString html = u"<div>" + content;
    // RelayLinkOpen leaves its span open, so the closing tag has to follow the link word here.
    if (!line.relay.IsEmpty())
        html += u" " + RelayLinkOpen(m_profile, line.relay) + u"转播</span></div>";
    else
        html += rankLine ? u" </div>" : u"</div>";
    pane.AppendHtml(u"<div class=\"say\">" + html + u"</div>", 0);
}

void CEnterLineBuilder::AddEnterLeaveLine(IChatPane& pane, const RoomUserRecord* user, bool leaving, int fromUserList)
{
    if (!user)
        return;
    // Without an options object departures count as not shown.
    if (leaving && !(m_context.options && m_context.options->ShowDepartures()))
        return;
    const bool relay = MayRelay(leaving, fromUserList);
    // Groups A to D test independent marks, and each adds its own lines without stopping the next.
    GroupA(pane, *user, leaving, relay);
    GroupB(pane, *user, leaving, relay);
    GroupC(pane, *user, leaving, relay);
    GroupD(pane, *user, leaving, relay);
    // An arrival with gift ranking marks gets its star lines instead of the rank line. Departures
    // skip this test, so they still reach GroupF.
    if (!leaving && GroupE(pane, *user, fromUserList))
        return;
    GroupF(pane, *user, leaving, relay);
}

// The general flag picks every text and the picture, so a user with both ranks is greeted once, as
// the general.
void CEnterLineBuilder::GroupA(IChatPane& pane, const RoomUserRecord& user, bool leaving, bool relay) const
{
    const bool general = R::IsGrandGeneral(user.roleWord) != 0;
    if (!general && !R::IsGeneralWife(user.roleWord))
        return;
    const CString nick = RoomUserName(user);
    const CString title = general ? u"大将军 " : u"将军夫人 ";
    const CString greeting = general ? u"热烈欢迎大将军 " : u"热烈欢迎将军夫人 ";
    const CString close = general ? u"凯旋归来" : u"光临本房间";
    Line line;
    line.colour = kEventPurple;
    if (leaving) {
        line.body = title + Nick(user) + IdText(user) + u"离开房间";
    } else {
        line.picture = m_context.settings->AppPath() + kMain + (general ? u"fightwinner.gif" : u"fightwife.gif");
        line.body = greeting + NameLink(user, line.colour, true, general) + IdText(user) + close;
        if (relay)
            line.relay = greeting + nick + IdText(user) + close;
    }
    Write(pane, line, false);
}

// GroupF's host branch returns for a super host because his line has already been written here.
void CEnterLineBuilder::GroupB(IChatPane& pane, const RoomUserRecord& user, bool leaving, bool relay) const
{
    if (!R::IsSuperHost(user.roleWord))
        return;
    Line line;
    line.colour = kEventPurple;
    if (leaving) {
        line.body = u"超级主持 " + Nick(user) + IdText(user) + u" 离开房间";
    } else {
        line.picture = m_context.settings->AppPath() + kMain + u"starsuperex.gif";
        line.body = u"超级主持 " + NameLink(user, line.colour, false, false) + IdText(user) + u" 进入房间";
        if (relay)
            line.relay = u"超级主持 " + RoomUserName(user) + IdText(user) + u" 进入房间";
    }
    Write(pane, line, false);
}

// Shared by the badge and event groups. The title is escaped for the body but stays raw in the
// relay text, like the name; the picture is used for arrivals only.
void CEnterLineBuilder::EventLine(IChatPane& pane, const RoomUserRecord& user, bool leaving, bool relay,
                                  const CString& title, const CString& picture) const
{
    Line line;
    line.colour = kEventPurple;
    const CString shownTitle = m_profile.formatter ? EscapeHtmlNoApostrophe(title) : EscapeHtml(title);
    if (leaving) {
        line.body = shownTitle + Nick(user) + IdText(user) + u" 离开房间";
    } else {
        line.picture = picture;
        line.body = shownTitle + NameLink(user, line.colour, false, true) + IdText(user) + u" 进入房间";
        if (relay)
            line.relay = title + RoomUserName(user) + IdText(user) + u" 进入房间";
    }
    Write(pane, line, false);
}

// Writes one line for each of the badge numbers 1 to 8 that is set and has an event with a
// picture. Number 0 is asked first, as a quick test that leaves users without badges alone.
void CEnterLineBuilder::GroupC(IChatPane& pane, const RoomUserRecord& user, bool leaving, bool relay) const
{
    const DWORD badges = static_cast<DWORD>(user.eventWordB);
    if (R::GetBadgeType(badges, 0) == 0 || !m_context.events)
        return;
    for (int n = 1; n <= 8; ++n) {
        ChatEvent event;
        if (R::GetBadgeType(badges, n) == 0 || !m_context.events->FindEvent(n, event) || !event.havePicture)
            continue;
        EventLine(pane, user, leaving, relay, event.name, m_context.settings->AppPath() + event.pictureUrl);
    }
}

// Takes what follows the last '/': "pics/7/rose.gif" gives "rose.gif". A backslash, a colon or
// ".." anywhere in that part gives an empty name, as does an address ending in '/', and GroupD
// then keeps its stock picture.
CString EventPictureName(const CString& address)
{
    const int slash = address.ReverseFind(u'/');
    CString name = slash >= 0 ? address.Mid(slash + 1) : address;
    // Server data names the file; it must stay a file of the Event folder.
    if (name.IsEmpty() || name.Find(u'\\') >= 0 || name.Find(u"..") >= 0 || name.Find(u':') >= 0)
        return CString();
    return name;
}

// Goes through all 32 bits of the event word, one line for each set bit whose event is known and
// names a room picture.
void CEnterLineBuilder::GroupD(IChatPane& pane, const RoomUserRecord& user, bool leaving, bool relay) const
{
    const DWORD events = static_cast<DWORD>(user.eventWordA);
    if (events == 0 || !m_context.events)
        return;
    const CString appPath = m_context.settings->AppPath();
    for (int n = 1; n <= 32; ++n) {
        ChatEventInfo event;
        if (R::FindSetBit(events, n) == 0 || !m_context.events->FindEventInfo(n, event) || event.roomPicture.IsEmpty())
            continue;
        // The stock picture stands until the event's own file is found on disk, so a picture not
        // yet there never leaves a broken image.
        CString picture = appPath + kMain + u"DownloadEvent.gif";
        const CString name = EventPictureName(event.roomPicture);
        if (!name.IsEmpty() && m_context.lists && m_context.lists->FileExists(appPath + u"Event\\" + name))
            picture = appPath + u"Event\\" + name;
        EventLine(pane, user, leaving, relay, event.name, picture);
    }
}

// Returns true as soon as either ranking word is set, even if no row below fits the partner and no
// star line is written; the caller then drops the rank line as well.
bool CEnterLineBuilder::GroupE(IChatPane& pane, const RoomUserRecord& user, int fromUserList)
{
    const WORD week = user.pairValue1;
    const WORD month = user.pairValue2;
    if (week == 0 && month == 0)
        return false;
    const int partner = m_state.partner;
    const bool rv = m_context.options && partner == m_context.options->RvPartnerCode();
    const bool home = m_context.options && partner == m_context.options->DefaultPartnerId();

    // RvOrOther sets no condition at all: the loop tests only Rv and Default, so those rows run
    // for every partner.
    enum class Partner { RvOrOther, Rv, Default };
    // Ties the bits of one ranking word to consecutive star list positions. The order of bits is
    // what counts, not their value, so reordering them changes which gift is shown.
    struct Row {
        bool monthWord;
        std::initializer_list<WORD> bits;
        int firstPosition;
        int kind;
        Partner partner;
    };
    // For example, week word 0x0100 under the Rv partner matches the fifth row, where it is the
    // fourth bit: position 7 + 3 = 10, kind 0. Under the default partner it matches the last row
    // as second bit: position 2, kind 1.
    static const Row rows[] = {
        {true, {0x8000, 0x4000, 0x2000, 0x1000}, 1, 2, Partner::RvOrOther},
        {true, {0x0080, 0x0040, 0x0020, 0x0010}, 5, 2, Partner::Rv},
        {true, {0x0800, 0x0400, 0x0200, 0x0100}, 1, 3, Partner::Default},
        {false, {0x8000, 0x4000, 0x2000, 0x1000, 0x0800, 0x0400}, 1, 0, Partner::RvOrOther},
        {false, {0x0008, 0x0004, 0x0200, 0x0100, 0x0080, 0x0040, 0x0020, 0x0010, 0x0002, 0x0001}, 7, 0, Partner::Rv},
        {false, {0x0200, 0x0100, 0x0080, 0x0040, 0x0020, 0x0010}, 1, 1, Partner::Default},
    };
    for (const Row& row : rows) {
        const WORD word = row.monthWord ? month : week;
        if (word == 0)
            continue;
        if ((row.partner == Partner::Rv && !rv) || (row.partner == Partner::Default && !home))
            continue;
        const StarCatalogue catalogue = rv ? StarCatalogue::ItemRv : StarCatalogue::Item;
        const COLORREF colour = row.kind == 0 || row.kind == 2 ? RGB(255, 90, 0) : RGB(255, 0, 126);
        int position = row.firstPosition;
        for (WORD bit : row.bits) {
            if (word & bit) {
                const DWORD propId = m_context.lists ? m_context.lists->StarListValue(position, row.kind) : 0;
                m_stars.AddStarLine(catalogue, pane, propId, row.kind, colour, user, fromUserList);
            }
            // Counts unset bits too, since a bit's place in the row fixes its position.
            ++position;
        }
    }
    return true;
}

// Writes the single rank line. A role word can satisfy several tests, so the order of the branches
// decides which rank is named; moving one changes the line of users holding both ranks.
void CEnterLineBuilder::GroupF(IChatPane& pane, const RoomUserRecord& user, bool leaving, bool relay) const
{
    const DWORD role = user.roleWord;
    const CString appPath = m_context.settings->AppPath();
    const bool bar = m_profile.formatter;

    Line line;
    CString title;
    bool titleInRelay = true;
    bool spacedStyle = false;
    bool departureBadge = false;
    // Staff get a line without title or picture, and only the colour tells arrival from departure.
    if (R::IsSysManager(role) || R::IsPatrolManager(role) || R::IsSysManagerVip6(role) ||
        R::IsSysManagerVip7(role) || R::IsAreaManager(role)) {
        line.colour = leaving ? Rgb(136, 136, 136) : Rgb(111, 15, 103);
        titleInRelay = false;
    } else if (R::IsVip7(role)) {
        line.colour = Rgb(140, 5, 150);
        title = u"王者VIP ";
        line.picture = appPath + kMain + (user.userId >= 1000 ? u"vip7user.gif" : u"vip7userPlus.gif");
        spacedStyle = departureBadge = true;
    } else if (R::IsSysSeller(role)) {
        line.colour = Rgb(35, 90, 190);
        title = u"销售 ";
        titleInRelay = false;
    } else if (R::IsGoldenMic(role)) {
        line.colour = Rgb(140, 5, 150);
        title = u"金话筒 ";
        line.picture = appPath + kMain + u"starsuperex.gif";
    } else if (R::IsStarOrSuperSpeaker(role) || R::IsHost(role)) {
        // GroupB has announced him already; a second line would repeat it.
        if (R::IsSuperHost(role))
            return;
        line.colour = Rgb(255, 90, 0);
        titleInRelay = false;
        int level = 0;
        char16_t name[128] = {};
        // A named host level wins over the star titles; level 0 or a missing name falls through to
        // them, highest star first.
        if (R::GetHostLevel(role, &level) && level != 0 && R::GetHostLevelName(role, name))
            title = name;
        else if (R::IsStar5Host(role))
            title = u"五星主持 ";
        else if (R::IsStar4Speaker(role))
            title = u"四星主持 ";
        else if (R::IsStar3Speaker(role))
            title = u"三星主持 ";
        else if (R::IsStar2Speaker(role))
            title = u"二星主持 ";
        else if (R::IsStar1Speaker(role))
            title = u"一星主持 ";
    } else if (R::IsVip6(role)) {
        line.colour = Rgb(140, 5, 150);
        title = u"至尊VIP ";
        line.picture = appPath + kMain + u"vip6user.gif";
        departureBadge = true;
    } else if (R::IsVip5(role) || R::IsVip4(role) || R::IsVip3(role)) {
        line.colour = Rgb(255, 70, 70);
        // The gold title is for VIP3 alone. With VIP4 or VIP5 set as well, the line has no title,
        // but the VIP3 picture still appears.
        if (R::IsVip3(role) && !R::IsVip5(role) && !R::IsVip4(role))
            title = u"金VIP ";
        if (R::IsVip3(role))
            line.picture = appPath + kMain + u"GoldenVIP.gif";
        departureBadge = true;
    } else if (R::IsVip2(role) || R::IsVip1(role)) {
        spacedStyle = departureBadge = true;
        if (R::IsVip2(role)) {
            line.colour = bar ? u"ff4646" : u"888888";
            title = u"红VIP ";
            line.picture = appPath + kMain + u"RedVIP.gif";
        } else if (bar) {
            line.colour = u"000000";
            title = u"星星VIP ";
            line.picture = RankBadge(user);
        } else {
            line.colour = u"888888";
            title = u"星星 ";
        }
    } else {
        // This state bit keeps the rank line of an ordinary member out altogether, for arrival and
        // departure alike.
        if (user.stateBits & 0x8)
            return;
        line.colour = bar ? CString(u"888888") : leaving ? Rgb(136, 136, 136) : Rgb(111, 15, 103);
        if (leaving) {
            line.body = (bar ? CString(u"普通会员 ") : CString()) + Nick(user) + u" 离开房间";
        } else {
            line.body = u"普通会员 " + NameLink(user, line.colour, false, false) + u" 进入房间";
            if (relay && (R::IsVip6(role) || R::IsVip7(role) || R::IsGoldenMic(role)))
                line.relay = u"热烈欢迎普通会员 " + RoomUserName(user) + u" 进入房间";
        }
        Write(pane, line, true);
        return;
    }

    if (leaving) {
        // Replaces the arrival picture chosen above: a departure shows the rank badge, and only in
        // the formatter profile for ranks that asked for it.
        line.picture = bar && departureBadge ? RankBadge(user) : CString();
        line.body = title + Nick(user) + IdText(user) + u" 离开房间";
    } else {
        line.body = title + NameLink(user, line.colour, false, spacedStyle) + IdText(user) + u" 进入房间";
        // The viewer's right is not enough; the arriving user must also hold one of these ranks.
        if (relay && (R::IsVip6(role) || R::IsVip7(role) || R::IsGoldenMic(role))) {
            const CString text = (titleInRelay ? title : CString()) + RoomUserName(user) + IdText(user) + u" 进入房间";
            // The wording depends on title itself, not on titleInRelay. A seller who is also VIP6
            // has a title, so he gets the short greeting with the title left out; an area manager
            // with VIP6 has none and gets the greeting that names the rank.
            line.relay = (title.IsEmpty() ? u"热烈欢迎至尊VIP" : u"热烈欢迎") + text;
        }
    }
    Write(pane, line, true);
}

// Works on a local copy of the picture text and sets path only after the package is found.
// "gift/rose_3.png" is cut to "rose_3.png", then to "rose", and gives "Package\rose_1.gif" under
// the program folder.
bool GetPackagePicturePath(const ChatContext& context, DWORD packageId, CString& path)
{
    CString picture;
    if (!context.lists || !context.lists->FindPackage(packageId, picture))
        return false;
    const int slash = picture.ReverseFind(u'/');
    CString name = slash >= 0 ? picture.Mid(slash + 1) : picture;
    const int underscore = name.Find(u'_');
    name = underscore >= 0 ? name.Left(underscore) : CString();
    path = context.settings->AppPath() + u"Package\\" + name + u"_1.gif";
    return true;
}
