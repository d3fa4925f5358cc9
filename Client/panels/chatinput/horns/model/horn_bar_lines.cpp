/*
 * Builds the HTML lines that the horn bars show, together with the empty page they are added to. A
 * builder splits off or shortens the sender where the kind calls for it, blanks markup in the
 * text, puts in face and badge pictures, and in most cases wraps the result in a span with the
 * record's colour and font. System lines may also carry a marked stretch of server HTML, which
 * goes through the sanitizer instead of being blanked. User horn lines get a last pass that links
 * the outside addresses.
 */
#include "horn_bar_lines.h"

#include "chat_escape.h"
#include "chat_html.h"
#include "horn_badge_markers.h"
#include "horn_line_builder.h"
#include "html_sanitizer.h"
#include "textconv.h"
#include "user_rights.h"

#include <algorithm>
#include <string_view>

namespace {

using R = CUserRights;

const char16_t kSkin[] = u"Skins\\CorvixClient\\Main\\";
const char16_t kSenderEnd[] = u":\r\n";
const char16_t kIslandOpen[] = u"<ZWHTML>";
const char16_t kIslandClose[] = u"</ZWHTML>";

// The class names styled in these two pieces, such as head, text and text01_cen, are the ones the
// builders below write into their div elements, so a name must change in both places. The
// background colour goes between the pieces.
const char16_t kTemplateHead[] =
    u"<head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf8\"/><style>body{ padding:7px 3px; "
    u"margin:0; background:";
const char16_t kTemplateTail[] =
    u";}.head img{ vertical-align:middle; margin:0 0 1px 3px;}.text img{ margin:0 0 1px 3px;}.head{ "
    u"font-size:13px; font-family:宋体;height:19px; line-height:19px; color:#c807d9; font-weight: bold;}.text{ "
    u"height:auto;font-size:12px; font-family:宋体; line-height:14px; color:#f00; padding:0 0 7px 0;}.text01{ "
    u"width:213px; height:auto; margin:3px 0 0 3px; font-size:12px; font-family:宋体; line-height:20px; "
    u"color:#f00;}.text01_top{ width:213px; height:3px;}.text01_bottom{ width:213px; height:10px;}.text01_cen{ "
    u"width:213px; height: auto; padding:3px 4px; background: #fbf7e5; border-left:1px solid "
    u"#eec7b4;border-right:1px solid #eec7b4;}.gch{ color:#4d9400;font-size:14px; font-family:宋体; "
    u"line-height:20px;}.gch strong{ color: #FF6633;}.gch span{ color: #777; font-size:12px;}</style></head><body "
    u"oncontextmenu=\"window.external.Menu()\" style=\"overflow-y:auto;word-break:break-all;\"></body>";

// Kinds 3 and 5 get a head and have their sender handled; any other kind, such as the -1 of a
// plain chat text, is shown as it came.
bool IsHornKind(int kind)
{
    return kind == 3 || kind == 5;
}

const char16_t* LinkColour(HornBarLook look)
{
    return look == HornBarLook::New ? u"#c807d9" : u"#000000";
}

CString SkinPicture(const CString& appPath, const char16_t* name)
{
    return EscapeAttribute(appPath + kSkin + name);
}

// The text with the nine characters that could make markup each turned into one blank.
CString Blank(const CString& text)
{
    return BlankMarkup(text, false);
}

// Inserts picture markup, so the text has to go through Blank before this and not after, or the
// pictures would be blanked as well.
CString Faces(const IHornBarHost& host, const CString& text)
{
    return HornFacePass(text, host.AppPath(), [&host](const CString& code) { return host.FacePath(code); });
}

// An opening and a closing piece that belong together; whoever writes open must write close after
// the content.
struct Span {
    CString open, close;
};

// Common steps 1, 2, 4 and 5: the colour made visible, the font resolved,
// and the span that carries them.
Span MakeSpan(const IHornBarHost& host, const HornLineInput& in)
{
    const COLORREF colour = VisibleColor(in.colour, host.PanelColor());
    const LineFont font = ResolveFont(in.style);
    Span span;
    span.open = FormatText(u"<span style=\" font-family:%s; font-size:%dpx; color:#", font.face.GetString(),
                           font.height);
    span.open += ColorText(colour);
    // As in a LOGFONT, 700 is bold; no other weight is written to the style.
    if (font.weight == 700)
        span.open += u"font-weight:bold;";
    if (font.underline)
        span.open += u"text-decoration:underline;";
    span.open += u"\">";
    // The em element opens inside the span, so its end tag is put into close first and the span's
    // end tag follows.
    if (font.italic) {
        span.open += u"<em>";
        span.close = u"</em>";
    }
    span.close += u"</span>";
    return span;
}

// What follows the sender's ":" CR LF; the text itself without one.
CString AfterSender(const CString& text)
{
    // The separator is three characters long: "Ann:\r\nhi" is found at 3 and leaves "hi".
    const int at = text.Find(kSenderEnd);
    return at >= 0 ? text.Mid(at + 3) : text;
}

// The stage, lucky and stage-info lines drop the sender's first three
// characters when the text names a sender at all.
CString DropSenderHead(const CString& text)
{
    // The rest of the sender stays: "abcde:\r\nhi" becomes "de:\r\nhi", while a text without the
    // separator is returned whole.
    return text.Find(kSenderEnd) >= 0 ? text.Mid(3) : text;
}

// "userflag=<number>;" markers become the number's badge (or nothing).
CString BadgeMarkers(const CString& appPath, const CString& text, int shortId)
{
    return ReplaceBadgeMarkers(text, [&](DWORD flag) {
        CString path;
        return GetHornBadgePath(appPath, flag, path, shortId) == 1 ? path : CString();
    });
}

// The escaped text with its faces, then its badges.
CString PlainWithBadges(const IHornBarHost& host, const CString& text, int shortId)
{
    return BadgeMarkers(host.AppPath(), Faces(host, Blank(text)), shortId);
}

// Whether the address at that place of the line is part of a longer one of the list.
bool InsideLonger(const CString& line, int at, const CString& address, const std::vector<CString>& addresses)
{
    for (const CString& longer : addresses) {
        if (longer.GetLength() <= address.GetLength())
            continue;
        // Tries each place k where the address occurs in the longer one and checks whether the
        // longer one stands in the line k characters earlier. With "ab" and "abcd" in the list and
        // the line "x abcd ab", the "ab" at 2 is inside the longer address and the one at 7 is
        // not. Testing at >= k first keeps the start from going below zero.
        for (int k = longer.Find(address); k >= 0; k = longer.Find(address, k + 1))
            if (at >= k && line.Mid(at - k, longer.GetLength()) == longer)
                return true;
    }
    return false;
}

// The first occurrence of each outside address becomes a link. Matches are
// found in the line as built; a shorter address that is part of a longer
// one where it stands is no match of its own.
CString LinkOutsideAddresses(const IHornBarHost& host, HornBarLook look, const CString& line)
{
    struct Match {
        int at;
        CString address;
    };
    std::vector<Match> matches;
    std::vector<CString> addresses = host.OutsideLinks();
    // Longest first, so a longer address claims its place before a shorter one is looked for;
    // equal lengths keep the host's order.
    std::stable_sort(addresses.begin(), addresses.end(),
                     [](const CString& a, const CString& b) { return a.GetLength() > b.GetLength(); });
    for (const CString& address : addresses) {
        if (address.IsEmpty())
            continue;
        // Goes on past unsuitable occurrences and stops at the first usable one, so an address is
        // linked once at most.
        for (int at = line.Find(address); at >= 0; at = line.Find(address, at + 1)) {
            const int end = at + address.GetLength();
            // Both ranges exclude their end, so addresses that merely touch do not overlap.
            const bool overlaps = std::any_of(matches.begin(), matches.end(), [&](const Match& m) {
                return at < m.at + m.address.GetLength() && m.at < end;
            });
            if (!overlaps && !InsideLonger(line, at, address, addresses)) {
                matches.push_back({at, address});
                break;
            }
        }
    }
    // Matches were collected by address length, but the copy below runs from left to right and
    // needs them by position. The positions refer to the unchanged line, which is why the result
    // is built separately. For "x abcd ab" with matches at 2 and 7, p moves from 0 to 6 and then
    // to 9.
    std::sort(matches.begin(), matches.end(), [](const Match& a, const Match& b) { return a.at < b.at; });
    CString out;
    int p = 0;
    for (const Match& m : matches) {
        out += line.Mid(p, m.at - p);
        // The address is escaped for its place as a script argument here, while the visible copy
        // after it comes from the line as it stands.
        out += FormatText(u"<span style=\"CURSOR: hand; color: %s;  text-decoration:underline;\" "
                          u"onclick=\"window.external.Link('%s')\">",
                          LinkColour(look), EscapeArgument(m.address).GetString());
        out += m.address + u"</span>";
        p = m.at + m.address.GetLength();
    }
    out += line.Mid(p);
    return out;
}

// The head of the manager, stage, lucky and stage-info lines: a 76 x 19 label picture.
CString LabelHead(const IHornBarHost& host, const char16_t* picture)
{
    return u"<div class = \"head\"><img src =\"" + SkinPicture(host.AppPath(), picture) +
           u"\" width=\"76\" height=\"19\" /></div>";
}

// The middle part shared by user, lucky and stage-info lines: blanked text with faces, inside the
// record's colour and font.
CString TextBlock(const IHornBarHost& host, const HornLineInput& in, const CString& text)
{
    const Span span = MakeSpan(host, in);
    return u"<div class=\"text\">" + span.open + Faces(host, Blank(text)) + span.close + u"</div>";
}

} // namespace

