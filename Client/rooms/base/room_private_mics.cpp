/*
 * Runs the private mics from request to popup. Request only sends a record to the server; popups
 * open and close when OnVideo is told of a seat's video. The seats stand in two lists, consent
 * (true) and VIP (false), read under their recursive lock, and where a user is on both the consent
 * entry decides. Popups belong to the popup set, which also gives each its tile.
 */
#include "room_private_mics.h"

#include "chat_rich_edit.h"
#include "dialog_pri_mgr.h"
#include "global_data.h"
#include "player_dlg.h"
#include "room_user_text.h"
#include "room_viewer_state.h"
#include "textconv.h"
#include "wnd_popup_av_bar.h"

#include <cstring>

// Going up sends operation 2 with a free seat of the chosen list, going down operation 3 with seat
// 0. The return value is the connection's, or 0 with nothing sent when the user to take down has
// no private seat.
int CRoomPrivateMics::Request(LONG userId, int up, int consent)
{
    CRoomConnection& connection = m_room.GetConnection();
    const LONG own = g_GlobalData.CurrentUser.userId;
    if (up) {
        const MicRequestRecord record{own, 2, m_seats.FreeSeat(consent != 0), userId};
        return connection.MicRequest(&record);
    }
    bool seated;
    {
        // Held for the lookup only, so the request is not sent under the lock.
        std::lock_guard<std::recursive_mutex> hold(m_seats.Lock());
        seated = m_seats.Find(true, userId) || m_seats.Find(false, userId);
    }
    if (!seated)
        return 0;
    // Taking down the viewer himself clears the flag; OnVideo sets it to 1 again when his own
    // seat's video ends.
    if (g_GlobalData.IsCurrentUserId(static_cast<DWORD>(userId)))
        g_RoomViewer().OwnMicSeatFlag = 0;
    const MicRequestRecord record{own, 3, 0, userId};
    return connection.MicRequest(&record);
}

int CRoomPrivateMics::FindSeat(LONG userId)
{
    std::lock_guard<std::recursive_mutex> hold(m_seats.Lock());
    if (auto e = m_seats.Find(true, userId))
        return e->seat;
    if (auto e = m_seats.Find(false, userId))
        return e->seat;
    return 0;
}

int CRoomPrivateMics::NeedsWatchRequest(const RoomUserRecord* record)
{
    const bool popupOpen = record && m_popups.IsOpenFor(record->userId);
    // The global qualifier is needed: without it the name would find this member function and not
    // the free rule.
    return ::NeedsWatchRequest(g_GlobalData.OwnRoomUser.roleWord, record, popupOpen, m_seats) ? 1 : 0;
}

int CRoomPrivateMics::IsConsentUser(const RoomUserRecord* record)
{
    return record && m_seats.Find(true, record->userId) ? 1 : 0;
}

void CRoomPrivateMics::Reset()
{
    m_popups.CloseAll();
    m_seats.Clear();
    m_watchers.clear();
}

void CRoomPrivateMics::ApplyAVServer()
{
    const CString address(AnsiToWide(DottedAddress(m_room.AV().Server())));
    for (CWndPopupAVBar* popup : m_popups.All())
        popup->SetServer(address, m_room.AV().Servers().CurrentPortOrFallback());
}

void CRoomPrivateMics::ShowPopups(int show)
{
    // Popups without a window are skipped but stay in the set.
    for (CWndPopupAVBar* popup : m_popups.All())
        if (popup->GetSafeHwnd())
            popup->ShowWindow(show);
}

void CRoomPrivateMics::RetilePopups()
{
    CRect room;
    m_room.GetWindowRect(&room);
    if (room.Width() <= 0 && room.Height() <= 0 && room.left > 0 && room.top > 0)
        return; // minimised
    for (CWndPopupAVBar* popup : m_popups.All()) {
        if (!popup->GetSafeHwnd())
            continue;
        const RECT r =
            PrivateMicTileRect(room, m_room.GetPopupAreaLeft(), m_room.GetPopupAreaTop(), m_popups.TileOf(popup));
        popup->MoveWindow(r.left, r.top, r.right - r.left, r.bottom - r.top);
    }
}

