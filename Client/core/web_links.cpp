/*
 * Decides which addresses belong to the community, signs those and opens web pages in the
 * desktop's browser. GetUrlHost reduces an address to a bare host, and IsCommunityAddress compares
 * that host with the hosts of the links in g_GlobalData, so its answers follow the configured
 * links. OpenUrl passes the address through SignUrl when the main window is up, then hands it to
 * OpenInIExplore, which accepts nothing but http and https.
 */
#include "web_links.h"

#include "global_data.h"
#include "process.h"
#include "ticks.h"
#include "ui_services.h"

namespace {

// Empty text passes too, so a host followed by a bare colon keeps its host.
bool IsPortText(const CString& text)
{
    for (char16_t ch : text.str())
        if (ch < u'0' || ch > u'9')
            return false;
    return true;
}

// The configured links whose hosts are the community's. The advertisement
// slots are left out: they may be served from elsewhere.
std::vector<CString> CommunityLinks(const CGlobalData& data)
{
    return {data.HelpLink, data.TopExLink, data.BBSLink, data.Feedback, data.HomePage, data.MinRegisterLink,
            data.PeldraLink, data.SetMgrLink, data.ChangeNameLink, data.BuyDotmoney, data.FindPassword,
            data.UserCenter, data.ScoreExchangeLink, data.RoomSearchLink, data.StageLink, data.FansLink,
            data.TigerLink, data.ROOMBLACKLIST, data.StageFansErrorLink, data.StoreMoneyLink, data.LoginUrl,
            data.ActivityUrl, data.VisitedRoomLink, data.StoreRoomLink, data.RoomBuyDotmoney,
            data.GlodenBeanChange, data.GAMELINK, data.ROOMFULL, data.WinningPage, data.UpdateChangeLink,
            data.IconExplainLink, data.RoomTempLink, data.DownloadAndroid, data.DownloadIOS, data.RoomModifyLink,
            data.LoginWebLink, data.UnistallLink, data.CARIMAGEURL, data.CARUSEURL};
}

bool StartsWithNoCase(const CString& text, const char16_t* prefix)
{
    const CString head = text.Left(static_cast<int>(WideLength(prefix)));
    return head.CompareNoCase(prefix) == 0;
}

} // namespace

CString GetUrlHost(const CString& url)
{
    CString rest = url;
    rest.Trim();
    const int scheme = rest.Find(u"://");
    if (scheme >= 0)
        rest = rest.Mid(scheme + 3);
    int end = rest.GetLength();
    // The earliest stop wins: in "host?x=/y" the question mark at 4 ends the host, not the slash
    // at 7.
    for (char16_t stop : {u'/', u'?', u'#', u'\\'}) {
        const int at = rest.Find(stop);
        if (at >= 0 && at < end)
            end = at;
    }
    CString host = rest.Left(end);
    // Cutting the path off first keeps an @ in a path or query from being taken for the end of a
    // user name.
    const int user = host.ReverseFind(u'@');
    if (user >= 0)
        host = host.Mid(user + 1);
    // Brackets hold an address with colons of its own, so they are handled before the search for a
    // port; without a closing bracket there is no host.
    if (host.GetLength() > 0 && host.GetAt(0) == u'[') {
        const int close = host.Find(u']');
        host = close > 0 ? host.Mid(1, close - 1) : CString();
    } else {
        const int colon = host.Find(u':');
        if (colon >= 0) {
            // Without a scheme, "about:blank" or "javascript:..." name no host.
            if (!IsPortText(host.Mid(colon + 1)))
                return CString();
            host = host.Left(colon);
        }
    }
    return host.MakeLower();
}

bool IsCommunityAddress(const CString& url)
{
    const CString host = GetUrlHost(url);
    // A link left unconfigured has an empty host as well; without this test it would match every
    // address that names no host.
    if (host.IsEmpty())
        return false;
    for (const CString& link : CommunityLinks(g_GlobalData))
        if (GetUrlHost(link) == host)
            return true;
    return false;
}

CString SignUrl(const CString& url)
{
    if (CUserRights::IsGuestId(static_cast<DWORD>(g_GlobalData.CurrentUser.userId)) || !IsCommunityAddress(url))
        return url;
    CString signedUrl = url;
    signedUrl += url.Find(u'?') < 0 ? u"?sign=" : u"&sign=";
    signedUrl += g_GlobalData.GetSignText();
    signedUrl.AppendFormat(u"&rannum=%d", Rand());
    return signedUrl;
}

INT_PTR OpenInIExplore(HWND owner, const CString& url, int showCommand)
{
    // The desktop opener would also start programs and open local files.
    if (!StartsWithNoCase(url, u"http://") && !StartsWithNoCase(url, u"https://"))
        return 2;
    return ShellExecuteW(owner, u"open", url, nullptr, nullptr, showCommand);
}

INT_PTR OpenUrl(HWND owner, const CString& url, int showCommand)
{
    IUiServices* ui = GetUiServices();
    const bool mainWindowUp = ui && ui->HasSkinnedMainWindow();
    return OpenInIExplore(owner, mainWindowUp ? SignUrl(url) : url, showCommand);
}
