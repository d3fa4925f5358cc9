/*
 * Builds the lines for what users say, whisper or answer automatically. AddSayLine and
 * AddAutoReplyLine look up both parties, write who speaks to whom, and add the message through
 * TextPart; a colour bar line ends in AppendColourBar instead. The profile's formatter flag
 * chooses between the chat bar's and the chat view's markup. A failed look-up or a refused whisper
 * returns false before anything is appended, so the pane never gets half a line.
 */
#include "say_line_builder.h"

#include "chat_badges.h"
#include "chat_escape.h"
#include "chat_html.h"
#include "user_rights.h"

#include <climits>

namespace {

const char16_t kSayOpen[] = u"<div class=\"say\">";
const char16_t kPink[] = u"#ff007e";
const char16_t kToPrefix[] = u" 对： ";
const char16_t kSayPrefix[] = u" 说： ";
const char16_t kWhisperPrefix[] = u" 悄悄地说： ";
const char16_t kSayLabel[] = u" 说：";
const char16_t kNumberTag[] = u"<number>";
const char16_t kPictureOpen[] = u"<img src=\"";

// The view formats take the id three times: title, click and context menu. UserSpan fills them in
// that order.
const char16_t kViewSpeakerSpan[] =
    u"<span style=\"CURSOR: hand\" title=%d onclick=\"window.external.SelectUser('%d')\" "
    u"oncontextmenu=\"window.external.ShowMenu('%d')\">";
const char16_t kViewAddresseeSpan[] =
    u"<span  style=\"CURSOR: hand\" title=%d onclick=\"window.external.SelectUser('%d')\""
    u"oncontextmenu=\"window.external.ShowMenu('%d')\">";
// The bar formats take a colour in front of the three ids, so they go with BarSpan and not with
// UserSpan.
const char16_t kBarSpeakerSpan[] =
    u"<span style=\"CURSOR: hand;text-decoration:underline;color:%s\" title=%d "
    u"onclick=\"window.external.SelectUser('%d')\" oncontextmenu=\"window.external.ShowMenu('%d')\">";
const char16_t kBarAddresseeSpan[] =
    u"<span  style=\"CURSOR: hand;text-decoration:underline;color:%s\" title=%d "
    u"onclick=\"window.external.SelectUser('%d')\"oncontextmenu=\"window.external.ShowMenu('%d')\">";

CString Coloured(const char16_t* colour, const CString& inner)
{
    return CString(u"<span style=\"color:") + colour + u"\">" + inner + u"</span>";
}

CString IdText(DWORD id)
{
    return CString(FormatText(u"(%d)", static_cast<int>(id)));
}

// The span is left open; the caller adds the name and the closing tag.
CString UserSpan(const char16_t* format, DWORD id)
{
    const int n = static_cast<int>(id);
    return CString(FormatText(format, n, n, n));
}

CString BarSpan(const char16_t* format, const char16_t* colour, DWORD id)
{
    const int n = static_cast<int>(id);
    return CString(FormatText(format, colour, n, n, n));
}

// Where the message's label starts in a sent text ("A 对： B 说： …"), and
// whether it is a whisper; 0 when the text names no addressee.
int FindSayLabel(const CString& text, bool& whisper)
{
    whisper = false;
    const int to = text.Find(kToPrefix);
    if (to < 0)
        return 0;
    // The prefix is four units long, so the search starts at the addressee's name. In "A 对： B 说：
    // hi" the prefix is at 1, the search begins at 5 and the label is found at 6.
    const int say = text.Find(kSayPrefix, to + 4);
    // The spoken label is tried first and wins when both occur. A hit always lies beyond the
    // prefix, so 0 is free to mean that there is none.
    if (say > 0)
        return say;
    const int secret = text.Find(kWhisperPrefix, to + 4);
    if (secret < 0)
        return 0;
    whisper = true;
    return secret;
}

// The leading number of the text as strtol reads it; false when it does not
// fit an int.
bool ReadNumber(const CString& text, int from, long long& value)
{
    const std::u16string& s = text.str();
    size_t p = static_cast<size_t>(from);
    while (p < s.size() && (s[p] == u' ' || (s[p] >= u'\t' && s[p] <= u'\r')))
        ++p;
    bool negative = false;
    if (p < s.size() && (s[p] == u'+' || s[p] == u'-'))
        negative = s[p++] == u'-';
    value = 0;
    for (; p < s.size() && s[p] >= u'0' && s[p] <= u'9'; ++p) {
        value = value * 10 + (s[p] - u'0');
        // Tested after each digit, so value stays far from its own overflow however long the
        // number is.
        if (value > INT_MAX)
            return false;
    }
    if (negative)
        value = -value;
    // No digits at all still succeeds with 0, and a minus sign gives a negative value that the
    // caller has to refuse.
    return true;
}

} // namespace