// Opens nothing if the user is unknown, already has a popup or has no private seat. The popup
// joins the set only at the end, once it is created, connected and placed.
void CRoomPrivateMics::OpenPopup(LONG userId)
{
    CRoomConnection& connection = m_room.GetConnection();
    RoomUserRecord record{};
    if (!connection.GetUser(userId, &record) || m_popups.IsOpenFor(userId))
        return;
    const bool self = g_GlobalData.IsCurrentUserId(static_cast<DWORD>(userId)) != 0;
    LONG seat = 0;
    bool inVip = false, consent = false;
    {
        std::lock_guard<std::recursive_mutex> hold(m_seats.Lock());
        if (auto e = m_seats.Find(false, userId)) {
            seat = e->seat;
            inVip = true;
            if (self)
                m_ownVipSeat = 1;
        }
        // Looked up second so that it overrides: with VIP seat 3 and consent seat 5, the popup
        // connects to seat 5.
        if (auto e = m_seats.Find(true, userId)) {
            seat = e->seat;
            consent = true;
            if (self)
                m_ownVipSeat = 0;
        }
    }
    if (seat == 0)
        return;
    // Behind a minimised room a VIP-only seat gets no popup, just its watch mark set to 1. A
    // consent seat restores the room first, since the tile is computed from the room's rectangle.
    if (m_room.IsIconic()) {
        if (inVip && !consent) {
            m_seats.SetWatchPermitted(false, userId, 1);
            return;
        }
        m_room.ShowWindow(SW_RESTORE);
    }
    auto* popup = new CWndPopupAVBar(0);
    popup->SetOwnerWnd(m_room.AVBarRoom());
    // Not yet in the set, so a popup that fails to create has to be deleted here.
    if (!popup->Create(&m_room, static_cast<int>(seat))) {
        delete popup;
        return;
    }
    const CRoomAV& av = m_room.AV();
    popup->ConnectPrivate(connection.GetRoomId(), av.Server(), av.Port(), static_cast<int>(seat));
    const BYTE* params = av.Params();
    LONG rate, bitrate;
    // The parameters are raw bytes; copying reads the 32-bit values without relying on alignment.
    std::memcpy(&bitrate, params + 12, 4);
    std::memcpy(&rate, params + 16, 4);
    popup->SetAudioParams(params[7], rate, params[8], 16, bitrate);
    // Chosen before Add, so the new popup does not count among the taken tiles.
    const int tile = m_popups.FreeTile();
    CRect room;
    m_room.GetWindowRect(&room);
    const RECT r = PrivateMicTileRect(room, m_room.GetPopupAreaLeft(), m_room.GetPopupAreaTop(), tile);
    popup->MoveWindow(r.left, r.top, r.right - r.left, r.bottom - r.top);
    popup->ShowWindow(SW_SHOW);
    // The last argument is 1 for the viewer's own video and 2 for another user's.
    popup->SetPendingUser(static_cast<DWORD>(userId), RoomUserName(record), self ? 1 : 2);
    popup->SetAudioEnabled(FALSE);
    m_seats.SetWatchPermitted(consent, userId, 0);
    // From here the set owns the popup; Close or CloseAll deletes it.
    m_popups.Add(popup, tile);
}

void CRoomPrivateMics::OnVideo(int op, LONG userId)
{
    // Cleared on every call, so the value speaks only of the latest event and is nonzero only
    // after operation 1 removed a seat.
    m_lastReleasedSeat = 0;
    if (op == 0 || op == 4) {
        OpenPopup(userId);
        return;
    }
    RoomUserRecord record{};
    if (op == 1 || op == 2 || op == 3) {
        // The user must still be in the table: otherwise the seat, the popup and the marks all
        // stay as they are.
        if (!m_room.GetConnection().GetUser(userId, &record))
            return;
        const bool self = g_GlobalData.IsCurrentUserId(static_cast<DWORD>(userId)) != 0;
        if (self)
            m_ownVipSeat = 0;
        bool consentEntry = false, vipEntry = false;
        {
            std::lock_guard<std::recursive_mutex> hold(m_seats.Lock());
            if (op == 1) {
                // Both lists are cleared of the user; if he was on both, the VIP seat, removed
                // last, is the one remembered.
                for (bool consent : {true, false})
                    if (auto seat = m_seats.Remove(consent, userId))
                        m_lastReleasedSeat = *seat;
            } else {
                consentEntry = m_seats.Find(true, userId).has_value();
                vipEntry = !consentEntry && m_seats.Find(false, userId).has_value();
            }
        }
        if (op == 3 && (consentEntry || vipEntry))
            m_seats.SetWatchPermitted(consentEntry, userId, 0);
        // Close stands first so that the popup goes for all three operations; the mark is set to 1
        // only for operation 2, and only if a popup was really open.
        if (m_popups.Close(userId) && op == 2 && (consentEntry || vipEntry))
            m_seats.SetWatchPermitted(consentEntry, userId, 1);
        // The viewer's own video ended, so his list of admitted watchers ends with it.
        if (self) {
            g_RoomViewer().OwnMicSeatFlag = 1;
            m_watchers.clear();
        }
    }
}

void CRoomPrivateMics::ShowManager()
{
    CDialogPriMgr dialog(&m_room, m_watchers);
    dialog.SetTitleText(u"私麦管理");
    // Set before the modal loop so that NotifyManager, called while it runs, reaches the dialog,
    // and cleared before the local object is destroyed.
    m_manager = &dialog;
    dialog.DoModal();
    m_manager = nullptr;
}

void CRoomPrivateMics::NotifyManager(LONG userId)
{
    // SendMessage returns only after the dialog has handled the message; with no dialog open the
    // call does nothing.
    if (m_manager && m_manager->GetSafeHwnd())
        m_manager->SendMessage(WM_CHAT_INPUT_TEXT, 0, userId);
}
