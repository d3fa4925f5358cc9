/*
 * Turns a gift notice into what its shows display. Names pass the anonymity rule, and texts bound
 * for markup pass EscapeXmlText before they are joined into the movie call or the marquee. A
 * marquee is built in steps: ComposeMarqueeText gives the styled and the plain text, the measured
 * plain text goes through MarqueeLineWidth, and ComposeMarqueeLine puts the head and the pictures
 * in front. The functions keep no state of their own; the strip's motion lives in the caller's
 * StripMotion.
 */
#include "gift_show_text.h"

#include "format_text.h"
#include "user_rights.h"

#include <algorithm>
#include <climits>
#include <ctime>

namespace {

using R = CUserRights;

constexpr const char16_t* kMystery = u"神秘人";
// Shared by both record functions below, so a record's length and the start of the next one are
// counted from the same base.
constexpr size_t kFixedPart = 68;
constexpr LONG kStarCounts[] = {50, 100, 300, 520, 999, 1314, 3344, 9999, 99999};

CString XmlString(const CString& text) { return u"<string>" + EscapeXmlText(text) + u"</string>"; }
CString XmlNumber(LONG value) { return FormatText(u"<number>%d</number>", static_cast<int>(value)); }

} // namespace

// The tests run from the strongest role down. A hidden system manager is masked even from another
// system manager, because that test ignores the viewer's role; the later tests let higher viewers
// through. The VIP 4 exemption is read from the viewer's extraFlags, not from the role word.
CString AnonymousGiftName(const GiftParty& party, const GiftViewer& viewer)
{
    if (!party.inRoom)
        return FormatText(u"(%d)", static_cast<int>(party.id));
    if (!party.hidden || party.id == viewer.id)
        return party.name;
    const DWORD role = party.role;
    const bool viewerSys = R::IsSysManager(viewer.role) != 0;
    const bool viewerPatrol = R::IsPatrolManager(viewer.role) != 0;
    if (R::IsSysManager(role))
        return kMystery;
    if (R::IsPatrolManager(role) && !viewerSys)
        return kMystery;
    if ((R::IsVip7(role) || R::IsVip6(role) || R::IsSysManagerVip7(role)) && !viewerSys && !viewerPatrol &&
        !R::IsVip4(viewer.extraFlags))
        return kMystery;
    return party.name;
}

// Works in a single pass over the source, so the ampersands it inserts are not escaped again. Text
// that is already escaped must not be passed in: its ampersands would be escaped a second time.
CString EscapeXmlText(const CString& text)
{
    std::u16string out;
    for (int i = 0; i < text.GetLength(); ++i) {
        const char16_t c = text.GetString()[i];
        switch (c) {
        case u'&': out += u"&amp;"; break;
        case u'<': out += u"&lt;"; break;
        case u'>': out += u"&gt;"; break;
        case u'\'': out += u"&apos;"; break;
        case u'"': out += u"&quot;"; break;
        default: out += c;
        }
    }
    return CString(out);
}

// The arguments are positional, so their order and types must stay as they are; the count travels
// as a string, while the partner id is a number. Picture number 12 gives the file "12_4.png"
// directly behind the folder text, which must therefore bring its own separator.
CString ShowGiftFlashCall(const CString& pictureFolder, LONG pictureNumber, LONG count, const CString& sender,
                          const CString& receiver, LONG partnerId)
{
    CString call = u"<invoke name=\"showGiftFlash\"><arguments>";
    call += XmlString(pictureFolder + FormatText(u"%d_4.png", static_cast<int>(pictureNumber)));
    call += XmlNumber(6);
    call += XmlString(FormatText(u"%d", static_cast<int>(count)));
    call += XmlNumber(14);
    call += XmlString(sender);
    call += XmlString(receiver);
    call += XmlNumber(partnerId);
    call += u"</arguments></invoke>";
    return call;
}

bool IsStarCount(LONG count)
{
    return std::find(std::begin(kStarCounts), std::end(kStarCounts), count) != std::end(kStarCounts);
}

