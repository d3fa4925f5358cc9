/*
 * Applies mic events to the standard room: seats taken and left, and the queue joined and left.
 * OnHostMicEvent is the common entry; it updates the user bar through m_host, then hands the event
 * to one handler per operation. A take first sends made-up leaves through the same entry, for the
 * target's old seats and for the seat's occupant, so every display is cleared before it is filled.
 * Users found on mic before the viewer has entered are held and replayed by OnViewerEntered,
 * without the seat announcements.
 */
#include "std_room_mic_events.h"

#include "mic_event_ranks.h"
#include "room_user_text.h"
#include "user_rights.h"

using R = CUserRights;

namespace {

// Positions 1 to 3 are host seats, 4 to 13 private seats, and 14 upwards places in the queue.
constexpr LONG kLeave = 3, kTake = 2, kQueueLeave = 1, kQueueJoin = 0, kFirstQueuePosition = 14;
constexpr DWORD kNoAutoMicOption = 0x04;

// The host seats share one state bit and the private seats another, so the bits tell the kind of
// seat, not its number.
DWORD SeatBit(LONG position) { return position < 4 ? 0x2u : 0x4u; }

} // namespace

// Nobody is hidden from himself. An invisible system manager is hidden from everyone else, an
// invisible patrol manager from all but system managers. The high VIPs are also seen by patrol
// managers and by viewers whose extra flags, not their role, pass the VIP 4 test.
bool IsHiddenFromViewer(const RoomUserRecord& user, bool userIsViewer, DWORD viewerRole, DWORD viewerExtraFlags)
{
    const DWORD role = user.roleWord;
    if (userIsViewer || !R::IsInvisible(role))
        return false;
    if (R::IsSysManager(role))
        return true;
    if (R::IsPatrolManager(role) && !R::IsSysManager(viewerRole))
        return true;
    return (R::IsVip7(role) || R::IsVip6(role) || R::IsSysManagerVip7(role)) && !R::IsSysManager(viewerRole) &&
           !R::IsPatrolManager(viewerRole) && !R::IsVip4(viewerExtraFlags);
}

// Zero stands for no user, as in replayed events, and must not match a viewer id of 0.
bool CStdRoomMicEvents::IsViewer(LONG userId) const { return userId != 0 && userId == m_host.ViewerId(); }

CStdRoomMicEvents::Actor CStdRoomMicEvents::FindActor(LONG actorId) const
{
    Actor actor;
    if (auto user = m_host.FindUser(actorId)) {
        actor.found = true;
        actor.id = user->userId;
        actor.name = RoomUserName(*user);
        actor.role = user->roleWord;
    }
    return actor;
}

// An actor the lines name: someone visible, other than the target.
bool CStdRoomMicEvents::IsShown(const Actor& actor, LONG targetId) const
{
    return actor.found && !R::IsInvisible(actor.role) && actor.id != targetId && actor.id != 0 && !actor.name.IsEmpty();
}

void CStdRoomMicEvents::OnHostMicEvent(const MicRequestRecord& change, int announce)
{
    if (change.operation < kQueueJoin || change.operation > kLeave || !m_host.FindListedUser(change.targetId))
        return;
    // A take moves the target off his other seats first, so the user bar
    // sees the leaves before the take.
    if (change.operation == kTake)
        LeaveSeatsBefore(change);
    // No record back from the user bar ends the event here, before seats or chat change.
    const auto target = m_host.ApplyToUserBar(change);
    if (!target)
        return;
    switch (change.operation) {
    case kLeave: Leave(change, *target); break;
    case kTake: Take(change, *target, announce); break;
    case kQueueLeave: LeaveQueue(*target); break;
    case kQueueJoin: JoinQueue(change, *target); break;
    }
}

// The target is also given as the actor, so IsShown fails and the chat line reads as his own leave
// rather than as someone removing him. Leave makes up no further events, so the nesting ends
// there.
void CStdRoomMicEvents::Synthesise(LONG userId, LONG position)
{
    OnHostMicEvent(MicRequestRecord{userId, kLeave, position, userId}, 1);
}

