/*
 * Turns each kind of picture list into a ResourceRun of folder, host, port and requests, and
 * leaves the fetching to the shared base. Init stores the owner and, for gifts and events, the
 * partner, so it goes before Start.
 */
#include "resource_downloaders.h"

#include "global_data.h"
#include "settings_files.h"

#include "textconv.h"

#include <cstdlib>

int CGiftImageDownloader::Init(HWND owner, LONG partnerId, bool ktv)
{
    m_partnerId = partnerId;
    m_ktv = ktv;
    return InitOwner(owner);
}

void CGiftImageDownloader::Start(const std::vector<GiftImageJob>& jobs, const ResourceHost& host)
{
    // One site serves both the folder and the requests, so the two agree on the partner.
    const GiftImageSite site = GiftImageSiteFor(m_partnerId, g_GlobalData.GetPartnerId(), m_ktv);
    StartRun({site.folder, host.host, host.port, GiftImageRequests(jobs, site)});
}

int CEventResDownloader::Init(HWND owner, LONG partnerId)
{
    m_partnerId = partnerId;
    return InitOwner(owner);
}

void CEventResDownloader::Start(const std::vector<EventPaths>& events, const ResourceHost& host)
{
    // Tested before the list, so that a bad list posts no failure without a download object;
    // StartRun is silent in that case too.
    if (!HasDownloadObject())
        return;
    auto requests = EventRequests(events);
    if (!requests) {
        FailRun();
        return;
    }
    StartRun({u"Event", host.host, host.port, std::move(*requests)});
}

void CPackageImageDownloader::Start(const std::vector<CString>& pictureUrls, int port)
{
    auto run = PackageRequests(pictureUrls);
    if (!run)
        return;
    CString host = run->host;
    if (const int colon = host.Find(u':'); colon >= 0) {
        const int written = std::atoi(WideToUtf8(host.Mid(colon + 1).str()).c_str());
        // "img:8080" gives host "img" and port 8080. The suffix is cut in any case, while "img:0"
        // or "img:70000" keeps the port passed in.
        host = host.Left(colon);
        if (written > 0 && written < 65536)
            port = written;
    }
    StartRun({u"Package", host, port, std::move(run->requests)});
}

void CActivityDownloader::Start(const CString& activityPath, const CString& effectPath, const ResourceHost& host)
{
    StartRun({u"Activity", host.host, host.port, {{u"Activity.swf", activityPath}, {u"Effect.swf", effectPath}}});
}

ResourceHost ResourceHostSetting(const char16_t* key)
{
    ResourceHost site;
    site.host = CSettingsFiles::GetIniString(u"diy.ini", u"OTHERS", key, u"127.0.0.1");
    site.port = CSettingsFiles::GetIniInt(u"diy.ini", u"OTHERS", u"ResourcePort", 80);
    return site;
}
