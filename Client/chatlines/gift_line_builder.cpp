/*
 * Composes the chat lines that report gifts: who gave, who received, what and how many.
 * AddGiftLine and AddGiftLineEx join a sender part, a receiver part and the gift part from
 * PropPart, with a single golden egg part when the sender id is 0. The broadcast methods instead
 * take ready variants of one line from BroadcastPieces and choose a pane for each. Throughout,
 * names come from the notice, a queue entry or the room's user list, and hidden people are
 * replaced by a mystery label depending on who is viewing. The profile's formatter flag switches
 * between the two looks.
 */
#include "gift_line_builder.h"

#include "chat_badges.h"
#include "chat_documents.h"
#include "chat_escape.h"
#include "relay_link.h"
#include "say_line_builder.h"
#include "user_rights.h"

#include <cstdint>

namespace {

using R = CUserRights;

// This gift id stands for an amount of money: it is shown in units of ten thousand, with a time
// and its own picture, and without a running total.
constexpr LONG kMoneyProp = 2082;
const char16_t kGivesTo[] = u"<span> 送给：</span>";
const char16_t kGoldenEgg[] = u"<span> 砸金蛋获得：</span>";
const char16_t kPink[] = u"#ff007e";
const char16_t kBarPurple[] = u"#c807d9";

// inner goes in as markup, so text from users has to be escaped before it gets here.
CString Coloured(const char16_t* colour, const CString& inner)
{
    return CString(u"<span style=\"color:") + colour + u"\">" + inner + u"</span>";
}

// Figures of peers add up in 32 bits without overflow in the arithmetic.
int Sum(LONG a, DWORD b)
{
    return static_cast<int>(static_cast<uint32_t>(a) + b);
}

// Repeats the picture once per gift up to kMaxGiftPictures, which bounds the markup whatever count
// a peer reports. Zero or a negative count gives nothing.
CString Pictures(const CString& picture, LONG count)
{
    CString out;
    const CString one = u"<img src=\"" + EscapeAttribute(picture) + u"\"/>";
    for (LONG i = 0; i < count && i < kMaxGiftPictures; ++i)
        out += one;
    return out;
}

// The unit is appended as it is; callers pass the one PropPart has already escaped.
CString TotalPiece(int total, const CString& unit)
{
    return CString(FormatText(u", 共<strong style=\"font-size:14px; color:#ff007e; padding:0 3px 0 3px;\">%d</strong>",
                              total)) +
           unit;
}

} // namespace

// One side of a gift as the viewer sees it. id, self and host are filled in even when the user is
// not in the room; user means something only while found is true.
struct CGiftLineBuilder::Party {
    DWORD id = 0;
    bool found = false;
    ChatUser user;
    bool self = false;
    bool host = false;
};

// Variants of one broadcast: line for the main pane, pictureLine with the gift's picture (empty
// for an unknown gift), and plain as unescaped text for the relay link.
struct CGiftLineBuilder::Pieces {
    CString line;
    CString pictureLine;
    CString plain;
};

bool CGiftLineBuilder::IsViewer(DWORD userId) const
{
    return m_context.viewer->UserId() == userId;
}

// Starts from a fresh Party, so nothing from an earlier lookup survives. Without a room nobody is
// found and nobody is host, but self is still right.
bool CGiftLineBuilder::LookUp(DWORD userId, Party& party) const
{
    party = Party();
    party.id = userId;
    party.self = IsViewer(userId);
    party.host = m_context.room && m_context.room->HostId() == userId;
    party.found = m_context.room && m_context.users->GetUser(userId, party.user);
    return party.found;
}

// Ranks that see through the mystery label in AddGiftLineEx. This goes by the hall role word,
// whereas the relay right in BroadcastPieces goes by RoleWord.
bool CGiftLineBuilder::SeesHidden() const
{
    const DWORD hall = m_context.viewer->HallRoleWord();
    return R::IsSysManager(hall) || R::IsVip4(hall);
}

