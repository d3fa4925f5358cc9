// The room's private mics: the seat lists, the popups that show them beside
// the room, the viewer's watchers and the "私麦管理" dialog over them, the
// requests for a seat and the rules on watching one.
#pragma once

#include "private_mic_seats.h"
#include "room_mic_popups.h"
#include "room_user_record.h"

#include <vector>

class CDialogPriMgr;
class CPlayerDlg;
class CWndPopupAVBar;

class CRoomPrivateMics {
public:
    explicit CRoomPrivateMics(CPlayerDlg& room) : m_room(room) {}

    PrivateMicSeatLists& Seats() { return m_seats; }
    const PrivateMicSeatLists& Seats() const { return m_seats; }
    // The users admitted to watch the viewer's private mic.
    std::vector<RoomUserRecord>& Watchers() { return m_watchers; }
    // The open popups, in opening order.
    const std::vector<CWndPopupAVBar*>& Popups() const { return m_popups.All(); }
    bool IsPopupOpenFor(LONG userId) const { return m_popups.IsOpenFor(userId); }
    LONG LastReleasedSeat() const { return m_lastReleasedSeat; }
    bool OwnVideoShown() const { return m_ownVipSeat != 0; }
    // A host with a host level is in a screen room: his private and fans
    // mics may be offered.
    void SetOffered(bool on) { m_offered = on; }
    bool IsOffered() const { return m_offered; }

    int Request(LONG userId, int up, int consent);
    // The private seat the user is on, 0 for none.
    int FindSeat(LONG userId);
    int NeedsWatchRequest(const RoomUserRecord* record);
    int IsConsentUser(const RoomUserRecord* record);

    // A seat's video: 0 and 4 open the user's popup; 1 the seat was left,
    // 2 and 3 the popup closes.
    void OnVideo(int op, LONG userId);
    void ShowPopups(int show);
    // The popups keep their tiles beside the room when it moves or sizes.
    void RetilePopups();
    // The AV server moved: the popups follow.
    void ApplyAVServer();
    void Reset();

    // The modal manager dialog over the viewer's watchers; the dialog
    // hears of a watcher who goes.
    void ShowManager();
    void NotifyManager(LONG userId);

private:
    void OpenPopup(LONG userId);

    CPlayerDlg& m_room;
    PrivateMicSeatLists m_seats;
    CRoomMicPopups m_popups;
    std::vector<RoomUserRecord> m_watchers;
    CDialogPriMgr* m_manager = nullptr; // while it runs
    LONG m_lastReleasedSeat = 0;
    int m_ownVipSeat = 0;
    bool m_offered = false;
};
