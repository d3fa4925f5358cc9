// The Flash shows of gifts, events and activities, queued and played one at
// a time in Flash hosts over the room window, each for its time; the cars
// shown at once beside them; the star showers of gifts and package props.
#include "room_show_player.h"

#include "flash_host_wnd.h"
#include "format_text.h"
#include "global_data.h"
#include "gift_show_text.h"
#include "paths.h"
#include "player_dlg.h"
#include "resource_names.h"
#include "room_timers.h"
#include "stage_bar.h"
#include "user_rights.h"

#include <string>

void CRoomShowPlayer::AddFlashShow(const CString& movie, int width, int height, int lifetimeMs)
{
    auto host = std::make_unique<CFlashHostWnd>();
    host->SetMovie(movie);
    host->m_nWidth = width;
    host->m_nHeight = height;
    QueueFlashShow(std::move(host), lifetimeMs);
}

void CRoomShowPlayer::QueueFlashShow(std::unique_ptr<CFlashHostWnd> host, int lifetimeMs)
{
    m_queue.Flashes().push_back({std::move(host), lifetimeMs});
}

void CRoomShowPlayer::ShowNextFlash()
{
    using namespace room_timers;
    m_room.StopRoomTimer(kFlashShow);
    if (g_GlobalData.NoFlashMsg) {
        m_queue.CloseFlashes();
        return;
    }
    const DWORD role = g_GlobalData.OwnRoomUser.roleWord;
    // Hosts and star speakers see every show; others only while the room is on screen.
    const bool seesAll = CUserRights::IsHost(role) || CUserRights::IsStarOrSuperSpeaker(role);
    std::deque<CRoomShows::Flash>& flashes = m_queue.Flashes();
    while (!flashes.empty()) {
        CRoomShows::Flash& front = flashes.front();
        if (front.host && front.host->IsStarted())
            front.host->Close();
        if (!front.host || front.host->IsStarted() || (!seesAll && m_room.IsIconic())) {
            flashes.pop_front();
            continue;
        }
        CRect place;
        m_room.GetWindowRect(&place);
        front.host->m_rcPlace = place;
        const DWORD exStyle = WS_EX_LAYERED | (CUserRights::IsHost(role) ? WS_EX_TOPMOST : 0);
        front.host->Create(CLSID_ShockwaveFlash, exStyle, WS_POPUP | WS_CHILD | WS_CLIPSIBLINGS, m_room.GetSafeHwnd(),
                           nullptr);
        front.host->MarkStarted();
        m_room.StartRoomTimer(kFlashShow, front.lifetimeMs > 0 ? static_cast<UINT>(front.lifetimeMs) : kFlashShowDefaultMs);
        return;
    }
}

void CRoomShowPlayer::CloseFlashes() { m_queue.CloseFlashes(); }

// A car is shown at once beside whatever else plays, for ten seconds.
void CRoomShowPlayer::PlayCarAnimation(LONG carNumber)
{
    CWndStageBar* giftBar = m_room.GetGiftBar();
    if (!giftBar || !giftBar->GetSafeHwnd() || g_GlobalData.NoFlashMsg || m_room.IsIconic())
        return;
    auto host = std::make_unique<CFlashHostWnd>();
    host->SetMovie(GetAppPath() + CString(FormatText(u"Car\\%d.swf", static_cast<int>(carNumber))));
    host->m_nWidth = 800;
    host->m_nHeight = 500;
    CRect place;
    m_room.GetWindowRect(&place);
    host->m_rcPlace = place;
    host->Create(CLSID_ShockwaveFlash, WS_EX_LAYERED, WS_POPUP | WS_CHILD | WS_CLIPSIBLINGS, m_room.GetSafeHwnd(),
                 nullptr);
    AddCarShow(10000, std::move(host));
}

void CRoomShowPlayer::AddCarShow(int lifetimeMs) { AddCarShow(lifetimeMs, nullptr); }

void CRoomShowPlayer::AddCarShow(int lifetimeMs, std::unique_ptr<CFlashHostWnd> host)
{
    if (!m_room.IsRoomTimerRunning(room_timers::kCars))
        m_room.StartRoomTimer(room_timers::kCars, room_timers::kCarsMs);
    m_queue.AddCar(std::move(host), lifetimeMs);
}

void CRoomShowPlayer::AgeCars()
{
    if (!m_queue.AgeCars(static_cast<int>(room_timers::kCarsMs)))
        m_room.StopRoomTimer(room_timers::kCars);
}