CString CGiftLineBuilder::Badge(const Party& party) const
{
    CString path;
    // Both a result of 1 and a path are required, or the line would hold an image without a
    // source.
    if (GetUserRankIcon(m_context, party.user.role, party.user.badge, party.id, path) != 1 || path.IsEmpty())
        return CString();
    return u"<img src=\"" + EscapeAttribute(path) + u"\"/> ";
}

// Badge and member label, or the chat bar's host label.
CString CGiftLineBuilder::Label(const Party& party) const
{
    // In the formatter profile the host label takes the place of badge and member label together.
    if (m_profile.formatter && party.host)
        return Coloured(kBarPurple, u"[主播]");
    CString out = Badge(party);
    // Role 0 gets no member label, which keeps it off users about whom nothing is known.
    // Privileged users and the viewer himself go without it too.
    if (party.user.role != 0 && !IsPrivilegedUser(party.user.role) && !party.self)
        out += Coloured(m_profile.purple, u"[普通会员]");
    return out;
}

// name must arrive escaped. Without a formatter the link class tells the viewer from others and
// the two summary flags are ignored; with one, a flag fixes the colour by side, and only when
// neither is set does the viewer get pink and everybody else purple.
CString CGiftLineBuilder::NameSpan(DWORD userId, const CString& name, bool summarySender, bool summaryReceiver) const
{
    const int id = static_cast<int>(userId);
    if (!m_profile.formatter) {
        return CString(FormatText(u"<span style=\"CURSOR: hand\" title=%d onclick=\"window.external.SelectUser('%d')\" "
                                  u"oncontextmenu=\"window.external.ShowMenu('%d')\">",
                                  id, id, id)) +
               (IsViewer(userId) ? u"<a class=\"name01\">" : u"<a class=\"name02\">") + name + u"</a></span>";
    }
    const char16_t* colour = summarySender     ? kPink
                             : summaryReceiver ? kBarPurple
                             : IsViewer(userId) ? kPink
                                                : kBarPurple;
    return CString(FormatText(u"<span style=\"CURSOR: hand;text-decoration:underline;color:%s\" title=%d "
                              u"onclick=\"window.external.SelectUser('%d')\" "
                              u"oncontextmenu=\"window.external.ShowMenu('%d')\">",
                              colour, id, id, id)) +
           name + u"</span>";
}

// Used when the sender id is 0, so there is only a receiver to show. If he is not in the room the
// name stays empty, but the span still carries his id for click and menu.
CString CGiftLineBuilder::GoldenEggPart(const GiftNotice& notice, bool summary) const
{
    Party receiver;
    CString out;
    if (LookUp(notice.record.receiverId, receiver)) {
        if (!IsHiddenUser(receiver.user.role, *m_context.viewer))
            out += m_profile.formatter && receiver.host ? CString() : Badge(receiver);
        // The host label replaces the badge, which was left out above for the same case.
        if (m_profile.formatter && receiver.host)
            out += Coloured(kBarPurple, u"[主播]");
        else if (!IsPrivilegedUser(receiver.user.role) && !receiver.self)
            out += Coloured(m_profile.purple, u"[普通会员]");
    }
    const CString name = receiver.found ? EscapeHtml(receiver.user.name) : CString();
    return out + NameSpan(receiver.id, name, false, summary) + kGoldenEgg;
}

// The receiver is in another room, so his name comes from the notice with that room's number
// behind it, and he gets no click handlers.
CString CGiftLineBuilder::OtherRoomReceiver(const GiftNotice& notice) const
{
    return u"<a class=\"name02\">" + EscapeHtml(notice.receiver) +
           CString(FormatText(u"(%d房间)", static_cast<int>(notice.record.otherRoomNumber))) + u"</a>";
}

