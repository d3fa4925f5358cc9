/*
 * Builds the ranking page address for a bar kind, tab and room, and separately adds viewer
 * parameters to community addresses. Both functions only compute strings from their arguments;
 * navigating is left to the caller.
 */
#include "ranking_links.h"

#include "branding_settings.h"
#include "format_text.h"
#include "web_links.h"

CString RankingPageUrl(FansBarKind kind, UINT command, LONG roomId, const CBrandingSettings& links)
{
    if (kind == FansBarKind::Tiger) {
        switch (command) {
        case ID_FANS_DAY: return links.TigerLink + CString(FormatText(u"day&RoomID=%d", roomId));
        // Entering a room shares the week page here, while the Fans kind has a separate address
        // without a detail part.
        case kFansRoomEntered:
        case ID_FANS_WEEK: return links.TigerLink + CString(FormatText(u"week&RoomID=%d", roomId));
        case ID_FANS_MONTH: return links.TigerLink + CString(FormatText(u"month&RoomID=%d", roomId));
        }
        return CString();
    }
    switch (command) {
    case ID_FANS_DAY: return links.FansLink + CString(FormatText(u"%d&detail=day", roomId));
    case ID_FANS_WEEK: return links.FansLink + CString(FormatText(u"%d&detail=week", roomId));
    case ID_FANS_MONTH: return links.FansLink + CString(FormatText(u"%d&detail=month", roomId));
    case ID_FANS_STAR: return links.StageLink + CString(FormatText(u"%d", roomId));
    case kFansRoomEntered: return links.FansLink + CString(FormatText(u"%d", roomId));
    }
    return CString();
}

CString RewriteTopPageUrl(const CString& url, bool guest, bool privileged,
                          const std::function<CString(const CString&)>& sign)
{
    if (guest || url.Find(u"about:blank") >= 0 || url.Find(u"javascript") >= 0 || !IsCommunityAddress(url))
        return url;
    CString target = url;
    // Added before signing, so sign receives the complete address: one ending in "?a=1" is passed
    // on ending in "?a=1&isys=1".
    if (privileged && url.Find(u"isys=1") < 0)
        target += url.Find(u'?') >= 0 ? u"&isys=1" : u"?isys=1";
    // An address already containing "sign" is not signed again, and an empty sign function leaves
    // it unsigned.
    if (url.Find(u"sign") < 0)
        return sign ? sign(target) : target;
    return target;
}
