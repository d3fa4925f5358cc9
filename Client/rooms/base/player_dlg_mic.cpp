// The room window's private mic seats: asking for a seat, leaving one, and
// the rules on watching a seat.
#include "player_dlg.h"

#include "global_data.h"
#include "management_commands.h"
#include "room_viewer_state.h"
#include "room_window_messages.h"
#include "textconv.h"
#include "wnd_popup_av_bar.h"

#include <algorithm>
#include <cstring>

int CPlayerDlg::RequestPrivateMic(LONG userId, int up, int consent)
{
    const LONG own = g_GlobalData.CurrentUser.userId;
    if (up) {
        const MicRequestRecord record{own, 2, m_micSeats.FreeSeat(consent != 0), userId};
        return m_connection.MicRequest(&record);
    }
    bool seated;
    {
        std::lock_guard<std::recursive_mutex> hold(m_micSeats.Lock());
        seated = m_micSeats.Find(true, userId) || m_micSeats.Find(false, userId);
    }
    if (!seated)
        return 0;
    if (g_GlobalData.IsCurrentUserId(static_cast<DWORD>(userId)))
        g_RoomViewer().OwnMicSeatFlag = 0;
    const MicRequestRecord record{own, 3, 0, userId};
    return m_connection.MicRequest(&record);
}

int CPlayerDlg::FindMicSeat(LONG userId)
{
    if (userId == 0)
        return 0;
    for (int seat = 1; seat <= 3; ++seat)
        if (GetMicUserId(seat) == userId)
            return seat;
    std::lock_guard<std::recursive_mutex> hold(m_micSeats.Lock());
    if (auto e = m_micSeats.Find(true, userId))
        return e->seat;
    if (auto e = m_micSeats.Find(false, userId))
        return e->seat;
    return 0;
}

int CPlayerDlg::NeedsWatchRequest(const RoomUserRecord* record)
{
    const bool popupOpen = record && m_micPopups.IsOpenFor(record->userId);
    return ::NeedsWatchRequest(g_GlobalData.OwnRoomUser.roleWord, record, popupOpen, m_micSeats) ? 1 : 0;
}

int CPlayerDlg::IsConsentMicUser(const RoomUserRecord* record)
{
    return record && m_micSeats.Find(true, record->userId) ? 1 : 0;
}

void CPlayerDlg::OnMicDown()
{
    const LONG target = m_menuTarget.userId;
    if (target == 0)
        return;
    MicRequestRecord record{g_GlobalData.CurrentUser.userId, 1, 0, target};
    const bool fansSeats = m_nRoomKind == 4 || m_nRoomKind == 6 || m_nRoomKind == 10 || m_nRoomKind == 11;
    if (GetMicUserId(1) == target || (!fansSeats && (GetMicUserId(2) == target || GetMicUserId(3) == target))) {
        g_RoomViewer().OwnMicSeatFlag = 0;
        record.operation = 3;
        m_connection.MicRequest(&record);
        StopAutoMicTimer();
    } else if (m_menuTarget.stateBits & 0x4) {
        RequestPrivateMic(target, 0, 0);
    } else {
        m_connection.MicRequest(&record);
        StopAutoMicTimer();
    }
}

void CPlayerDlg::ResetMicState()
{
    m_micPopups.CloseAll();
    m_micSeats.Clear();
    m_watchers.clear();
}

LRESULT CPlayerDlg::OnMicStateChanged(WPARAM op, LPARAM userId)
{
    OnPrivateMicVideo(static_cast<int>(op), static_cast<LONG>(userId));
    return 0;
}

void CPlayerDlg::ApplyAVServerToPopups()
{
    const CString address(AnsiToWide(DottedAddress(GetAVServer())));
    for (CWndPopupAVBar* popup : m_micPopups.All())
        popup->SetServer(address, m_avServers.CurrentPortOrFallback());
}

void CPlayerDlg::ShowPrivateMicPopups(int show)
{
    for (CWndPopupAVBar* popup : m_micPopups.All())
        if (popup->GetSafeHwnd())
            popup->ShowWindow(show);
}