// Sender part of AddGiftLine. A name in the notice wins over the room's user list and brings its
// own hidden mark; the invisible rank decides about hiding only when the notice names neither
// side.
CString CGiftLineBuilder::SummarySender(const GiftNotice& notice) const
{
    const bool bar = m_profile.formatter;
    const char16_t* mark = bar ? kPink : m_profile.purple;
    Party sender;
    LookUp(notice.record.senderId, sender);
    CString name = sender.found ? EscapeHtml(sender.user.name) : CString();
    bool hidden = false;
    CString out;
    if (!notice.sender.IsEmpty()) {
        name = EscapeHtml(notice.sender);
        hidden = notice.record.senderHidden != 0;
    }
    const bool invisible = sender.found && R::IsInvisible(sender.user.role);
    if (notice.sender.IsEmpty() && notice.receiver.IsEmpty()) {
        if (invisible && !sender.self)
            hidden = true;
        else if (sender.found && !bar)
            out += Label(sender);
    }
    // The two people concerned keep the name of an invisible sender; for everyone else it is
    // emptied before any span is built.
    const bool concerns = sender.self || IsViewer(notice.record.receiverId);
    if (invisible && !concerns)
        name.Empty();
    const CString id = Coloured(mark, CString(FormatText(u"(%d)", static_cast<int>(sender.id))));
    // The formatter profile adds its label here and not above, so that a hidden sender gets no
    // badge next to the mystery label.
    if (bar) {
        if (hidden && !sender.self)
            return Coloured(mark, u"神秘人") + kGivesTo;
        return (sender.found ? Label(sender) : CString()) + NameSpan(sender.id, name, true, false) + id + kGivesTo;
    }
    if (!sender.self && hidden)
        return out + Coloured(mark, u"神秘人") + kGivesTo;
    return out + NameSpan(sender.id, name, false, false) + id + kGivesTo;
}

// Receiver part of AddGiftLine. It mirrors SummarySender, except that the room's name is used only
// when the notice names neither side.
CString CGiftLineBuilder::SummaryReceiver(const GiftNotice& notice) const
{
    if (notice.record.otherRoom != 0)
        return OtherRoomReceiver(notice);
    const bool bar = m_profile.formatter;
    Party receiver;
    LookUp(notice.record.receiverId, receiver);
    CString name;
    bool hidden = false;
    CString out;
    if (!notice.receiver.IsEmpty()) {
        name = EscapeHtml(notice.receiver);
        hidden = notice.record.receiverHidden != 0;
    }
    if (notice.sender.IsEmpty() && notice.receiver.IsEmpty() && receiver.found) {
        if (R::IsInvisible(receiver.user.role) && !receiver.self) {
            hidden = true;
        } else {
            name = EscapeHtml(receiver.user.name);
            if (!bar)
                out += Label(receiver);
        }
    }
    // Whoever sent the gift knows whom he chose, so he counts as concerned just like the receiver.
    const bool concerns = receiver.self || IsViewer(notice.record.senderId);
    if (bar) {
        if (hidden && !concerns)
            return Coloured(kPink, u"神秘人");
        return (receiver.found ? Label(receiver) : CString()) + NameSpan(receiver.id, name, false, true);
    }
    if (concerns)
        return out + NameSpan(receiver.id, name, false, false);
    if (hidden)
        return out + Coloured(m_profile.purple, u"神秘人") + u"</span>";
    return out + NameSpan(receiver.id, name, false, false);
}