void CStdRoomMicEvents::LeaveSeatsBefore(const MicRequestRecord& change)
{
    const LONG target = change.targetId, position = change.seat;
    if (const int seat = m_host.FindMicSeat(target); seat != 0 && seat != position)
        Synthesise(target, seat);
    // Only a take of a private seat needs the search of the private lists below.
    if (position < 4 || position > 13)
        return;
    // A seat still listed for the target elsewhere in the private lists.
    for (bool consent : {true, false}) {
        // The entry is copied out and the lock released before Synthesise, so the leave and its
        // host calls do not run under it. A target listed at 7 who takes 8 leaves 7 first; an
        // entry already at 8 stays.
        std::optional<PrivateMicSeat> entry;
        {
            std::lock_guard<std::recursive_mutex> hold(m_host.Seats().Lock());
            entry = m_host.Seats().Find(consent, target);
        }
        if (entry && entry->seat != position)
            Synthesise(target, entry->seat);
    }
}

void CStdRoomMicEvents::SetViewerSeatBit(LONG position, bool on)
{
    LONG& state = m_host.ViewerRecord().stateBits;
    state = on ? (state | static_cast<LONG>(SeatBit(position))) : (state & ~static_cast<LONG>(SeatBit(position)));
}

// The seat in the event is not used: the host bars are searched for the user, and failing that the
// private mic is closed and its position asked for. Callers may therefore pass seat 0.
void CStdRoomMicEvents::Leave(const MicRequestRecord& change, const RoomUserRecord& target)
{
    const LONG id = target.userId;
    const CString name = RoomUserName(target);
    LONG position = 0;
    for (int seat = 1; seat <= 3 && position == 0; ++seat)
        if (m_host.HasHostBar(seat) && m_host.HostBarUser(seat) == id) {
            m_host.ShowOnHostBar(seat, id, name, 0);
            position = seat;
        }
    if (position == 0) {
        // The position is read after this call, which reports the leave to the host.
        m_host.OnPrivateMicVideo(1, id);
        position = m_host.LastPrivateMicPosition();
    }
    if (position >= 1) {
        const auto updated = m_host.SetUserSeat(id, 0);
        if (IsViewer(id))
            SetViewerSeatBit(position, false);
        m_host.RefreshUser(updated ? *updated : target);
        if (m_host.HasChatView()) {
            const Actor actor = FindActor(change.ownId);
            CString text;
            if (IsShown(actor, id)) {
                // When a visible actor has no right over the target, the text stays empty and no
                // line is shown.
                if (R::CanActOnUser(actor.role, target.roleWord))
                    text = MicNameAndId(name, id) + u"被" + MicNameAndId(actor.name, actor.id) + u"请下" +
                           m_host.GetMicName(position) + u"停止主持了!";
            } else {
                text = MicNameAndId(name, id) + u"下" + m_host.GetMicName(position) + u"停止主持了!";
            }
            if (!text.IsEmpty())
                position <= 3 ? m_host.ShowSystemText12(text) : m_host.ShowSystemText(text);
        }
    }
    m_host.UpdateOwnMicButtons(id, 3);
    // Reads the private-seat bit, so it has to come after SetViewerSeatBit has cleared it for a
    // viewer who left.
    if (m_policy.managerButtonsFollowPrivateSeat && !(m_host.ViewerRecord().stateBits & 0x4) && m_host.HasManagerBar())
        m_host.ResetManagerMicButtons(3);
    if (IsViewer(id))
        m_host.SetViewerOnMic(0);
}

// A seat step that returns false ends the take before EndTake, so a repeat of a seat already held
// is neither recorded nor announced again. Positions outside 1 to 13 are ignored.
void CStdRoomMicEvents::Take(const MicRequestRecord& change, const RoomUserRecord& target, int announce)
{
    const LONG position = change.seat;
    bool announced = false;
    if (position >= 1 && position <= 3) {
        if (!TakeHostSeat(static_cast<int>(position), target))
            return;
    } else if (position >= 4 && position <= 13) {
        if (!TakePrivateSeat(change, target, announce, announced))
            return;
    } else {
        return;
    }
    EndTake(change, target, announce, announced);
}

bool CStdRoomMicEvents::TakeHostSeat(int seat, const RoomUserRecord& target)
{
    if (!m_host.HasHostBar(seat))
        return false;
    const LONG shown = m_host.HostBarUser(seat);
    if (shown == target.userId)
        return false;
    // The previous user leaves by a full event, which also clears his seat record and buttons, not
    // just the picture.
    if (shown != 0)
        Synthesise(shown, seat);
    m_host.UpdateOwnMicButtons(m_host.HostBarUser(seat), 3);
    // Mode 1 is for the viewer himself and 2 for others; Leave passes 0.
    m_host.ShowOnHostBar(seat, target.userId, RoomUserName(target), IsViewer(target.userId) ? 1 : 2);
    return true;
}

