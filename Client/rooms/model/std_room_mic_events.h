// The standard room's mic machine: who the host video bars and the private
// mic seats show, the lines each change gives in the chat, the viewer's mic
// buttons and the five-minute limit; the changes that arrive before the
// viewer's own entry are held and replayed without announcements.
#pragma once

#include "std_room_mic_host.h"
#include "held_mic_events.h"

#include <vector>

// Whether an entering user stays out of the viewer's lists: invisible staff
// and invisible top VIPs are hidden from viewers without the rank to see them.
bool IsHiddenFromViewer(const RoomUserRecord& user, bool userIsViewer, DWORD viewerRole, DWORD viewerExtraFlags);

// Where the rooms that share this machine differ.
struct StdRoomMicPolicy {
    // A badge makes the viewer partly privileged on consent seats too.
    bool badgeOnConsentSeats = true;
    // The manager bar's buttons follow the viewer's private seat after each
    // change; off, only UpdateOwnMicButtons sets them.
    bool managerButtonsFollowPrivateSeat = true;
};

class CStdRoomMicEvents {
public:
    explicit CStdRoomMicEvents(IStdRoomMicHost& host, StdRoomMicPolicy policy = {})
        : m_host(host), m_policy(policy)
    {
    }

    // A mic change: announce 1 for the server's changes and the window's own
    // synthesised leaves, 0 for the replayed state of users already seated.
    void OnHostMicEvent(const MicRequestRecord& change, int announce);

    // A listed user's mic position on entry: handled at once when the
    // viewer is in, else held.
    void OnUserListedOnMic(const RoomUserRecord& user);
    // The viewer's own entry: the held changes are handled in arrival order.
    void OnViewerEntered();
    // A re-listed user whose record holds no seat leaves the seats he still shows on.
    void DropStaleSeats(LONG userId);
    // A user left the room: the host bars that show him are cleared.
    void OnUserLeft(LONG userId);
    void Reset();
    bool IsReady() const { return m_held.IsReady(); }
    size_t PendingCount() const;

private:
    struct Actor {
        bool found = false;
        LONG id = 0;
        CString name;
        DWORD role = 0;
    };
    Actor FindActor(LONG actorId) const;
    bool IsShown(const Actor& actor, LONG targetId) const;
    bool IsViewer(LONG userId) const;
    void Leave(const MicRequestRecord& change, const RoomUserRecord& target);
    void Take(const MicRequestRecord& change, const RoomUserRecord& target, int announce);
    // false when the change stops before its common end.
    bool TakeHostSeat(int seat, const RoomUserRecord& target);
    bool TakePrivateSeat(const MicRequestRecord& change, const RoomUserRecord& target, int announce,
                         bool& announced);
    void EndTake(const MicRequestRecord& change, const RoomUserRecord& target, int announce, bool announced);
    void JoinQueue(const MicRequestRecord& change, const RoomUserRecord& target);
    void LeaveQueue(const RoomUserRecord& target);
    void LeaveSeatsBefore(const MicRequestRecord& change);
    void Synthesise(LONG userId, LONG position);
    // The viewer's own state word follows the target's on the viewer's own seat.
    void SetViewerSeatBit(LONG position, bool on);

    IStdRoomMicHost& m_host;
    StdRoomMicPolicy m_policy;
    CHeldMicEvents m_held;
};