// html is built from the escaped copies, plain from the raw fields, so that measuring counts the
// characters shown and not their references. plain leaves out the time text, so a width measured
// from it does not include it.
MarqueeText ComposeMarqueeText(const MarqueeGift& g)
{
    if (g.pictureKind == 3)
        return {};
    const CString sender = EscapeXmlText(g.sender), receiver = EscapeXmlText(g.receiver);
    const CString unit = EscapeXmlText(g.unit), name = EscapeXmlText(g.propName);
    const CString message = EscapeXmlText(g.message), time = EscapeXmlText(g.timeText);
    const int count = static_cast<int>(g.count), room = static_cast<int>(g.roomId);
    const bool withMessage = !g.message.IsEmpty();
    MarqueeText t;
    // With a server number the sender may carry the server's prefix and the room number is added;
    // the message then stands in brackets behind the room instead of behind the gift.
    if (g.serverNumber != 0) {
        const bool prefixed = !g.serverPrefix.IsEmpty();
        const CString who = prefixed ? EscapeXmlText(g.serverPrefix) + u"-" + sender : sender;
        const CString plainWho = prefixed ? g.serverPrefix + u"-" + g.sender : g.sender;
        const CString roomText = withMessage ? FormatText(u" %d房间(%s)", room, message.GetString())
                                             : FormatText(u" %d房间", room);
        t.html = FormatText(u"<font style=\"color=#ff007e;\">%s</font><font color=#2b95e3 face=\"宋体\">送给</font>"
                            u"<font style=\"color=#ff007e;\">%s</font><font color=#2b95e3 face=\"宋体\">%d%s%s</font>"
                            u"<font style=\"color=#ff007e;\">%s</font>"
                            u"<font style=\"color=#ff007e; font-size:12px;\">%s</font></span>",
                            who.GetString(), receiver.GetString(), count, unit.GetString(), name.GetString(),
                            roomText.GetString(), time.GetString());
        t.plain = FormatText(u"%s送给%s%d%s%s %d房间", plainWho.GetString(), g.receiver.GetString(), count,
                             g.unit.GetString(), g.propName.GetString(), room);
        if (withMessage)
            t.plain += FormatText(u"(%s)", g.message.GetString());
        return t;
    }
    const CString gift = withMessage ? FormatText(u"%d%s%s(%s)", count, unit.GetString(), name.GetString(), message.GetString())
                                     : FormatText(u"%d%s%s", count, unit.GetString(), name.GetString());
    // The closing span at the end belongs to the one ComposeMarqueeLine opens.
    t.html = FormatText(u"<font style=\"color=#ff007e;\">%s</font><font color=ff5a00 face=\"宋体\">送给</font>"
                        u"<font style=\"color=#ff007e;\">%s</font><font color=#2b95e3 face=\"宋体\">%s</font>"
                        u"<font style=\"color=#ff007e; font-size:12px;\">%s</font></span>",
                        sender.GetString(), receiver.GetString(), gift.GetString(), time.GetString());
    t.plain = FormatText(u"%s送给%s%d%s%s", g.sender.GetString(), g.receiver.GetString(), count, g.unit.GetString(),
                         g.propName.GetString());
    if (withMessage)
        t.plain += FormatText(u"(%s)", g.message.GetString());
    return t;
}

CString ComposeMarqueeLine(const MarqueeGift& g, const MarqueeText& text, int width)
{
    CString line = FormatText(u"<span class=\"dtext\" style = \"width:%dpx\">", width);
    const CString picture = FormatText(u"<img src=\"../%s\" style=\"height:%dpx;width:%dpx;\" />",
                                       EscapeXmlText(g.picturePath).GetString(), 50, g.pictureWidth);
    // A count of zero or less adds no picture.
    for (LONG i = 0; i < std::min(g.count, kMaxMarqueePictures); ++i)
        line += picture;
    return line + text.html;
}

int MarqueeLineWidth(int measured, LONG count, int pictureWidth)
{
    // Clamped to the same limit as the loop in ComposeMarqueeLine, so the width matches the
    // pictures drawn. A measured 300 with 5 pictures of 50 gives 300 + 250 + 100 = 650.
    const long long pictures = std::clamp<LONG>(count, 0, kMaxMarqueePictures);
    const long long width = measured + pictures * pictureWidth + 100;
    return static_cast<int>(std::min<long long>(width, INT_MAX));
}

int MarqueePictureWidth(int width, int height)
{
    // Multiplying first keeps the fraction until the final division: 120 x 80 gives 6000 / 80 =
    // 75.
    return height == 0 ? 50 : width * 50 / height;
}

LONG MarqueeDuration(LONG value)
{
    // Read as unsigned, a negative value becomes a huge one and ends at the cap. The 64-bit
    // product cannot overflow; a value of 10 gives 18,000 ms, and the cap applies from 1,193,047
    // on.
    const unsigned long long ms = static_cast<unsigned long long>(static_cast<DWORD>(value)) * 180000ull / 100ull;
    return static_cast<LONG>(std::min<unsigned long long>(ms, 2147483647ull));
}

CString MarqueeTimeText(long long time)
{
    const std::time_t t = static_cast<std::time_t>(time);
    std::tm local{};
    localtime_r(&t, &local);
    return FormatText(u"(%02d.%02d %02d:%02d)", local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min);
}

size_t GiftRecordCopyLength(WORD dataLength, size_t available)
{
    return std::min(kFixedPart + dataLength, available);
}

std::optional<size_t> FurtherGiftRecordOffset(WORD dataLength, size_t available)
{
    const size_t at = kFixedPart + dataLength;
    // Only the fixed part is checked. With 32 data bytes the next record starts at 100 and needs a
    // block of at least 168; its own data must still be limited by the bytes left.
    if (at + kFixedPart > available)
        return std::nullopt;
    return at;
}

// Each phase tests its limit after moving, so an offset may overshoot and the next phase goes on
// from there. Content of 100 in a room of 300 takes 5 ticks in, 40 across and 5 out to reach 400;
// the 51st tick resets the motion and returns true.
bool StepGiftStrip(StripMotion& m, int contentWidth, int roomWidth)
{
    switch (m.phase) {
    case 0:
        m.offset += 20;
        if (m.offset >= contentWidth)
            m.phase = 1;
        break;
    case 1:
        m.offset += 5;
        if (m.offset >= roomWidth)
            m.phase = 2;
        break;
    case 2:
        m.offset += 20;
        if (m.offset >= roomWidth + contentWidth)
            m.phase = 3;
        break;
    default:
        m = StripMotion{};
        return true;
    }
    return false;
}