bool CStdRoomMicEvents::TakePrivateSeat(const MicRequestRecord& change, const RoomUserRecord& target, int announce,
                                        bool& announced)
{
    const LONG position = change.seat, id = target.userId;
    // Odd private positions (5 to 13) are consent seats, even ones (4 to 12) VIP seats; each kind
    // has its own list.
    const bool consent = position % 2 == 1;
    PrivateMicSeatLists& seats = m_host.Seats();
    std::optional<PrivateMicSeat> occupant;
    {
        std::lock_guard<std::recursive_mutex> hold(seats.Lock());
        occupant = seats.FindAt(consent, position);
    }
    if (occupant) {
        if (occupant->userId == id)
            return false;
        Synthesise(occupant->userId, position);
    }

    const RoomUserRecord& viewer = m_host.ViewerRecord();
    const DWORD role = viewer.roleWord;
    const bool self = IsViewer(id), topVip = R::IsVip6(role) || R::IsVip7(role);
    // Unless the policy counts badges on consent seats, a zero word is passed there in place of
    // the viewer's badges.
    const bool full = IsFullyPrivileged(role), partly = IsPartlyPrivileged(
                                                    role, consent && !m_policy.badgeOnConsentSeats
                                                              ? 0u
                                                              : static_cast<DWORD>(viewer.eventWordB));
    const CString who = MicNameAndId(RoomUserName(target), id);
    // An empty notice opens the video at once; otherwise the viewer gets a line to act on. For a
    // VIP 3 viewer, seat 4 is watchable with a click-to-watch line, while seat 5 stays at 0 and
    // offers a request.
    int watchable = 0;
    CString notice;
    if (self) {
        watchable = 1;
    } else if (full || (!consent && partly)) {
        watchable = 1;
        // VIPs 6 and 7 skip the line, and so does a viewer who caused a live event himself.
        const bool quiet = topVip || (announce != 0 && IsViewer(change.ownId));
        if (!quiet)
            notice = who + u"正在私麦主持节目，点击观看";
    } else if (consent && partly) {
        notice = who + u"正在私麦主持节目，申请观看";
    } else {
        notice = who + u"上私麦主持，" + (consent ? u"成为vip，可以获得私麦邀请！" : u"成为vip可以观看私麦！");
    }
    {
        // The seat is listed before the host is told, so a lookup made from the calls below finds
        // it.
        std::lock_guard<std::recursive_mutex> hold(seats.Lock());
        seats.Add(consent, PrivateMicSeat{position, id, watchable});
    }
    if (notice.IsEmpty()) {
        m_host.OnPrivateMicVideo(0, id);
    } else {
        m_host.AddPrivateMicNotice(id, notice);
        // Keeps EndTake from adding a second line for the same take.
        announced = true;
    }
    return true;
}

// Records the seat and the viewer's bit before refreshing the user and the buttons, since the
// manager button test below reads that bit.
void CStdRoomMicEvents::EndTake(const MicRequestRecord& change, const RoomUserRecord& target, int announce,
                                bool announced)
{
    const LONG position = change.seat, id = target.userId;
    const CString name = RoomUserName(target);
    const auto updated = m_host.SetUserSeat(id, position);
    if (IsViewer(id))
        SetViewerSeatBit(position, true);
    m_host.RefreshUser(updated ? *updated : target);

    // Replayed state is shown, not announced.
    if (announce != 0 && m_host.HasChatView()) {
        const Actor actor = FindActor(change.ownId);
        const CString seatName = m_host.GetMicName(static_cast<int>(position));
        const CString invited = MicNameAndId(name, id) + u"被" + MicNameAndId(actor.name, actor.id) + u"请上" + seatName + u"主持!";
        const CString took = MicNameAndId(name, id) + u"上" + seatName + u"主持!";
        // A host seat always gets a line, naming the actor if he may be shown. A private seat gets
        // one only if no notice went out, and an actor other than the target must be visible and
        // have rights over him.
        if (position <= 3) {
            m_host.ShowSystemText12(IsShown(actor, id) ? invited : took);
        } else if (!announced) {
            if (change.ownId != id) {
                if (IsShown(actor, id) && R::CanActOnUser(actor.role, target.roleWord))
                    m_host.ShowSystemText(invited);
            } else {
                m_host.ShowSystemText(took);
            }
        }
    }
    m_host.UpdateOwnMicButtons(id, 2);
    if (m_policy.managerButtonsFollowPrivateSeat && (m_host.ViewerRecord().stateBits & 0x4) &&
        !m_host.IsOwnPrivateMicVideoShown() && m_host.HasManagerBar())
        m_host.ResetManagerMicButtons(2);
    if (!IsViewer(id))
        return;
    m_host.SetViewerOnMic(1);
    // The limit covers host seats 2 and 3 while the room option bit is clear. It starts here for
    // staff, or when the viewer did not take the seat himself; a replayed take has actor 0 and so
    // counts as the latter.
    const bool limited = !(m_host.RoomOptions() & kNoAutoMicOption) && (position == 2 || position == 3);
    if (limited && (!IsViewer(change.ownId) || IsRoomStaff(m_host.ViewerRecord().roleWord))) {
        m_host.ShowSystemMessage(u"您将在5分钟以后自动下麦", -1);
        m_host.RestartAutoOffTimer();
    }
}

