// The big-screen room's mic machine: who the host screen, the two fans mics
// and the private seats show, the lines each change gives, the fans-mic
// popups, the viewer's mic buttons and five-minute limit; the changes that
// arrive with the user list before the viewer's own entry are held and
// replayed in arrival order.
#pragma once

#include "big_screen_mic_host.h"
#include "held_mic_events.h"

#include <vector>

// Where a fans-mic popup (seat 2 or 3) opens, in the window's client area.
POINT FansPopupClientPoint(int seat, const RECT& client);
constexpr int kFansPopupWidth = 230, kFansPopupHeight = 201;

class CBigScreenMicEvents {
public:
    explicit CBigScreenMicEvents(IBigScreenMicHost& host) : m_host(host) {}

    // live 1 for the server's changes and the machine's own synthesised
    // leaves, 0 for changes replayed from the user list.
    void OnHostMicEvent(const MicRequestRecord& change, int live);
    // op 2 opens the fans-mic-one popup on the user, 3 the fans-mic-two one,
    // any other op closes the popup that shows him.
    void WatchFansMic(int op, const RoomUserRecord& user);
    // Seat 1: the host bar's user; 2 and 3: the user of that fans-mic popup
    // when it has a window; 0 otherwise.
    LONG GetMicUserId(int seat) const;
    // The user the room holds on fans mic 2 or 3, watched or not (an id:
    // records of the user table move and go).
    LONG FansMicUser(int seat) const;
    LONG LastFreedSeat() const { return m_lastFreedSeat; }

    // A listed user's mic position: handled at once once the viewer is in,
    // else held until then (guests never wait).
    void OnUserListedOnMic(const RoomUserRecord& user, bool viewerIsGuest);
    // The viewer's own entry: the held changes are handled in order.
    void OnViewerEntered();
    // A re-listed user whose record holds no seat leaves what he still shows on.
    void DropStaleSeats(const RoomUserRecord& user);
    // A user left the room: the host screen and fans mics let him go.
    void OnUserLeft(LONG userId);
    void Reset();
    bool IsReady() const { return m_held.IsReady(); }

private:
    struct Actor {
        bool found = false;
        LONG id = 0;
        CString name;
        DWORD role = 0;
    };
    Actor FindActor(LONG actorId) const;
    bool IsShown(const Actor& actor, LONG targetId) const;
    bool IsViewer(LONG userId) const { return userId != 0 && userId == m_host.ViewerId(); }
    int PublicSeatOf(LONG userId) const;
    void Synthesise(LONG ownId, LONG seat, LONG userId);
    void SetSeatBit(LONG userId, LONG bit, bool on);
    void JoinQueue(const RoomUserRecord& target);
    void Take(const MicRequestRecord& change, const RoomUserRecord& target, int live);
    // false when nothing changes.
    bool TakeHostScreen(const RoomUserRecord& target, int mode);
    void TakeFansMic(const MicRequestRecord& change, const RoomUserRecord& target);
    bool TakePrivateSeat(const MicRequestRecord& change, const RoomUserRecord& target, int live, bool& noticed);
    void Leave(const MicRequestRecord& change, const RoomUserRecord& target);

    IBigScreenMicHost& m_host;
    LONG m_fansUser[2] = {0, 0};
    LONG m_lastFreedSeat = 0;
    CHeldMicEvents m_held;
};