// Sender part of AddGiftLineEx. Sources are tried in order: the notice's name, the queue entry,
// then the room's user list. entry may be null.
CString CGiftLineBuilder::ModeSender(const GiftNotice& notice, const GiftQueueEntry* entry) const
{
    const char16_t* mark = m_profile.formatter ? kBarPurple : m_profile.purple;
    // Viewers with these ranks get the name and number even where the sender is marked hidden.
    const bool sees = SeesHidden();
    Party sender;
    LookUp(notice.record.senderId, sender);
    CString name = sender.found ? EscapeHtml(sender.user.name) : CString();
    bool hidden = false;
    CString out;
    if (!notice.sender.IsEmpty()) {
        name = EscapeHtml(notice.sender);
        if (notice.record.senderHidden != 0)
            hidden = true;
        else
            out += Label(sender);
    } else if (entry) {
        if (!entry->senderName.IsEmpty()) {
            name = EscapeHtml(entry->senderName);
            hidden = entry->senderHidden;
        }
        if (!hidden) {
            out += m_profile.formatter && sender.host ? CString() : Badge(sender);
            // A sender who is in the room goes by his name there, which replaces the one kept in
            // the queue entry.
            Party again;
            if (LookUp(notice.record.senderId, again)) {
                sender = again;
                name = EscapeHtml(again.user.name);
            }
            if (m_profile.formatter && sender.host)
                out += Coloured(kBarPurple, u"[主播]");
            else if (sender.user.role != 0 && !IsPrivilegedUser(sender.user.role) && !sender.self)
                out += Coloured(m_profile.purple, u"[普通会员]");
        }
    } else if (sender.found) {
        if (R::IsInvisible(sender.user.role) && !sender.self)
            hidden = true;
        else
            out += Label(sender);
    }
    // Read the other way round: the name is dropped when the sender is in the room and invisible,
    // is not the viewer, and the viewer may not see hidden users. If one of these fails, the name
    // stays.
    if (!(!sender.found || !R::IsInvisible(sender.user.role) || sender.self || sees))
        name.Empty();

    const CString id = Coloured(mark, CString(FormatText(u"(%d)", static_cast<int>(sender.id))));
    const CString mystery = Coloured(mark, u"神秘人");
    if (sender.self || IsViewer(notice.record.receiverId)) {
        out += NameSpan(sender.id, name, false, false);
        out += (!sender.self && hidden && !sees) ? mystery : id;
    } else if (hidden && !sees) {
        out += mystery;
    } else {
        out += NameSpan(sender.id, name, false, false) + id;
    }
    return out + kGivesTo;
}

// Receiver part of AddGiftLineEx. Here a queue entry comes first and the notice's own name last,
// for a receiver who is not in the room.
CString CGiftLineBuilder::ModeReceiver(const GiftNotice& notice, const GiftQueueEntry* entry) const
{
    if (notice.record.otherRoom != 0)
        return OtherRoomReceiver(notice);
    const char16_t* mark = m_profile.formatter ? kBarPurple : m_profile.purple;
    const bool sees = SeesHidden();
    Party receiver;
    LookUp(notice.record.receiverId, receiver);
    CString name;
    bool hidden = false;
    CString out;
    if (entry) {
        // The sender's name tells whether the entry carries names at all; without it neither the
        // entry's receiver name nor its hidden mark is used.
        if (!entry->senderName.IsEmpty()) {
            name = EscapeHtml(entry->receiverName);
            hidden = entry->receiverHidden && !sees;
        }
        if (!hidden && receiver.found) {
            // A gift reported without names still names a receiver who is here.
            if (entry->senderName.IsEmpty())
                name = EscapeHtml(receiver.user.name);
            out += Label(receiver);
        }
    } else if (receiver.found) {
        if (R::IsInvisible(receiver.user.role) && !receiver.self) {
            hidden = true;
        } else {
            name = EscapeHtml(receiver.user.name);
            out += Label(receiver);
        }
    } else if (!notice.receiver.IsEmpty()) {
        if (!receiver.self && notice.record.receiverHidden != 0)
            hidden = true;
        else
            name = EscapeHtml(notice.receiver);
    }
    // In the formatter profile the sender also gets the name span whatever the hidden mark says;
    // otherwise only the receiver himself does.
    const bool shown = m_profile.formatter ? receiver.self || IsViewer(notice.record.senderId) : receiver.self;
    if (shown)
        return out + NameSpan(receiver.id, name, false, false);
    if (hidden)
        return out + Coloured(mark, u"神秘人") + u"</span>";
    return out + NameSpan(receiver.id, name, false, false);
}