// The look decides nothing but the background colour here.
CString HornBarPageTemplate(HornBarLook look)
{
    return CString(kTemplateHead) + (look == HornBarLook::New ? u"#f8f4fb" : u"#f6fbff") + kTemplateTail;
}

CString GetHornIconPath(const CString& appPath)
{
    return appPath + u"Item\\laba.gif";
}

// Returns 1 with path set, or 0 with path left alone. The first matching test wins, so the order
// of the tests is the ranking of the badges: a role that is both Vip7 and Vip3 gets the Vip7
// picture. The manager roles are tested before all others and give no badge, whatever else the
// role contains.
int GetHornBadgePath(const CString& appPath, DWORD role, CString& path, int shortId)
{
    const char16_t* name = nullptr;
    if (R::IsSysManager(role) || R::IsPatrolManager(role) || R::IsSysManagerVip7(role) ||
        R::IsSysManagerVip6(role) || R::IsAreaManager(role))
        return 0;
    if (R::IsGrandGeneral(role))
        name = u"fightwinneruser.gif";
    else if (R::IsGeneralWife(role))
        name = u"fightwifeuser.gif";
    else if (R::IsVip7(role))
        name = shortId == 1 ? u"SuperManagerPlus.gif" : u"SuperManager.gif";
    else if (R::IsSysSeller(role))
        name = u"seller.gif";
    else if (R::IsGoldenMic(role))
        name = u"starSuperspeakerex.gif";
    else if (R::GetHostLevel(role, nullptr) > 0) {
        // Host levels name their icon relative to the program folder, not the skin folder. A level
        // whose icon is missing or not animated ends here with no badge and does not fall through
        // to the star and cap tests.
        char16_t icon[MAX_PATH] = {};
        int animated = 0;
        if (!R::GetHostLevelIcon(role, icon, &animated) || !animated)
            return 0;
        path = appPath + icon;
        return 1;
    } else if (R::IsSuperHost(role))
        name = u"starSuperspeaker.gif";
    else if (R::IsStar5Host(role))
        name = u"star5speaker.gif";
    else if (R::IsStar4Speaker(role))
        name = u"star4speaker.gif";
    else if (R::IsStar3Speaker(role))
        name = u"star3speaker.gif";
    else if (R::IsStar2Speaker(role))
        name = u"star2speaker.gif";
    else if (R::IsStar1Speaker(role))
        name = u"star1speaker.gif";
    else if (R::IsVip6(role))
        name = u"KingCap.gif";
    else if (R::IsVip5(role))
        name = u"SuperCap.gif";
    else if (R::IsVip4(role))
        name = u"PurpleCap.gif";
    else if (R::IsVip3(role))
        name = u"RedCap.gif";
    if (!name)
        return 0;
    path = appPath + kSkin + name;
    return 1;
}