// The room's table keeps the queue place: the manager bar reads it to offer
// leaving the queue.
void CStdRoomMicEvents::LeaveQueue(const RoomUserRecord& target)
{
    const auto user = m_host.FindUser(target.userId);
    // Only a queue place is cleared: 15 becomes 0, but a user who already sits on seat 5 keeps it.
    if (user && user->seatValue >= kFirstQueuePosition)
        m_host.SetUserQueuePlace(target.userId, 0);
    m_host.UpdateOwnMicButtons(target.userId, 3);
}

void CStdRoomMicEvents::JoinQueue(const MicRequestRecord& change, const RoomUserRecord& target)
{
    if (change.seat >= kFirstQueuePosition)
        m_host.SetUserQueuePlace(target.userId, change.seat);
    const DWORD role = m_host.ViewerRecord().roleWord;
    // Staff are left out of the automatic move to the mic; they get the message about people
    // joining instead.
    if (IsViewer(target.userId) && !(m_host.RoomOptions() & kNoAutoMicOption) && !IsRoomStaff(role))
        m_host.AutoOnMic(1);
    m_host.UpdateOwnMicButtons(target.userId, 2);
    if (IsRoomStaff(role))
        m_host.ShowSystemMessage(MicNameAndId(RoomUserName(target), target.userId) + u"加入麦序等待上麦", -1);
}

void CStdRoomMicEvents::OnUserListedOnMic(const RoomUserRecord& user)
{
    if (user.seatValue <= 0)
        return;
    // A seat value of 5 becomes a take of seat 5, and 16 a queue join at 16. Actor 0 means that no
    // one is named as having caused it.
    const MicRequestRecord change{0, user.seatValue < 14 ? kTake : kQueueJoin, user.seatValue, user.userId};
    if (m_held.HoldUntilReady(change))
        return;
    OnHostMicEvent(change, 0);
}

void CStdRoomMicEvents::OnViewerEntered()
{
    // Release marks the viewer as entered before the replay starts, so users listed from then on
    // are handled directly instead of being held.
    for (const MicRequestRecord& change : m_held.Release())
        OnHostMicEvent(change, 0);
}

// Clears what the host bars and private lists still show for a user. The leaves pass through
// OnHostMicEvent, which ignores unlisted users, so the user must still be listed when this is
// called.
void CStdRoomMicEvents::DropStaleSeats(LONG userId)
{
    for (int seat = 1; seat <= 3; ++seat)
        if (m_host.HasHostBar(seat) && m_host.HostBarUser(seat) == userId)
            OnHostMicEvent(MicRequestRecord{0, kLeave, seat, userId}, 1);
    for (bool consent : {false, true}) {
        bool listed;
        {
            std::lock_guard<std::recursive_mutex> hold(m_host.Seats().Lock());
            listed = m_host.Seats().Find(consent, userId).has_value();
        }
        // Seat 0 is enough, because Leave finds the position itself. The lock is already released
        // here.
        if (listed)
            OnHostMicEvent(MicRequestRecord{0, kLeave, 0, userId}, 1);
    }
}

// Looks at the host bars only, and must also run while the user is still listed.
void CStdRoomMicEvents::OnUserLeft(LONG userId)
{
    for (int seat = 1; seat <= 3; ++seat)
        if (m_host.HasHostBar(seat) && m_host.HostBarUser(seat) == userId)
            OnHostMicEvent(MicRequestRecord{0, kLeave, 0, userId}, 1);
}

void CStdRoomMicEvents::Reset()
{
    // Events are held again until the next OnViewerEntered, and those still waiting are dropped.
    m_held.Reset();
}

size_t CStdRoomMicEvents::PendingCount() const
{
    return m_held.HeldCount();
}