// Builds the text for what was given and hands back picture and unit for the caller's own
// additions. unit comes back escaped, picture does not, so callers escape the path when they put
// it into an attribute. False means the gift is unknown and no line should be written.
bool CGiftLineBuilder::PropPart(const GiftNotice& notice, LONG count, CString& part, CString& picture,
                                CString& unit) const
{
    CString name;
    const bool known = GetGiftPicturePath(m_context, static_cast<DWORD>(notice.record.propId), picture, name, unit) != 0;
    // Money passes even without a catalogue entry, because its amount comes from the record.
    if (!known && notice.record.propId != kMoneyProp)
        return false;
    unit = EscapeHtml(unit);
    name = EscapeHtml(name);
    if (notice.record.propId == kMoneyProp) {
        const ChatTime now = m_context.clock->LocalTime();
        // Whole units only: 259999 divided by 10000 shows as 25.
        part = u"<span> 一" + unit + CString(FormatText(u"%d", static_cast<int>(notice.record.money / 10000))) + u"万" +
               name + u" </span>";
        part += u"<img src=\"" + EscapeAttribute(picture) + u"\"/>";
        // Time of display from the local clock, not a time taken from the notice.
        part += CString(FormatText(u"(%02d.%02d %02d:%02d)", now.month, now.day, now.hour, now.minute));
        return true;
    }
    part = CString(FormatText(u"<span> <strong style=\"font-size:14px; padding:0 3px 0 4px; color:#ff007e;\">%d</strong>",
                              static_cast<int>(count))) +
           unit + name + u" </span>";
    return true;
}

// Adds one summary line per notice. Without a room, or for an unknown gift, nothing is written.
void CGiftLineBuilder::AddGiftLine(IChatPane& pane, const GiftNotice& notice)
{
    if (!m_context.room)
        return;
    const GiftNoticeRecord& r = notice.record;
    CString prop, picture, unit;
    if (!PropPart(notice, r.count, prop, picture, unit))
        return;
    // Money already has its picture from PropPart. Kinds 1 and 2 show a row of pictures without a
    // total; other kinds show one picture and the new total, so a base of 90 and a count of 10
    // give 100.
    if (r.propId != kMoneyProp) {
        if (r.pictureKind == 1 || r.pictureKind == 2)
            prop += Pictures(picture, r.count);
        else
            prop += u"<img src=\"" + EscapeAttribute(picture) + u"\"/>" + TotalPiece(Sum(r.totalBase, r.count), unit);
    }
    CString line = r.senderId == 0 ? GoldenEggPart(notice, true) : SummarySender(notice) + SummaryReceiver(notice);
    line += prop;
    // Only the formatter profile wraps the line so that it follows the switch for other people's
    // messages; the other look gets the hint mark instead.
    if (m_profile.formatter)
        pane.AppendHtml(WrapNotMe(line, m_state.othersVisible), 0);
    else
        pane.AppendHtml(u"<div class=\"say\"><strong class=\"strong01\">【提示】：</strong>" + line + u"</div>", 0);
}

