/*
 * Both page builders format an id as a decimal pair and hand it to AppendQuery, so further pairs
 * can be chained onto the result.
 */
#include "game_urls.h"

#include "format_text.h"

CString AppendQuery(const CString& url, const CString& pair)
{
    return url + (url.Find(u'?') >= 0 ? u"&" : u"?") + pair;
}

CString WebGamePageUrl(const CString& url, bool guest, int partnerId)
{
    if (guest)
        return url;
    return AppendQuery(url, CString(FormatText(u"parterid=%d", partnerId)));
}

CString GameTabPageUrl(const CString& gameLink, long gameId)
{
    return AppendQuery(gameLink, CString(FormatText(u"gameid=%d", static_cast<int>(gameId))));
}
