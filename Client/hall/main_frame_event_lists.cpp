// The hall's event, package and activity lists: Carrow's streams hand them
// over, missing pictures are fetched by the gift subsystem's downloaders,
// and the done messages commit the pictures and write the files; after a
// failure the old files stay.
#include "main_frame_dlg.h"

#include "stage_bar.h"

#include "player_dlg.h"

#include "global_data.h"
#include "hall_event_lists.h"
#include "hall_messages.h"
#include "paths.h"
#include "profile.h"
#include "textconv.h"

#include <algorithm>
#include <cstdlib>

namespace {

CString ProgramFile(const char16_t* name) { return GetAppPath() + name; }

CString ActivityIni() { return ProgramFile(u"Activity\\activity.ini"); }

} // namespace

LRESULT CMainFrameDlg::OnEventUserList(WPARAM count, LPARAM records)
{
    if (count != 0)
        m_newEvents = EventRecordsFromStream(static_cast<LONG>(count), reinterpret_cast<const BYTE*>(records));
    if (m_pCarrow && !m_bStreamsOpened) {
        m_bStreamsOpened = 1;
        m_pCarrow->OpenPackageStream(0);
        m_pCarrow->QueryActivities();
    }
    RebuildEventList();
    return 0;
}

void CMainFrameDlg::RebuildEventList()
{
    std::vector<EventDownloadItem> downloads = EventDownloadsNeeded(m_newEvents, g_GlobalData.Events);
    if (!m_eventGate.Begin()) {
        // Another client is fetching them; this one skips for this run.
        SendMessage(WM_EVENT_PICTURES_FAILED, 0, 0);
        return;
    }
    if (downloads.empty()) {
        m_eventGate.End();
        return;
    }
    std::vector<EventPaths> events;
    for (const EventDownloadItem& item : downloads)
        events.push_back({CString(item.picPath), CString(item.swfPath), CString(item.roomPicPath)});
    if (!m_eventDownloader.Init(GetSafeHwnd(), g_GlobalData.GetPartnerId())) {
        PostMessage(WM_EVENT_PICTURES_FAILED, 0, 0);
        return;
    }
    m_eventDownloader.Start(events, ResourceHostSetting(u"FtpEvent"));
}

void CMainFrameDlg::PostFromDownload(HWND window, UINT message, WPARAM wParam)
{
    ::PostMessageW(window, message, wParam, 0);
}

LRESULT CMainFrameDlg::OnEventPicturesDone(WPARAM, LPARAM)
{
    m_eventDownloader.Commit();
    m_eventDownloader.Release(true);
    g_GlobalData.Events = m_newEvents;
    g_GlobalData.SaveEventList();
    m_eventGate.End();
    return 0;
}

LRESULT CMainFrameDlg::OnEventPicturesFailed(WPARAM, LPARAM)
{
    m_eventDownloader.Release(true);
    m_eventGate.End();
    return 0;
}

// The props the account owns: the open room's package page shows them.
LRESULT CMainFrameDlg::OnPropIdList(WPARAM count, LPARAM records)
{
    const auto* items = reinterpret_cast<const AccountStreamItem*>(records);
    std::vector<std::pair<LONG, LONG>> pairs;
    for (WPARAM i = 0; items && i < count; ++i)
        pairs.push_back({items[i].id, items[i].num});
    g_GlobalData.PropIds = KeptPropIds(pairs);
    if (m_pRoomDlg && m_pRoomDlg->GetSafeHwnd())
        if (CWndStageBar* bar = m_pRoomDlg->GetGiftBar(); bar && bar->GetSafeHwnd())
            bar->ReloadPackagePage();
    return 0;
}

LRESULT CMainFrameDlg::OnPackageList(WPARAM count, LPARAM records)
{
    if (count == 0 || !records)
        return 0;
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
    g_GlobalData.Packages = received;
    if (!PackageDownloadNeeded(exists, known, received)) {
        g_GlobalData.PackageReady = 1;
        return 0;
    }
    std::vector<CString> pictures;
    for (const PackageRecord& record : received)
        pictures.push_back(CString(record.picture,
                                   static_cast<int>(std::find(std::begin(record.picture), std::end(record.picture), 0) -
                                                    std::begin(record.picture))));
    if (!m_packageDownloader.Init(GetSafeHwnd()))
        PostMessage(WM_PACKAGE_PICTURES_FAILED, 0, 0);
    else
        m_packageDownloader.Start(pictures, ResourceHostSetting(u"FtpAddrNew").port);
    return 0;
}