// Whether an invisible user is to be hidden from this viewer. A system manager is hidden from
// everyone, a patrol manager from all but system managers. VIP 6, VIP 7 and the VIP 7 system
// manager are hidden unless the viewer is a system or patrol manager or has the VIP 4 bit in the
// extra flags. Invisible users of other roles are shown normally.
bool IsHiddenUser(DWORD role, const IChatViewer& viewer)
{
    if (!CUserRights::IsInvisible(role))
        return false;
    const DWORD own = viewer.RoleWord();
    // The viewer's own rank plays no part here, and the rule does not exempt the viewer himself.
    // Callers therefore have to look at Party::self as well as Party::hidden.
    if (CUserRights::IsSysManager(role))
        return true;
    if (CUserRights::IsPatrolManager(role) && !CUserRights::IsSysManager(own))
        return true;
    return (CUserRights::IsVip7(role) || CUserRights::IsVip6(role) || CUserRights::IsSysManagerVip7(role)) &&
           !CUserRights::IsSysManager(own) && !CUserRights::IsPatrolManager(own) &&
           !CUserRights::IsVip4(viewer.ExFlags());
}

// What the line needs to know about one side of the talk, filled by LookUp. Self and hidden can
// both be true, so the order in which the name methods test them decides what is shown.
struct CSayLineBuilder::Party {
    DWORD id = 0;
    ChatUser user;
    bool self = false;    // the viewer
    bool hidden = false;  // by the hidden-user rule
    bool host = false;    // the room's host
};

// Fails without a room or when the user list does not know the id. The party is then not fully set
// and must not be used.
bool CSayLineBuilder::LookUp(DWORD userId, Party& party) const
{
    if (!m_context.room || !m_context.users->GetUser(userId, party.user))
        return false;
    party.id = userId;
    party.self = m_context.viewer->UserId() == userId;
    party.hidden = IsHiddenUser(party.user.role, *m_context.viewer);
    party.host = m_context.room->HostId() == userId;
    return true;
}

CString CSayLineBuilder::Name(const ChatUser& user) const
{
    return m_profile.formatter ? EscapeHtmlNoApostrophe(user.name) : EscapeHtml(user.name);
}

CString CSayLineBuilder::Badge(const Party& party, const char16_t* open, const char16_t* close) const
{
    CString path;
    // No badge unless the look-up returns 1 with a path; the empty result can be added to the line
    // without a test.
    if (GetUserRankIcon(m_context, party.user.role, party.user.badge, party.id, path) != 1 || path.IsEmpty())
        return CString();
    return open + EscapeAttribute(path) + close;
}

CString CSayLineBuilder::MemberLabel(const Party& party, bool labelViewer) const
{
    // Only users without privileges are labelled as ordinary members. The viewer is labelled just
    // on request, and the chat bar leaves out the host.
    if (IsPrivilegedUser(party.user.role) || (party.self && !labelViewer) || (m_profile.formatter && party.host))
        return CString();
    return Coloured(m_profile.purple, u"[普通会员]");
}

CString CSayLineBuilder::SpeakerPart(const Party& speaker, int kind) const
{
    const bool whisper = kind == kWhisperKind;
    CString part;
    // A hidden speaker gets no badge, even when he is the viewer; an addressee who is the viewer
    // keeps his.
    if (!speaker.hidden)
        part += Badge(speaker, kPictureOpen, u"\"/> ");
    part += MemberLabel(speaker, false);
    part += UserSpan(kViewSpeakerSpan, speaker.id);
    if (speaker.self) {
        // The viewer sees himself as "您", except in a colour bar line, which gives his name here
        // and his id behind the span.
        part += kind == kColourBarKind ? u"<a class=\"name01\">" + EscapeHtml(m_context.viewer->Name()) + u"</a>"
                                       : CString(u"<a class=\"name01\" >您</a>");
    } else if (!speaker.hidden) {
        part += (whisper ? u"<a class=\"name02\" style=\"color:#ff007e\">" : u"<a class=\"name02\">") +
                Name(speaker.user) + u"</a>";
    }
    part += u"</span>";
    // Behind the span others get their id, or "神秘人" in its place when hidden, in pink for a
    // whisper.
    if (!speaker.self)
        part += Coloured(whisper ? kPink : m_profile.purple, speaker.hidden ? CString(u"神秘人") : IdText(speaker.id));
    else if (kind == kColourBarKind)
        part += Coloured(kPink, IdText(speaker.id));
    return part;
}

