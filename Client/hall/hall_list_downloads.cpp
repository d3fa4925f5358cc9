/*
 * Takes the received event, package and activity lists, compares them with what earlier runs
 * stored, and starts a downloader where something differs. A download ends in the matching Done or
 * Failed method: Done commits the pictures, releases the downloader and only then records the new
 * list or version on disk, while Failed just releases. A failed download therefore leaves the old
 * record, and the next comparison finds the difference again. Events take two steps, KeepEvents
 * and then FetchEventPictures, and are guarded by the gate against a second client.
 */
#include "hall_list_downloads.h"

#include "global_data.h"
#include "hall_messages.h"
#include "paths.h"
#include "profile.h"
#include "textconv.h"
#include "winuser.h"

#include <algorithm>
#include <cstdlib>

namespace {

CString ProgramFile(const char16_t* name) { return GetAppPath() + name; }

CString ActivityIni() { return ProgramFile(u"Activity\\activity.ini"); }

// Fits the downloaders' three-argument callback to PostMessageW. Posting lets the downloader go on
// without waiting for the window to handle the message.
void PostFromDownload(HWND window, UINT message, WPARAM wParam) { ::PostMessageW(window, message, wParam, 0); }

} // namespace

CHallListDownloads::CHallListDownloads(CWnd& window)
    : m_window(window), m_eventDownloader(PostFromDownload), m_packageDownloader(PostFromDownload),
      m_activityDownloader(PostFromDownload)
{
}

void CHallListDownloads::KeepEvents(WPARAM count, LPARAM records)
{
    // The records are copied out here, so the stream's buffer is not needed once this returns.
    m_newEvents = EventRecordsFromStream(static_cast<LONG>(count), reinterpret_cast<const BYTE*>(records));
}

void CHallListDownloads::FetchEventPictures()
{
    std::vector<EventDownloadItem> downloads = EventDownloadsNeeded(m_newEvents, g_GlobalData.Events);
    if (!m_eventGate.Begin()) {
        // Another client is fetching them; this one skips for this run.
        m_window.SendMessage(WM_EVENT_PICTURES_FAILED, 0, 0);
        return;
    }
    // With no event new or re-timed, the gate is freed at once, and neither the global list nor
    // its file is touched.
    if (downloads.empty()) {
        m_eventGate.End();
        return;
    }
    std::vector<EventPaths> events;
    for (const EventDownloadItem& item : downloads)
        events.push_back({CString(item.picPath), CString(item.swfPath), CString(item.roomPicPath)});
    if (!m_eventDownloader.Init(m_window.GetSafeHwnd(), g_GlobalData.GetPartnerId())) {
        m_window.PostMessage(WM_EVENT_PICTURES_FAILED, 0, 0);
        return;
    }
    // The gate stays held after this returns; EventPicturesDone or EventPicturesFailed frees it.
    m_eventDownloader.Start(events, ResourceHostSetting(u"FtpEvent"));
}

void CHallListDownloads::EventPicturesDone()
{
    m_eventDownloader.Commit();
    m_eventDownloader.Release(true);
    g_GlobalData.Events = m_newEvents;
    g_GlobalData.SaveEventList();
    // Freed last, so another client cannot pass the gate before the pictures are committed and the
    // list is saved.
    m_eventGate.End();
}

void CHallListDownloads::EventPicturesFailed()
{
    m_eventDownloader.Release(true);
    m_eventGate.End();
}

void CHallListDownloads::ReceivePackages(WPARAM count, LPARAM records)
{
    if (count == 0 || !records)
        return;
    // The records are read in place as PackageRecord, so count must be the number of whole
    // records, not bytes.
    const auto* packages = reinterpret_cast<const PackageRecord*>(records);
    std::vector<PackageRecord> received(packages, packages + count);
    const CString file = ProgramFile(u"Package\\package.xml");
    bool exists = FileExists(file);
    std::vector<KnownPackage> known;
    if (exists) {
        std::string xml;
        ReadFileBytes(NativePath(file), xml);
        known = ReadKnownPackages(xml);
    } else {
        CreateDirectoryPath(ProgramFile(u"Package"));
    }
    // The global list is replaced whether or not pictures are fetched; PackageReady tells when
    // they can be used.
    g_GlobalData.Packages = received;
    if (!PackageDownloadNeeded(exists, known, received)) {
        g_GlobalData.PackageReady = 1;
        return;
    }
    // One changed package fetches the pictures of all received ones. The search for the NUL stops
    // at the field's end, so a name that fills the field is taken whole.
    std::vector<CString> pictures;
    for (const PackageRecord& record : received)
        pictures.push_back(CString(record.picture,
                                   static_cast<int>(std::find(std::begin(record.picture), std::end(record.picture), 0) -
                                                    std::begin(record.picture))));
    if (!m_packageDownloader.Init(m_window.GetSafeHwnd()))
        m_window.PostMessage(WM_PACKAGE_PICTURES_FAILED, 0, 0);
    else
        m_packageDownloader.Start(pictures, ResourceHostSetting(u"FtpAddrNew").port);
}

void CHallListDownloads::PackagePicturesDone()
{
    m_packageDownloader.Commit();
    m_packageDownloader.Release(true);
    g_GlobalData.PackageReady = 1;
    g_GlobalData.SavePackageList();
}

void CHallListDownloads::PackagePicturesFailed()
{
    m_packageDownloader.Release(true);
}

void CHallListDownloads::ReceiveActivity(LPARAM record)
{
    if (!record)
        return;
    const auto& activity = *reinterpret_cast<const ActivityRecord*>(record);
    g_GlobalData.Activity = activity;
    g_GlobalData.ActivityLink = ActivityPageLink(g_GlobalData.ActivityUrl, activity.id);
    g_GlobalData.ActivityStageIds = ParseNumberList(activity.gameStageId, sizeof activity.gameStageId);
    g_GlobalData.ActivityStageCounts = ParseNumberList(activity.needStageCount, sizeof activity.needStageCount);
    // Made before the version check, so the folder exists when ActivityDone writes the ini file.
    CreateDirectoryPath(ProgramFile(u"Activity"));
    const CString ini = ActivityIni();
    WCHAR version[32] = {};
    GetPrivateProfileStringW(u"ACTIVITY", u"Version", u"", version, 32, ini);
    // A missing version reads as an empty string, which strtoll turns into 0.
    if (!ActivityDownloadNeeded(FileExists(ini), std::strtoll(WideToUtf8(version).c_str(), nullptr, 10), activity))
        return;
    if (!m_activityDownloader.Init(m_window.GetSafeHwnd()))
        m_window.PostMessage(WM_ACTIVITY_FAILED, 0, 0);
    else
        m_activityDownloader.Start(CString(activity.flash), CString(activity.effectFlash),
                                   ResourceHostSetting(u"ActivityHost"));
}

void CHallListDownloads::ActivityDone()
{
    m_activityDownloader.Commit();
    m_activityDownloader.Release(true);
    g_GlobalData.ActivityReady = 1;
    CString version;
    version.Format(u"%lld", static_cast<long long>(g_GlobalData.Activity.createTime));
    // Written only after the commit. A createTime of 1500 is stored as "1500", and the next
    // ReceiveActivity compares it with its record's to skip the fetch if the activity is not
    // active.
    WritePrivateProfileStringW(u"ACTIVITY", u"Version", version, ActivityIni());
}

void CHallListDownloads::ActivityFailed()
{
    m_activityDownloader.Release(true);
}
