/*
 * Splits a timed notice into two texts and a picture address, prepares them for HTML and builds
 * the picture's link. SafeTimedNotice takes the sections from SplitTimedNotice and may empty the
 * picture, so callers test it before asking TimedNoticePictureLink for a link.
 */
#include "timed_notice.h"

#include "chat_escape.h"

namespace {

constexpr int kPairSearchLimit = 512;

// Position of the first pair of line feeds that starts within the limit.
int FindPair(const std::u16string& text)
{
    size_t limit = std::min<size_t>(text.size(), kPairSearchLimit);
    // Both line feeds must lie within the first 512 characters, so a pair starts at 510 at the
    // latest.
    for (size_t i = 0; i + 1 < limit; ++i) {
        if (text[i] == u'\n' && text[i + 1] == u'\n')
            return static_cast<int>(i);
    }
    return -1;
}

} // namespace

TimedNotice SplitTimedNotice(const CString& text)
{
    TimedNotice out;
    int first = FindPair(text.str());
    if (first < 0) {
        out.text = text;
        return out;
    }
    out.text = text.Left(first);
    CString rest = text.Mid(first + 2);
    // This search has its own 512 characters, counted from rest. A, pair, B, pair, C gives text A,
    // second B and picture C.
    int second = FindPair(rest.str());
    if (second < 0)
        return out;
    out.second = rest.Left(second);
    out.picture = rest.Mid(second + 2);
    return out;
}

bool IsWebAddress(const CString& address)
{
    CString lower(address);
    lower.MakeLower();
    return lower.Find(u"http://") == 0 || lower.Find(u"https://") == 0;
}

TimedNotice SafeTimedNotice(const TimedNotice& raw)
{
    TimedNotice out;
    out.text = EscapeHtml(raw.text);
    out.second = EscapeHtml(raw.second);
    if (IsWebAddress(raw.picture))
        out.picture = raw.picture;
    return out;
}

CString TimedNoticePictureLink(const ChatContext& context, const CString& picture)
{
    CString url = context.settings->RoomBuyLink();
    if (context.room) {
        url += CString(FormatText(u"?parterid=%d", context.settings->PartnerId()));
        url += CString(FormatText(u"&roomid=%d", static_cast<int>(context.room->RoomId())));
        url += CString(FormatText(u"&managerid=%d", static_cast<int>(context.room->ManagerId())));
    }
    // Signed once the query is complete, and escaped only afterwards, because escaping alters the
    // ampersands.
    url = context.settings->SignUrl(url);
    CString out(u"<div><a style=\"color:#FFFF00;\" href=\"");
    out += EscapeAttribute(url);
    out += u"\" target=\"_blank\"><img style=\"border:0;\" src=\"";
    out += EscapeAttribute(picture);
    out += u"\" /></a></div>";
    return out;
}
