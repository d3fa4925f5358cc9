// The Flash shows of gifts, events and activities: queued and played one at
// a time in Flash hosts of the room window, each for its time.
#include "player_dlg.h"

#include "flash_host_wnd.h"
#include "format_text.h"
#include "global_data.h"
#include "paths.h"
#include "resource_names.h"
#include "room_timers.h"
#include "stage_bar.h"
#include "user_rights.h"

#include <string>

void CPlayerDlg::AddFlashShow(const CString& movie, int width, int height, int lifetimeMs)
{
    auto host = std::make_unique<CFlashHostWnd>();
    host->SetMovie(movie);
    host->m_nWidth = width;
    host->m_nHeight = height;
    QueueFlashShow(std::move(host), lifetimeMs);
}

void CPlayerDlg::QueueFlashShow(std::unique_ptr<CFlashHostWnd> host, int lifetimeMs)
{
    m_shows.Flashes().push_back({std::move(host), lifetimeMs});
}

void CPlayerDlg::ShowNextFlash()
{
    using namespace room_timers;
    StopRoomTimer(kFlashShow);
    if (g_GlobalData.NoFlashMsg) {
        m_shows.CloseFlashes();
        return;
    }
    const DWORD role = g_GlobalData.OwnRoomUser.roleWord;
    // Hosts and star speakers see every show; others only while the room is on screen.
    const bool seesAll = CUserRights::IsHost(role) || CUserRights::IsStarOrSuperSpeaker(role);
    std::deque<CRoomShows::Flash>& flashes = m_shows.Flashes();
    while (!flashes.empty()) {
        CRoomShows::Flash& front = flashes.front();
        if (front.host && front.host->IsStarted())
            front.host->Close();
        if (!front.host || front.host->IsStarted() || (!seesAll && IsIconic())) {
            flashes.pop_front();
            continue;
        }
        CRect place;
        GetWindowRect(&place);
        front.host->m_rcPlace = place;
        const DWORD exStyle = WS_EX_LAYERED | (CUserRights::IsHost(role) ? WS_EX_TOPMOST : 0);
        front.host->Create(CLSID_ShockwaveFlash, exStyle, WS_POPUP | WS_CHILD | WS_CLIPSIBLINGS, GetSafeHwnd(), nullptr);
        front.host->MarkStarted();
        StartRoomTimer(kFlashShow, front.lifetimeMs > 0 ? static_cast<UINT>(front.lifetimeMs) : kFlashShowDefaultMs);
        return;
    }
}

// A car is shown at once beside whatever else plays, for ten seconds.
void CPlayerDlg::PlayCarAnimation(LONG carNumber)
{
    if (!m_pGiftBar || !m_pGiftBar->GetSafeHwnd() || g_GlobalData.NoFlashMsg || IsIconic())
        return;
    auto host = std::make_unique<CFlashHostWnd>();
    host->SetMovie(GetAppPath() + CString(FormatText(u"Car\\%d.swf", static_cast<int>(carNumber))));
    host->m_nWidth = 800;
    host->m_nHeight = 500;
    CRect place;
    GetWindowRect(&place);
    host->m_rcPlace = place;
    host->Create(CLSID_ShockwaveFlash, WS_EX_LAYERED, WS_POPUP | WS_CHILD | WS_CLIPSIBLINGS, GetSafeHwnd(), nullptr);
    AddCarShow(10000, std::move(host));
}

// The event list is a downloaded file: a movie is only ever a plain name
// inside the program's Event folder.
void CPlayerDlg::PlayEventAnimations(const RoomUserRecord& user)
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
    if (queued && !IsRoomTimerRunning(room_timers::kFlashShow))
        ShowNextFlash();
}