void CPlayerDlg::RetilePrivateMicPopups()
{
    CRect room;
    GetWindowRect(&room);
    if (room.Width() <= 0 && room.Height() <= 0 && room.left > 0 && room.top > 0)
        return; // minimised
    for (CWndPopupAVBar* popup : m_micPopups.All()) {
        if (!popup->GetSafeHwnd())
            continue;
        const RECT r = PrivateMicTileRect(room, GetPopupAreaLeft(), GetPopupAreaTop(), m_micPopups.TileOf(popup));
        popup->MoveWindow(r.left, r.top, r.right - r.left, r.bottom - r.top);
    }
}

void CPlayerDlg::OpenPrivateMicPopup(LONG userId)
{
    RoomUserRecord record{};
    if (!m_connection.GetUser(userId, &record) || m_micPopups.IsOpenFor(userId))
        return;
    const bool self = g_GlobalData.IsCurrentUserId(static_cast<DWORD>(userId)) != 0;
    LONG seat = 0;
    bool inVip = false, consent = false;
    {
        std::lock_guard<std::recursive_mutex> hold(m_micSeats.Lock());
        if (auto e = m_micSeats.Find(false, userId)) {
            seat = e->seat;
            inVip = true;
            if (self)
                m_bOwnVipSeat = 1;
        }
        if (auto e = m_micSeats.Find(true, userId)) {
            seat = e->seat;
            consent = true;
            if (self)
                m_bOwnVipSeat = 0;
        }
    }
    if (seat == 0)
        return;
    if (IsIconic()) {
        if (inVip && !consent) {
            m_micSeats.SetWatchPermitted(false, userId, 1);
            return;
        }
        ShowWindow(SW_RESTORE);
    }
    auto* popup = new CWndPopupAVBar(0);
    popup->SetOwnerWnd(&m_links.avBar);
    if (!popup->Create(this, static_cast<int>(seat))) {
        delete popup;
        return;
    }
    popup->ConnectPrivate(m_connection.GetRoomId(), GetAVServer(), GetAVPort(), static_cast<int>(seat));
    LONG rate, bitrate;
    std::memcpy(&bitrate, m_avParams + 12, 4);
    std::memcpy(&rate, m_avParams + 16, 4);
    popup->SetAudioParams(m_avParams[7], rate, m_avParams[8], 16, bitrate);
    const int tile = m_micPopups.FreeTile();
    CRect room;
    GetWindowRect(&room);
    const RECT r = PrivateMicTileRect(room, GetPopupAreaLeft(), GetPopupAreaTop(), tile);
    popup->MoveWindow(r.left, r.top, r.right - r.left, r.bottom - r.top);
    popup->ShowWindow(SW_SHOW);
    popup->SetPendingUser(static_cast<DWORD>(userId), RoomUserName(record), self ? 1 : 2);
    popup->SetAudioEnabled(FALSE);
    m_micSeats.SetWatchPermitted(consent, userId, 0);
    m_micPopups.Add(popup, tile);
}

void CPlayerDlg::OnPrivateMicVideo(int op, LONG userId)
{
    m_nLastReleasedSeat = 0;
    if (op == 0 || op == 4) {
        OpenPrivateMicPopup(userId);
        return;
    }
    RoomUserRecord record{};
    if (op == 1 || op == 2 || op == 3) {
        if (!m_connection.GetUser(userId, &record))
            return;
        const bool self = g_GlobalData.IsCurrentUserId(static_cast<DWORD>(userId)) != 0;
        if (self)
            m_bOwnVipSeat = 0;
        bool consentEntry = false, vipEntry = false;
        {
            std::lock_guard<std::recursive_mutex> hold(m_micSeats.Lock());
            if (op == 1) {
                for (bool consent : {true, false})
                    if (auto seat = m_micSeats.Remove(consent, userId))
                        m_nLastReleasedSeat = *seat;
            } else {
                consentEntry = m_micSeats.Find(true, userId).has_value();
                vipEntry = !consentEntry && m_micSeats.Find(false, userId).has_value();
            }
        }
        if (op == 3 && (consentEntry || vipEntry))
            m_micSeats.SetWatchPermitted(consentEntry, userId, 0);
        if (m_micPopups.Close(userId) && op == 2 && (consentEntry || vipEntry))
            m_micSeats.SetWatchPermitted(consentEntry, userId, 1);
        if (self) {
            g_RoomViewer().OwnMicSeatFlag = 1;
            m_watchers.clear();
        }
    }
}