CString CSayLineBuilder::AddresseePart(const Party& addressee, int kind) const
{
    CString part;
    if (addressee.self || !addressee.hidden)
        part += Badge(addressee, kPictureOpen, u"\" /> ");
    part += MemberLabel(addressee, false);
    part += UserSpan(kViewAddresseeSpan, addressee.id);
    // Collects what has to stand behind the closing span, outside the clickable part.
    CString extra;
    if (addressee.self && kind != kColourBarKind) {
        part += u"<a class=\"name01\" >您</a>";
    } else if (addressee.self) {
        if (addressee.hidden) {
            part += u"<a class=\"name02\">" + IdText(addressee.id) + u"</a>";
            extra = Coloured(m_profile.purple, IdText(addressee.id));
        } else {
            part += u"<a class=\"name01\">" + Name(addressee.user) + u"</a>";
        }
    } else if (addressee.hidden) {
        extra = Coloured(m_profile.purple, u"神秘人");
    } else {
        part += (kind == kWhisperKind ? u"<a class=\"name02\" style=\"color:#ff007e\">" : u"<a class=\"name02\">") +
                Name(addressee.user) + u"</a>";
    }
    return part + u"</span>" + extra;
}

// The chat bar names users in underlined spans and marks the room's host.
CString CSayLineBuilder::BarSpeakerPart(const Party& speaker, int kind) const
{
    const bool whisper = kind == kWhisperKind;
    // The two early returns give a bare "您" or "神秘人" without badge or label. Past them the speaker
    // is either not hidden, or the viewer in a colour bar line.
    if (speaker.self && kind != kColourBarKind)
        return BarSpan(kBarSpeakerSpan, kPink, speaker.id) + u"您</span>";
    if (!speaker.self && speaker.hidden)
        return Coloured(whisper ? kPink : m_profile.purple, u"神秘人");

    CString part;
    // The host mark takes the place of the rank badge.
    if (speaker.host)
        part += Coloured(m_profile.purple, u"[主播]");
    else if (!speaker.hidden)
        part += Badge(speaker, kPictureOpen, u"\"/> ");
    part += MemberLabel(speaker, false);
    const char16_t* colour = speaker.self || whisper ? kPink : m_profile.purple;
    const CString name = speaker.self ? EscapeHtmlNoApostrophe(m_context.viewer->Name()) : Name(speaker.user);
    part += BarSpan(kBarSpeakerSpan, colour, speaker.id) + name + u"</span>";
    part += Coloured(colour, IdText(speaker.id));
    return part;
}

CString CSayLineBuilder::BarAddresseePart(const Party& addressee, int kind) const
{
    CString part;
    if (addressee.host) {
        if (!addressee.hidden)
            part += Coloured(m_profile.purple, u"[主播]");
    } else if (addressee.self || !addressee.hidden) {
        part += Badge(addressee, kPictureOpen, u"\" /> ");
    }
    // As addressee the viewer keeps the member label in the chat bar; the other name parts leave
    // it out for him.
    part += MemberLabel(addressee, true);
    const char16_t* colour = addressee.self ? kPink : m_profile.purple;
    if (addressee.self && kind != kColourBarKind)
        return part + BarSpan(kBarAddresseeSpan, kPink, addressee.id) + u"您</span>";
    // Has to come before the general hidden case, so that a hidden viewer sees his own id and not
    // "神秘人".
    if (addressee.self && addressee.hidden)
        return part + u"<a class=\"name02\">" + IdText(addressee.id) + u"</a>" +
               Coloured(m_profile.purple, IdText(addressee.id));
    if (addressee.hidden)
        return part + Coloured(m_profile.purple, u"神秘人");
    return part + BarSpan(kBarAddresseeSpan, colour, addressee.id) + Name(addressee.user) + u"</span>";
}