CString BuildHornLine(const IHornBarHost& host, HornBarLook look, const HornLineInput& in, DWORD roomId,
                      DWORD senderRole, DWORD senderId)
{
    // Unless a horn kind contains the separator, the whole text is the message and the sender
    // stays empty. The sender part keeps its separator, so the colon shows in the head.
    CString sender, message = in.text;
    if (IsHornKind(in.kind)) {
        const int at = in.text.Find(kSenderEnd);
        if (at >= 0) {
            sender = in.text.Left(at + 3);
            message = in.text.Mid(at + 3);
        }
    }
    // The id is compared as a signed number: 999 is short and 1000 is not, while 0 and values from
    // 0x80000000 up also count as short.
    const int shortId = static_cast<LONG>(senderId) < 1000 ? 1 : 0;
    // The sender is blanked before badges are added, and the picture for senderRole goes in front
    // of it all. The title is used in the head below, so other kinds do not show it.
    CString title = BadgeMarkers(host.AppPath(), Blank(sender), shortId);
    CString badge;
    if (senderRole != 0 && GetHornBadgePath(host.AppPath(), senderRole, badge, shortId) == 1)
        title = u"<img style = \"margin:0 5px; vertical-align:middle;\" src=\"" + EscapeAttribute(badge) + u"\"/>" +
                title;
    CString line;
    if (IsHornKind(in.kind)) {
        const CString icon = EscapeAttribute(GetHornIconPath(host.AppPath()));
        // A room id of 0 leaves out the title attribute that would show it.
        line = roomId != 0 ? CString(u"<div class = \"head\"") + FormatText(u"title=%d><img src =\"", roomId)
                           : CString(u"<div class = \"head\"><img src =\"");
        line += icon + u"\" width = \"16\" height = \"14\" />" + title + u"</div>";
    }
    line += TextBlock(host, in, message);
    return LinkOutsideAddresses(host, look, line);
}