void CRoomShowPlayer::CloseCars()
{
    m_queue.CloseCars();
    m_room.StopRoomTimer(room_timers::kCars);
}

// The event list is a downloaded file: a movie is only ever a plain name
// inside the program's Event folder. Queued and started through the room,
// whose layouts may replace those steps.
void CRoomShowPlayer::PlayEventAnimations(const RoomUserRecord& user)
{
    const CString list = GetAppPath() + u"EventUserRv.xml";
    std::string bytes;
    if (!FileExists(list) || !ReadFileBytes(NativePath(list), bytes))
        return;
    bool queued = false;
    for (const CString& name : EventMoviesFor(bytes, static_cast<DWORD>(user.eventWordA))) {
        const CString movie = GetAppPath() + u"Event\\" + name;
        if (!FileExists(movie))
            continue;
        AddFlashShow(movie, 830, 480, 8000);
        queued = true;
    }
    // A show on screen plays out its time; the badges' movies follow it.
    if (queued && !m_room.IsRoomTimerRunning(room_timers::kFlashShow))
        ShowNextFlash();
}

// The gift's own movie when the program folder has it, else a star shower
// for a star count; then the queue starts unless a show is on.
void CRoomShowPlayer::QueueGiftFlash(const GiftNotice& notice)
{
    const GiftNoticeRecord& r = notice.record;
    if (g_GlobalData.NoFlashMsg)
        return;
    const bool ownGift = g_GlobalData.IsCurrentUserId(static_cast<DWORD>(r.senderId)) != 0;
    if (r.pictureKind == 2 && !ownGift && r.otherRoomNumber != m_room.GetRoomNumber())
        return;
    PropInfo prop{};
    if (r.propId == 0 || !m_room.GetPropInfo(r.propId, prop))
        return;
    const int lifetime = prop.SHOWSEC != 0 ? prop.SHOWSEC * 1000 : 8000;
    const CString movie = GetAppPath() + CString(prop.SWFPATH);
    const int width = g_GlobalData.SwfWidth, height = g_GlobalData.SwfHeight;
    if (prop.SWFPATH[0] != 0 && width != 0 && height != 0 && FileExists(movie)) {
        AddFlashShow(movie, width, height, lifetime);
    } else if (r.propId != 2088 && r.propId != 1020 && r.propId != 2094 && r.propId != 2095 && IsStarCount(r.count)) {
        const LONG own = g_GlobalData.GetPartnerId();
        const LONG partner = m_room.GetPartnerId();
        CString folder = u"Item/";
        if (partner != 0 && partner != own)
            folder = m_room.GetRoomKind() == 11 ? CString(u"Item_KTV/") : CString(FormatText(u"Item%d/", partner));
        QueueStarShower(GetAppPath() + folder, r.propId, r.count, m_room.AnonymousNameOf(r.senderId, r.senderHidden != 0),
                        m_room.AnonymousNameOf(r.receiverId, r.receiverHidden != 0));
    }
    if (!m_room.IsRoomTimerRunning(room_timers::kFlashShow))
        ShowNextFlash();
}

// The star movie showing the count of a gift's small picture.
void CRoomShowPlayer::QueueStarShower(const CString& pictureFolder, LONG pictureNumber, LONG count,
                                      const CString& sender, const CString& receiver)
{
    auto host = std::make_unique<CFlashHostWnd>();
    host->SetMovie(GetAppPath() + u"Item\\Stars.swf");
    host->m_nWidth = 830;
    host->m_nHeight = 480;
    host->CallFlashFunction(
        ShowGiftFlashCall(pictureFolder, pictureNumber, count, sender, receiver, g_GlobalData.GetPartnerId()));
    QueueFlashShow(std::move(host), 0);
}

// A prop given from the package: its picture is the package's own.
void CRoomShowPlayer::ShowPackageStars(const PackageResult& r)
{
    if (r.packageid == 0)
        return;
    LONG picture = 0;
    for (const PackageRecord& package : g_GlobalData.Packages)
        if (package.packageId == r.packageid) {
            picture = package.useUserFlag;
            break;
        }
    if (r.realpackagenum >= 50 && IsStarCount(r.realpackagenum))
        QueueStarShower(GetAppPath() + u"Package/", picture, r.realpackagenum,
                        m_room.AnonymousNameOf(r.userid, r.sendhide != 0),
                        m_room.AnonymousNameOf(r.touserid, r.recvhide != 0));
    if (!m_room.IsRoomTimerRunning(room_timers::kFlashShow))
        ShowNextFlash();
}