bool CSayLineBuilder::AddSayLine(IChatPane& pane, const CString& text, COLORREF colour, const LOGFONTW* font,
                                 DWORD senderId, DWORD targetId, int kind)
{
    colour = VisibleColor(colour, m_context.settings->ChatBackColor());
    CString line = kSayOpen;
    int start = 0;
    // Without a sender or a room there is no name part; the line is just the text, searched from
    // its start.
    if (senderId != 0 && m_context.room) {
        Party speaker;
        if (!LookUp(senderId, speaker))
            return false;
        // A whisper from someone else is shown only if his role may whisper; the viewer's own
        // whispers always pass this test.
        if (kind == kWhisperKind && !speaker.self && !MayWhisper(speaker.user.role))
            return false;
        line += m_profile.formatter ? BarSpeakerPart(speaker, kind) : SpeakerPart(speaker, kind);
        line += kind == kWhisperKind ? Coloured(kPink, u"  对 ") : CString(u"  对 ");
        // Target 0 addresses the whole room and needs no look-up.
        if (targetId == 0) {
            line += u"<span><a class=\"name02\">所有人</a></span>";
        } else {
            Party addressee;
            if (!LookUp(targetId, addressee))
                return false;
            line += m_profile.formatter ? BarAddresseePart(addressee, kind) : AddresseePart(addressee, kind);
        }
        bool whisper = false;
        // The names and label of the sent text are not reused: the line has written its own. The
        // label's position tells TextPart where to look for the message, and its form shows
        // whether it was a whisper.
        start = FindSayLabel(text, whisper);
        line += whisper ? Coloured(kPink, u" 悄悄的说：") : CString(kSayLabel);
        // The text of a colour bar line holds an item number, not words to print, so TextPart is
        // skipped.
        if (kind == kColourBarKind)
            return AppendColourBar(pane, line, text);
    }
    line += TextPart(text, start, colour, font, senderId, false);
    pane.AppendHtml(line, 0);
    return true;
}

bool CSayLineBuilder::AppendColourBar(IChatPane& pane, CString line, const CString& text) const
{
    const int tag = text.Find(kNumberTag);
    // Without the tag the line goes out with the names alone and counts as a success. With it, the
    // number has to index the item list: of three items, 0 to 2 are valid, and 3 returns false
    // with nothing appended.
    if (tag >= 0) {
        long long number = 0;
        const std::vector<CString>& items = m_context.settings->ColorBarItems();
        if (!ReadNumber(text, tag + CString(kNumberTag).GetLength(), number) || number < 0 ||
            number >= static_cast<long long>(items.size()))
            return false;
        // The items are program data; their pictures live in the program folder.
        CString item = items[static_cast<size_t>(number)];
        // Puts the escaped program folder right behind the opening quote of each picture source,
        // so an item's relative path becomes a full one.
        item.Replace(kPictureOpen, CString(kPictureOpen + EscapeAttribute(m_context.settings->AppPath())));
        line += item;
    }
    pane.AppendHtml(line, 0);
    return true;
}

CString CSayLineBuilder::ReplyName(const Party& party, int kind, bool addressee) const
{
    if (party.self && kind != kColourBarKind) {
        if (m_profile.formatter)
            return BarSpan(kBarSpeakerSpan, kPink, party.id) + u"您</span>";
        return UserSpan(addressee ? kViewAddresseeSpan : kViewSpeakerSpan, party.id) +
               u"<a class=\"name01\" >您</a></span>";
    }
    // Reached by the viewer only in a colour bar line. A hidden party is named by id without the
    // nick name, and in the chat bar without a clickable span.
    if (party.hidden) {
        const CString name = u"<a class=\"name02\">" + IdText(party.id) + u"</a>";
        if (m_profile.formatter)
            return name;
        return UserSpan(addressee ? kViewAddresseeSpan : kViewSpeakerSpan, party.id) + name + u"</span>";
    }
    const CString name = Name(party.user) + IdText(party.id);
    // The bar uses its speaker format for both sides; only the view tells speaker and addressee
    // apart.
    if (m_profile.formatter)
        return BarSpan(kBarSpeakerSpan, m_profile.purple, party.id) + name + u"</span>";
    return UserSpan(addressee ? kViewAddresseeSpan : kViewSpeakerSpan, party.id) + u"<a class=\"name02\">" + name +
           u"</a></span>";
}