CString BuildSystemLine(const IHornBarHost& host, const HornLineInput& in)
{
    const CString text = IsHornKind(in.kind) ? AfterSender(in.text) : in.text;
    CString content;
    const int open = text.Find(kIslandOpen);
    const int close = text.Find(kIslandClose);
    // Both markers must be present; with one alone the whole text is treated as plain and the
    // marker is blanked like other markup.
    if (open >= 0 && close >= 0) {
        // std::size counts the terminating zero, hence the -1. In "a<ZWHTML>b</ZWHTML>c" the
        // markers are found at 1 and 10, the island starts at 9 and the rest at 19. If the closing
        // marker comes first, the island is empty.
        const int islandStart = open + static_cast<int>(std::size(kIslandOpen)) - 1;
        const int afterClose = close + static_cast<int>(std::size(kIslandClose)) - 1;
        // A server's markup, so only what is safe in a pane that reaches window.external.
        const CString island = close > islandStart ? text.Mid(islandStart, close - islandStart) : CString();
        content = PlainWithBadges(host, text.Left(open), 0) + SanitizeServerHtml(island) +
                  PlainWithBadges(host, text.Mid(afterClose), 0);
    } else {
        content = PlainWithBadges(host, text, 0);
    }
    const Span span = MakeSpan(host, in);
    return u"<div class=\"text01\"><div class=\"text01_top\"><img src=\"" +
           SkinPicture(host.AppPath(), u"hornbar_sysmsg_top.gif") + u"\"></img></div><div class=\"text01_cen\">" +
           span.open + content + span.close + u"</div><div class=\"text01_buttom\"><img src=\"" +
           SkinPicture(host.AppPath(), u"hornbar_sysmsg_bottom.gif") + u"\"></img></div></div>";
}

// Uses no span, so the record's colour and font have no effect on a manager line.
CString BuildManagerLine(const IHornBarHost& host, const HornLineInput& in)
{
    if (!IsHornKind(in.kind))
        return Faces(host, Blank(in.text));
    return LabelHead(host, u"hornbar_manager_msg.gif") + Faces(host, Blank(AfterSender(in.text)));
}

CString BuildStageLine(const IHornBarHost& host, HornBarLook look, const HornLineInput& in, DWORD propId,
                       DWORD roomId)
{
    const CString text = IsHornKind(in.kind) ? DropSenderHead(in.text) : in.text;
    CString line;
    if (IsHornKind(in.kind))
        line = LabelHead(host, u"hornbar_stage_msg.gif");
    line += u"<div class=\"text\">";
    CString picture;
    // The picture needs a room window, a prop id other than 0 and a catalogue entry; if one is
    // lacking, the line is built without it.
    if (host.HasRoomWindow() && propId != 0 && host.PropPicture(propId, picture))
        line += u"<img src =\"" + EscapeAttribute(host.AppPath() + picture) + u"\" width = \"60\" height = \"60\" />";
    const Span span = MakeSpan(host, in);
    // The span stays open past the text, so the link to the room that may follow lies inside it
    // and is closed with it.
    line += span.open + Faces(host, Blank(text));
    // Room 0 names no room to go to.
    if (host.HasRoomWindow() && roomId != 0 && roomId != host.CurrentRoomId())
        line += FormatText(u"<span style=\"CURSOR: hand; color: %s; text-decoration:underline;\" title  = \"进入房间\" "
                           u"onclick=\"window.external.EnterRoom('%d')\">进入房间</span>",
                           LinkColour(look), roomId);
    line += span.close + u"</div>";
    return line;
}

// Other kinds give just the text block, with neither the label nor the shortening of the sender.
CString BuildLuckyLine(const IHornBarHost& host, const HornLineInput& in)
{
    if (!IsHornKind(in.kind))
        return TextBlock(host, in, in.text);
    return LabelHead(host, u"hornbar_lucky_msg.gif") + TextBlock(host, in, DropSenderHead(in.text));
}

CString BuildStageInfoLine(const IHornBarHost& host, const HornLineInput& in)
{
    if (!IsHornKind(in.kind))
        return TextBlock(host, in, in.text);
    return LabelHead(host, u"hornbar_stageinfo_msg.gif") + TextBlock(host, in, DropSenderHead(in.text));
}

void PlayHornSound(IHornBarHost& host, int kind)
{
    // Kind 3 stays silent although it counts as a horn kind, and the host's sound setting has the
    // last word for kind 5.
    if (kind == 5 && host.HornSoundOn())
        host.PlaySound(host.AppPath() + u"sound\\msg.wav");
}