LRESULT CMainFrameDlg::OnPackagePicturesDone(WPARAM, LPARAM)
{
    m_packageDownloader.Commit();
    m_packageDownloader.Release(true);
    g_GlobalData.PackageReady = 1;
    g_GlobalData.SavePackageList();
    return 0;
}

LRESULT CMainFrameDlg::OnActivityInfo(WPARAM, LPARAM record)
{
    if (!record)
        return 0;
    const auto& activity = *reinterpret_cast<const ActivityRecord*>(record);
    g_GlobalData.Activity = activity;
    g_GlobalData.ActivityLink = ActivityPageLink(g_GlobalData.ActivityUrl, activity.id);
    g_GlobalData.ActivityStageIds = ParseNumberList(activity.gameStageId, sizeof activity.gameStageId);
    g_GlobalData.ActivityStageCounts = ParseNumberList(activity.needStageCount, sizeof activity.needStageCount);
    CreateDirectoryPath(ProgramFile(u"Activity"));
    const CString ini = ActivityIni();
    WCHAR version[32] = {};
    GetPrivateProfileStringW(u"ACTIVITY", u"Version", u"", version, 32, ini);
    if (!ActivityDownloadNeeded(FileExists(ini), std::strtoll(WideToUtf8(version).c_str(), nullptr, 10), activity))
        return 0;
    if (!m_activityDownloader.Init(GetSafeHwnd()))
        PostMessage(WM_ACTIVITY_FAILED, 0, 0);
    else
        m_activityDownloader.Start(CString(activity.flash), CString(activity.effectFlash),
                                   ResourceHostSetting(u"ActivityHost"));
    return 0;
}

LRESULT CMainFrameDlg::OnActivityDone(WPARAM, LPARAM)
{
    m_activityDownloader.Commit();
    m_activityDownloader.Release(true);
    g_GlobalData.ActivityReady = 1;
    CString version;
    version.Format(u"%lld", static_cast<long long>(g_GlobalData.Activity.createTime));
    WritePrivateProfileStringW(u"ACTIVITY", u"Version", version, ActivityIni());
    return 0;
}

LRESULT CMainFrameDlg::OnPackagePicturesFailed(WPARAM, LPARAM)
{
    m_packageDownloader.Release(true);
    return 0;
}

LRESULT CMainFrameDlg::OnActivityFailed(WPARAM, LPARAM)
{
    m_activityDownloader.Release(true);
    return 0;
}

namespace {

// Opened for appending and closed: created empty when missing.
std::string ReadOrCreate(const CString& path)
{
    std::string bytes;
    if (!ReadFileBytes(NativePath(path), bytes))
        WriteFileAtomic(NativePath(path), "");
    return bytes;
}

} // namespace

void CMainFrameDlg::LoadEventUsers()
{
    m_eventUsers = ParseEventUsers(ReadOrCreate(ProgramFile(u"EventUser.xml")));
    m_eventLogos.clear();
    for (const EventUserRecord& user : m_eventUsers) {
        if (!user.HAVELOGO)
            continue;
        auto logo = std::make_unique<CAnimatedGif>();
        logo->LoadFromFile(GetAppPath() + user.LOGOURL);
        m_eventLogos.push_back(std::move(logo));
    }
}

void CMainFrameDlg::LoadPartnerEvents()
{
    const CString file = ProgramFile(u"EventUserRv.xml");
    if (!FileExists(file)) {
        WriteFileAtomic(NativePath(file), "");
        return;
    }
    std::string xml;
    ReadFileBytes(NativePath(file), xml);
    g_GlobalData.Events = ParseEventList(xml);
}

const EventUserRecord* CMainFrameDlg::FindEventUser(LONG id) const
{
    for (const EventUserRecord& user : m_eventUsers)
        if (user.ID == id)
            return &user;
    return nullptr;
}

const EventRecord* CMainFrameDlg::FindEventInfo(LONG id) const
{
    for (const EventRecord& event : g_GlobalData.Events)
        if (event.ID == id)
            return &event;
    return nullptr;
}

CAnimatedGif* CMainFrameDlg::GetEventLogo(int n) const
{
    return n >= 1 && static_cast<size_t>(n) <= m_eventLogos.size() ? m_eventLogos[n - 1].get() : nullptr;
}