bool CSayLineBuilder::AddAutoReplyLine(IChatPane& pane, const CString& text, COLORREF colour, const LOGFONTW* font,
                                       DWORD senderId, DWORD targetId, int kind)
{
    colour = VisibleColor(colour, m_context.settings->ChatBackColor());
    CString line = kSayOpen;
    int start = 0;
    if (senderId != 0 && m_context.room) {
        Party speaker;
        if (!LookUp(senderId, speaker))
            return false;
        // Stricter or looser than a say line by its own test: here the sender of a whisper has to
        // be a privileged user, and MayWhisper is not asked.
        if (kind == kWhisperKind && !speaker.self && !IsPrivilegedUser(speaker.user.role))
            return false;
        line += Badge(speaker, u"<img style = \"margin:0 5px; vertical-align:middle;\" src=\"", u"\"/>");
        line += ReplyName(speaker, kind, false);
        line += u"  对 ";
        if (targetId == 0) {
            line += u"<span><a class=\"name02\">所有人</a></span>";
        } else {
            Party addressee;
            if (!LookUp(targetId, addressee))
                return false;
            line += Badge(addressee, kPictureOpen, u"\" /> ");
            line += ReplyName(addressee, kind, true);
        }
        bool whisper = false;
        start = FindSayLabel(text, whisper);
        line += whisper ? u" 悄悄的说：" : kSayLabel;
    }
    line += TextPart(text, start, colour, font, senderId, true);
    pane.AppendHtml(line, 0);
    return true;
}

CString CSayLineBuilder::TextPart(const CString& text, int start, COLORREF colour, const LOGFONTW* font,
                                  DWORD senderId, bool reply) const
{
    const LineFont lineFont = ResolveFont(font);
    CString cleaned = BlankMarkup(text, m_profile.keepAmpersand);
    ChatUser speaker;
    // The word filter applies to say lines whose sender is still in the user list; automatic
    // replies are left as they are. Each hit becomes three asterisks, whatever the word's length.
    if (!reply && m_context.room && m_context.users->GetUser(senderId, speaker)) {
        for (const CString& word : m_context.settings->WordFilter())
            cleaned.Replace(word, u"***");
    }
    // Both marks are two units long, hence the + 2 below. In "A 对： B 说： hi" with start 6, a say
    // line finds its mark at 7 and takes the text from 9, blank included; a reply finds its mark
    // at 8 and starts at 10 with "hi". Without a mark the text is taken from start.
    const char16_t* mark = reply ? u"： " : u"说：";
    const int found = cleaned.Find(mark, start);
    const int message = found >= 0 ? found + 2 : start;

    const CString colourText = ColorText(colour);
    CString part = FontOpening(lineFont, colour, m_profile.underline);
    // In a say line the italic element repeats the text colour; in a reply it has no style of its
    // own.
    if (lineFont.italic)
        part += reply ? CString(u"<em>") : u"<em style=\" color:#" + colourText + u"\">";
    // The filter can make the text shorter than start, which is used when no mark is found; the
    // limit then gives an empty message instead of a position past the end.
    part += FacePass(cleaned.Mid(std::min(message, cleaned.GetLength())), *m_context.settings);
    if (lineFont.italic)
        part += u"</em>";
    part += u"</font>";
    if (reply) {
        const char16_t* link =
            m_profile.formatter
                ? u" <span style=\"CURSOR: hand; color: #5aad00;  \" onclick=\"window.external.ForbitAuto('%d')\">"
                : u" <span style=\"CURSOR: hand; color: #5aad00;  text-decoration:underline;\" "
                  u"onclick=\"window.external.ForbitAuto('%d')\">";
        // The link carries the id of the reply's sender as the argument for ForbitAuto.
        part += CString(FormatText(link, static_cast<int>(senderId)));
        part += u"不再提醒</span>";
    }
    // The time stamp is added after the message and the reply link, while the division opened by
    // kSayOpen is still open.
    FormatTimeStamp(part, *m_context.clock);
    part += u"</div>";
    return part;
}