// Adds a gift in the layout that mode asks for. The number in the text is directCount, while
// totals are worked out from count.
void CGiftLineBuilder::AddGiftLineEx(IChatPane& pane, int mode, const GiftNotice& notice, const GiftQueueEntry* entry)
{
    // Gift messages the viewer has blocked end here; missing options mean not blocked.
    if (!m_context.room || (m_context.options && m_context.options->BlockPropMessages()))
        return;
    const GiftNoticeRecord& r = notice.record;
    CString prop, picture, unit;
    if (!PropPart(notice, r.directCount, prop, picture, unit))
        return;
    const bool money = r.propId == kMoneyProp;
    const CString onePicture = u"<img src=\"" + EscapeAttribute(picture) + u"\"/>";
    CString line = r.senderId == 0 ? GoldenEggPart(notice, false) : ModeSender(notice, entry) + ModeReceiver(notice, entry);
    line += prop;

    switch (mode) {
    case 0:
        if (!money)
            line += onePicture + TotalPiece(Sum(r.totalBase, r.count), unit);
        pane.AppendHtml(u"<div class=\"say\">" + line + u"</div>", 0);
        break;
    // One line per unit with a rising total: base 20 and count 3 give lines ending in 21, 22 and
    // 23.
    case 1: {
        if (!money)
            line += onePicture;
        // The sign is tested before the cast, since a negative count would turn into a huge
        // unsigned number. The cap limits how many lines one notice can fill the pane with.
        const DWORD units = r.count > 0 ? std::min<DWORD>(static_cast<DWORD>(r.count), kMaxGiftUnitLines) : 0;
        CString copies;
        for (DWORD k = 1; k <= units; ++k) {
            copies += u"<div class=\"say\">" + line;
            if (!money)
                copies += TotalPiece(Sum(r.totalBase, k), unit);
            copies += u"</div>";
        }
        // All copies go to the pane in a single call; a count of zero or less adds nothing.
        if (!copies.IsEmpty())
            pane.AppendHtml(copies, 0);
        break;
    }
    // A row of pictures, one per directly given item up to the cap, and no total.
    case 2:
        if (!money)
            line += Pictures(picture, r.directCount);
        pane.AppendHtml(u"<div class=\"say\">" + line + u"</div>", 0);
        break;
    // Other modes add the bare text without a surrounding block, and without a picture unless it
    // is money.
    default:
        pane.AppendHtml(line, 0);
        break;
    }
}

// Composes every variant in one pass, so they agree on names and wording. It also works without a
// room: names then come from the notice or stay empty.
bool CGiftLineBuilder::BroadcastPieces(const GiftNotice& notice, Pieces& pieces) const
{
    const GiftNoticeRecord& r = notice.record;
    const bool bar = m_profile.formatter;
    CString timePiece, senderName, receiverName, note;
    // With at least four bytes of data, time, names and note are taken from the notice; a shorter
    // one leaves time and note empty and has the names looked up in the room by id. A time the
    // clock cannot convert is left out.
    if (r.dataLength >= 4) {
        ChatTime at;
        if (m_context.clock->LocalTimeAt(static_cast<uint32_t>(r.time), at))
            timePiece = u"<font style=\" font-family:宋体; font-size:12px; color:#000\">" +
                        CString(FormatText(u"(%02d.%02d %02d:%02d)", at.month, at.day, at.hour, at.minute)) + u"</font>";
        senderName = notice.sender;
        receiverName = notice.receiver;
        note = notice.note;
    } else {
        ChatUser user;
        if (m_context.room && m_context.users->GetUser(static_cast<DWORD>(r.senderId), user))
            senderName = user.name;
        if (m_context.room && m_context.users->GetUser(static_cast<DWORD>(r.receiverId), user))
            receiverName = user.name;
    }
    // Each side sees its own label even when marked hidden, and the line then addresses that side
    // as "you".
    const bool senderIsViewer = IsViewer(static_cast<DWORD>(r.senderId));
    const bool receiverIsViewer = IsViewer(static_cast<DWORD>(r.receiverId));
    // Labels as composed; escaped where they enter the line.
    const CString senderLabel = r.senderHidden == 1 && !senderIsViewer
                                    ? CString(u"神秘人")
                                    : senderName + CString(FormatText(u"(%d)", static_cast<int>(r.senderId)));
    const CString receiverLabel = r.receiverHidden == 1 && !receiverIsViewer
                                      ? CString(u"神秘人")
                                      : receiverName + CString(FormatText(u"(%d)", static_cast<int>(r.receiverId)));
    const CString strong = u"<strong style=\" font-family:宋体; font-size:12px; color:#FF6464;\">";
    const char16_t* purple = bar ? u"#c807d9" : u"#7e29be";

    CString line = u"<strong class=\"strong01\">【提示】：</strong>";
    if (r.serverNumber != 0) {
        CString server;
        line += strong;
        // An unknown server number leaves the name out but keeps the empty tag pair balanced.
        if (m_context.lists && m_context.lists->ServerName(r.serverNumber, server))
            line += EscapeHtml(server) + u" ";
        line += u"</strong>";
    }
    line += CString(u"<strong style=\"color:#ff007e\"><font style=\"font-size:16px; color:") + purple + u"\">" +
            (senderIsViewer ? CString(u"您") : EscapeHtml(senderLabel)) + u"</font></strong>";
    line += strong + u" 送给：</strong>";
    // Both choices leave the strong and font tags open; the statement after them closes the two.
    line += receiverIsViewer ? CString(u"<strong style=\"color:#ff007e\"><font style=\"font-size:14px; color:#ff0000\">您")
                             : CString(u"<strong style=\"color:") + purple +
                                   u"\"><font style=\"font-size:14px; color:#ff0000\">" + EscapeHtml(receiverLabel);
    line += u"</font></strong>";

    CString picture, name, unit, giftText, pictureLine;
    // For an unknown gift the line still says who gave to whom, but giftText and pictureLine stay
    // empty, and the empty pictureLine is what keeps such a gift out of the public pane.
    if (GetGiftPicturePath(m_context, static_cast<DWORD>(r.propId), picture, name, unit)) {
        giftText = CString(FormatText(u" %d", static_cast<int>(r.count))) + unit + name +
                   (note.IsEmpty() ? CString() : u"(" + note + u")");
        // Unit, name and note are escaped together here, while giftText itself stays raw for the
        // plain text below.
        line += strong + EscapeHtml(giftText) + u"</strong>";
        // Copied before the time and relay link are added, so the picture stands in front of the
        // time and this variant never has a link.
        pictureLine = line + u"<img src=\"" + EscapeAttribute(picture) + u"\"/>";
    }
    pieces.plain = senderLabel + u" 送给: " + receiverLabel + giftText;
    pieces.line = u"<div>" + line + timePiece;
    pieces.pictureLine = pictureLine.IsEmpty() ? CString() : u"<div>" + pictureLine + timePiece + u"</div>";

    // Only the receiver is offered the link, and only with relay rights. RelayLinkOpen leaves a
    // span open, which is closed here together with the block.
    if (receiverIsViewer && HasRelayRights(m_context.viewer->RoleWord(), true))
        pieces.line += u" " + RelayLinkOpen(m_profile, pieces.plain) + u"转播</span></div>";
    else
        pieces.line += u"</div>";
    // Lines between two other people follow the viewer's switch for other people's messages; a
    // line about himself always stays visible.
    if (!senderIsViewer && !receiverIsViewer)
        pieces.line = WrapNotMe(pieces.line, m_state.othersVisible);
    return true;
}

// The private pane gets its line whatever the room. The public pane, which may be null, gets the
// picture variant only for gifts from a different room, so that a gift given here is not reported
// there again.
void CGiftLineBuilder::AddBroadcastLine(IChatPane& privatePane, IChatPane* publicPane, const GiftNotice& notice)
{
    Pieces pieces;
    BroadcastPieces(notice, pieces);
    privatePane.AppendHtml(pieces.line, 0);
    if (publicPane && m_context.room && static_cast<DWORD>(notice.record.roomId) != m_context.room->RoomId() &&
        m_context.room->RoomKind() != 6 && m_context.room->RoomKind() != 11 && !pieces.pictureLine.IsEmpty())
        publicPane->AppendHtml(pieces.pictureLine, 0);
}

// Serves one pane at a time: 0 asks for the plain line, 1 for the picture variant under the same
// different-room rule but without the room kind test. Other values write nothing.
void CGiftLineBuilder::AddBroadcastGiftLine(IChatPane& pane, const GiftNotice& notice, int which)
{
    Pieces pieces;
    BroadcastPieces(notice, pieces);
    if (which == 0)
        pane.AppendHtml(pieces.line, 0);
    else if (which == 1 && m_context.room && static_cast<DWORD>(notice.record.roomId) != m_context.room->RoomId() &&
             !pieces.pictureLine.IsEmpty())
        pane.AppendHtml(pieces.pictureLine, 0);
}
