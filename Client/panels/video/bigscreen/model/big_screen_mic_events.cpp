/*
 * Runs each mic change through the same path: the list bar applies it and supplies the target's
 * record, then a handler for the operation updates seats, popups, chat lines and the viewer's
 * buttons. A take that displaces someone, or moves a user from another seat, first feeds a
 * synthesised leave back through that path, so handlers can be re-entered. The machine keeps the
 * fans-mic users, the last freed seat and the held changes; the rest of the state lies behind the
 * host interface. Changes from the user list wait until the viewer's own entry is in, then are
 * replayed.
 */
#include "big_screen_mic_events.h"

#include "mic_event_ranks.h"
#include "room_user_text.h"
#include "user_rights.h"

using R = CUserRights;

namespace {

constexpr LONG kLeave = 3, kTake = 2, kQueueLeave = 1, kQueueJoin = 0;
constexpr DWORD kNoAutoMicSetting = 0x04;
constexpr int kFansMicNoticeKind[2] = {506, 507};
constexpr int kPrivateMicNoticeKind = 503;

// Seats 1 to 3 share the public bit and all others the private one, so the bit alone does not tell
// which seat is held.
LONG SeatBit(LONG seat) { return seat <= 3 ? 0x2 : 0x4; }

bool IsVip(DWORD role)
{
    return R::IsVip5(role) || R::IsVip4(role) || R::IsVip3(role) || R::IsVip2(role) || R::IsVip1(role);
}

// The lesser ranks that watch a VIP seat as soon as it is taken live: those
// of IsPartlyPrivileged but VIP 4, whose bit alone does not count.
bool WatchesLiveVipSeat(DWORD role, DWORD badgeWord)
{
    constexpr DWORD kVip4Bit = 0x400;
    return IsPartlyPrivileged(role & ~kVip4Bit, badgeWord);
}

} // namespace

POINT FansPopupClientPoint(int seat, const RECT& client)
{
    // With a client area from 0 to 1000, seat 2 opens at x 229 and seat 3 at x 497.
    return POINT{seat == 2 ? client.left + 229 : client.right - 503, client.top + 98};
}

CBigScreenMicEvents::Actor CBigScreenMicEvents::FindActor(LONG actorId) const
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
bool CBigScreenMicEvents::IsShown(const Actor& actor, LONG targetId) const
{
    return actor.found && !R::IsInvisible(actor.role) && actor.id != targetId && actor.id != 0 &&
           !actor.name.IsEmpty();
}

LONG CBigScreenMicEvents::GetMicUserId(int seat) const
{
    if (seat == 1)
        return m_host.HasHostBar() ? m_host.HostBarUser() : 0;
    // Answers whom the popup shows, which may be nobody while FansMicUser still names the seat's
    // holder.
    if (seat == 2 || seat == 3)
        return m_host.HasFansPopup(seat) && m_host.FansPopupHasWindow(seat) ? m_host.FansPopupUser(seat) : 0;
    return 0;
}

LONG CBigScreenMicEvents::FansMicUser(int seat) const
{
    return seat == 2 || seat == 3 ? m_fansUser[seat - 2] : 0;
}

int CBigScreenMicEvents::PublicSeatOf(LONG userId) const
{
    if (m_host.HasHostBar() && m_host.HostBarUser() == userId)
        return 1;
    for (int seat = 2; seat <= 3; ++seat)
        if (m_fansUser[seat - 2] == userId)
            return seat;
    return 0;
}

// Nested call: the leave has fully run, with its bit, line and buttons, before the caller goes on
// to fill the seat.
void CBigScreenMicEvents::Synthesise(LONG ownId, LONG seat, LONG userId)
{
    OnHostMicEvent(MicRequestRecord{ownId, kLeave, seat, userId}, 1);
}

void CBigScreenMicEvents::SetSeatBit(LONG userId, LONG bit, bool on)
{
    const auto updated = m_host.SetSeatBit(userId, bit, on);
    // The viewer's own record is kept apart from the user table, so his bit is changed in both.
    if (IsViewer(userId)) {
        LONG& state = m_host.ViewerRecord().stateBits;
        state = on ? (state | bit) : (state & ~bit);
    }
    if (updated)
        m_host.RefreshUser(*updated);
}

void CBigScreenMicEvents::OnHostMicEvent(const MicRequestRecord& change, int live)
{
    if (change.operation < kQueueJoin || change.operation > kLeave)
        return;
    // This comes before any handler because the handlers work on the record it returns; without
    // one the change has no effect here.
    const auto target = m_host.ApplyToMicListBar(change);
    if (!target)
        return;
    switch (change.operation) {
    // State 3 goes with leaving the queue or a seat, state 2 with joining or taking one.
    case kQueueLeave: m_host.UpdateOwnMicButtons(target->userId, 3); break;
    case kQueueJoin: JoinQueue(*target); break;
    case kTake: Take(change, *target, live); break;
    case kLeave: Leave(change, *target); break;
    }
}

void CBigScreenMicEvents::JoinQueue(const RoomUserRecord& target)
{
    const DWORD role = m_host.ViewerRecord().roleWord;
    // Automatic mic applies only to the viewer's own joining, when the room setting bit is clear
    // and he is not staff.
    if (IsViewer(target.userId) && !(m_host.RoomSettings() & kNoAutoMicSetting) && !IsRoomStaff(role))
        m_host.AutoOnMic(1);
    m_host.UpdateOwnMicButtons(target.userId, 2);
    if (IsRoomStaff(role))
        m_host.ShowSystemMessage(MicNameAndId(RoomUserName(target), target.userId) + u"加入麦序等待上麦", -1);
}

void CBigScreenMicEvents::Take(const MicRequestRecord& change, const RoomUserRecord& target, int live)
{
    const LONG seat = change.seat, id = target.userId;
    const int mode = IsViewer(id) ? 1 : 2;
    // A user shows on one public seat at a time: on seat 2 and taking seat 3, he first leaves seat
    // 2 under his own id. A repeat for the same seat skips this.
    if (const int shownOn = PublicSeatOf(id); shownOn != 0 && shownOn != seat)
        Synthesise(id, shownOn, id);

    // A take that fits no branch, such as seat 1 without a host bar, sets no bit and writes no
    // line, but the buttons and the viewer's markers below are still updated.
    bool placed = false, noticed = false;
    if (seat == 1 && m_host.HasHostBar()) {
        // False means he is already shown there, so a repeated change ends without a second line.
        if (!TakeHostScreen(target, mode))
            return;
        placed = true;
    } else if (seat == 2 || seat == 3) {
        TakeFansMic(change, target);
        placed = true;
    } else if (seat >= 4 && seat <= 13) {
        if (!TakePrivateSeat(change, target, live, noticed))
            return;
        placed = true;
    }

    if (placed) {
        SetSeatBit(id, SeatBit(seat), true);
        const Actor actor = FindActor(change.ownId);
        const CString name = MicNameAndId(RoomUserName(target), id);
        const CString seatName = m_host.GetMicName(static_cast<int>(seat));
        const CString took = name + u"上" + seatName + u"主持!";
        const CString invited = name + u"被" + MicNameAndId(actor.name, actor.id) + u"请上" + seatName + u"主持!";
        // A public seat always gets a line and names the actor if he may be shown. A private seat
        // gets one only when no watch notice was added, and an invitation only if the actor's rank
        // may act on the target; otherwise it stays silent.
        if (m_host.AnnouncesAsPublicSeat(seat)) {
            m_host.ShowSystemText12(IsShown(actor, id) ? invited : took);
        } else if (!noticed) {
            if (change.ownId == id)
                m_host.ShowSystemText(took);
            else if (IsShown(actor, id) && R::CanActOnUser(actor.role, target.roleWord))
                m_host.ShowSystemText(invited);
        }
    }

    m_host.UpdateOwnMicButtons(id, 2);
    if (!IsViewer(id))
        return;
    m_host.SetViewerOnMic(1);
    if (seat == 1)
        m_host.SetViewerOnHostScreen(1);
    // The limit covers the two fans mics only. A viewer who is not staff and took the seat himself
    // gets no timer; staff, or anyone put there by another, does.
    const bool limited = !(m_host.RoomSettings() & kNoAutoMicSetting) && (seat == 2 || seat == 3);
    if (limited && (change.ownId != id || IsRoomStaff(m_host.ViewerRecord().roleWord))) {
        m_host.ShowSystemMessage(u"您将在5分钟以后自动下麦", -1);
        m_host.RestartAutoOffTimer();
    }
}

bool CBigScreenMicEvents::TakeHostScreen(const RoomUserRecord& target, int mode)
{
    const LONG shown = m_host.HostBarUser();
    if (shown == target.userId)
        return false;
    // Actor id 0 is never shown, so the displaced user's line reads as if he left by himself.
    if (shown != 0)
        Synthesise(0, 1, shown);
    m_host.UpdateOwnMicButtons(m_host.HostBarUser(), 3);
    m_host.ShowOnHostBar(target.userId, RoomUserName(target), mode);
    return true;
}

void CBigScreenMicEvents::TakeFansMic(const MicRequestRecord& change, const RoomUserRecord& target)
{
    const int seat = static_cast<int>(change.seat);
    const LONG id = target.userId;
    if (m_host.HasFansPopup(seat) && m_host.FansPopupUser(seat) == id)
        return;
    // Must be set before WatchFansMic, which compares it with the user and would otherwise report
    // him as no longer on the mic.
    m_fansUser[seat - 2] = id;
    // Only the user himself and the one who put him there get the popup at once; others get a
    // notice to click.
    if (IsViewer(id) || IsViewer(change.ownId))
        WatchFansMic(seat, target);
    else
        m_host.AddMicNotice(kFansMicNoticeKind[seat - 2], id,
                            MicNameAndId(RoomUserName(target), id) + u"上粉丝麦主持节目，点击观看");
}

bool CBigScreenMicEvents::TakePrivateSeat(const MicRequestRecord& change, const RoomUserRecord& target, int live,
                                          bool& noticed)
{
    const LONG seat = change.seat, id = target.userId;
    // Odd seats 5 to 13 need consent, even seats 4 to 12 are the VIP seats; each sort has its own
    // list.
    const bool consent = seat % 2 == 1;
    PrivateMicSeatLists& seats = m_host.Seats();
    std::optional<PrivateMicSeat> occupant, consentEntry, vipEntry;
    {
        // The lock covers the lookup only. The entry is copied out, so it stays usable while the
        // synthesised leave calls into the host.
        std::lock_guard<std::recursive_mutex> hold(seats.Lock());
        occupant = seats.FindAt(consent, seat);
    }
    if (occupant) {
        if (occupant->userId == id)
            return false;
        Synthesise(occupant->userId, seat, occupant->userId);
    }
    {
        std::lock_guard<std::recursive_mutex> hold(seats.Lock());
        // Looked up after the occupant has left. Both entries are copied before any leave runs, so
        // the loop does not depend on lists that may change under it.
        consentEntry = seats.Find(true, id);
        vipEntry = seats.Find(false, id);
    }
    for (const auto& entry : {consentEntry, vipEntry})
        if (entry)
            Synthesise(id, entry->seat, id);

    const RoomUserRecord& viewer = m_host.ViewerRecord();
    const DWORD role = viewer.roleWord, badge = static_cast<DWORD>(viewer.eventWordB);
    const bool topVip = R::IsVip6(role) || R::IsVip7(role);
    const bool full = IsFullyPrivileged(role);
    const CString who = MicNameAndId(RoomUserName(target), id);
    int watchable = 0;
    CString notice;
    if (IsViewer(id)) {
        // A notice left empty means the popup opens at once. That holds for the viewer's own seat,
        // for VIP 6 and 7 who may watch, and, on a live change, for a viewer who may watch and put
        // the user there himself.
        watchable = 1;
    } else if (live == 1 && (full || (!consent && WatchesLiveVipSeat(role, badge)))) {
        watchable = 1;
        if (!IsViewer(change.ownId) && !topVip)
            notice = who + u"正在私麦主持节目，点击观看";
    } else if (full || (!consent && IsPartlyPrivileged(role, badge))) {
        watchable = 1;
        if (!topVip)
            notice = who + u"正在私麦主持节目，点击观看";
    } else if (consent && (IsVip(role) || R::IsHost(role) || R::IsGoldenMic(role) || R::IsStarOrSuperSpeaker(role))) {
        notice = who + u"正在私麦主持节目，申请观看";
    } else {
        notice = who + u"上私麦主持，" + (consent ? u"成为vip可以获得私麦邀请！" : u"成为vip可以观看私麦！");
    }
    {
        std::lock_guard<std::recursive_mutex> hold(seats.Lock());
        seats.Add(consent, PrivateMicSeat{seat, id, watchable});
    }
    if (notice.IsEmpty()) {
        m_host.OnPrivateMicVideo(0, id);
    } else {
        m_host.AddMicNotice(kPrivateMicNoticeKind, id, notice);
        // Tells Take that the chat already has a line for this seat, so it adds no second one.
        noticed = true;
    }
    return true;
}

// Finds the seat from what the user is shown on, not from the change's own seat, so callers may
// pass seat 0. The host screen is tried first, then the fans mics, then a private seat.
void CBigScreenMicEvents::Leave(const MicRequestRecord& change, const RoomUserRecord& target)
{
    const LONG id = target.userId;
    const CString name = RoomUserName(target);
    LONG seat = 0;
    if (m_host.HasHostBar() && m_host.HostBarUser() == id) {
        m_host.ShowOnHostBar(id, name, 0);
        seat = 1;
    } else {
        // A fans-mic user keeps his private seat's bit: only the public one goes.
        for (int fans = 3; fans >= 2; --fans)
            if (m_fansUser[fans - 2] == id) {
                m_fansUser[fans - 2] = 0;
                m_lastFreedSeat = fans;
                seat = fans;
            }
        for (int fans = 2; fans <= 3; ++fans)
            if (m_host.HasFansPopup(fans) && m_host.FansPopupUser(fans) == id) {
                // Op 0 closes the popup showing him and stores its seat as the last freed one,
                // which the next line reads back.
                WatchFansMic(0, target);
                seat = m_lastFreedSeat;
                break;
            }
        // Without a public seat he is taken as a private-mic user. The close has to come before
        // the position is read, since that is the seat of the last popup closed; 0 means no bit
        // and no line.
        if (seat == 0) {
            m_host.OnPrivateMicVideo(1, id);
            seat = m_host.LastPrivateMicPosition();
        }
    }

    if (seat != 0) {
        SetSeatBit(id, SeatBit(seat), false);
        const Actor actor = FindActor(change.ownId);
        const CString seatName = m_host.GetMicName(static_cast<int>(seat));
        CString text;
        // Without an actor to name, he is said to have left by himself. An actor who can be named
        // but whose rank may not act on him leaves the text empty, and nothing is shown.
        if (!IsShown(actor, id))
            text = MicNameAndId(name, id) + u"下" + seatName + u"停止主持了!";
        else if (R::CanActOnUser(actor.role, target.roleWord))
            text = MicNameAndId(name, id) + u"被" + MicNameAndId(actor.name, actor.id) + u"请下" + seatName +
                   u"停止主持了!";
        if (!text.IsEmpty())
            m_host.AnnouncesAsPublicSeat(seat) ? m_host.ShowSystemText12(text) : m_host.ShowSystemText(text);
    }

    m_host.UpdateOwnMicButtons(id, 3);
    if (!IsViewer(id))
        return;
    m_host.SetViewerOnMic(0);
    if (seat == 1)
        m_host.SetViewerOnHostScreen(0);
}

void CBigScreenMicEvents::WatchFansMic(int op, const RoomUserRecord& user)
{
    const LONG id = user.userId;
    const CString name = RoomUserName(user);
    if (op == 2 || op == 3) {
        // A watch notice can be clicked after the seat has changed hands, so the user is checked
        // against the current holder first.
        if (m_fansUser[op - 2] != id) {
            m_host.ShowSystemText(MicNameAndId(name, id) +
                                  (op == 2 ? u"已经不在粉丝一麦上了" : u"已经不在粉丝二麦上了"));
            return;
        }
        const bool open = m_host.HasFansPopup(op) && m_host.FansPopupHasWindow(op);
        if (open && m_host.FansPopupUser(op) == id)
            return;
        // A popup that shows someone else or has no window is replaced, not reused. While the room
        // is minimised none is created, and the test below then skips the showing.
        if (m_host.HasFansPopup(op))
            m_host.DestroyFansPopup(op);
        if (!m_host.IsMinimised())
            m_host.CreateFansPopup(op, FansPopupClientPoint(op, m_host.ClientRect()));
        if (m_host.HasFansPopup(op) && m_host.FansPopupHasWindow(op) && m_host.FansPopupUser(op) != id) {
            m_host.UpdateOwnMicButtons(m_host.FansPopupUser(op), 3);
            m_host.ShowOnFansPopup(op, id, name, IsViewer(id) ? 1 : 2);
        }
        return;
    }
    for (int seat = 2; seat <= 3; ++seat)
        if (m_host.HasFansPopup(seat) && m_host.FansPopupUser(seat) == id) {
            // He is cleared while the popup still exists; destroying it comes second.
            m_host.ShowOnFansPopup(seat, id, name, 0);
            m_host.DestroyFansPopup(seat);
            m_lastFreedSeat = seat;
            return;
        }
}

void CBigScreenMicEvents::OnUserListedOnMic(const RoomUserRecord& user, bool viewerIsGuest)
{
    if (user.seatValue <= 0)
        return;
    // Seat values 1 to 13 are seats and 14 upward queue places: 5 becomes a take of private seat
    // 5, 14 a queue join. The actor is 0, so no line names one.
    const MicRequestRecord change{0, user.seatValue < 14 ? kTake : kQueueJoin, user.seatValue, user.userId};
    // A guest's view is never held: it has no entry of its own to wait for.
    if (!viewerIsGuest && m_held.HoldUntilReady(change))
        return;
    OnHostMicEvent(change, 0);
}

void CBigScreenMicEvents::OnViewerEntered()
{
    // Live 0 sends private seats past the live rule in TakePrivateSeat.
    for (const MicRequestRecord& change : m_held.Release())
        OnHostMicEvent(change, 0);
}

void CBigScreenMicEvents::DropStaleSeats(const RoomUserRecord& user)
{
    if (user.seatValue != 0)
        return;
    const LONG id = user.userId;
    if (m_host.HasHostBar() && m_host.HostBarUser() == id)
        OnHostMicEvent(MicRequestRecord{0, kLeave, 1, id}, 1);
    bool listed;
    {
        // Released before the event runs, because the leave calls back into the host.
        std::lock_guard<std::recursive_mutex> hold(m_host.Seats().Lock());
        listed = m_host.Seats().Find(false, id) || m_host.Seats().Find(true, id);
    }
    if (listed)
        OnHostMicEvent(MicRequestRecord{0, kLeave, 0, id}, 1);
}

void CBigScreenMicEvents::OnUserLeft(LONG userId)
{
    if (m_host.HasHostBar() && m_host.HostBarUser() == userId)
        OnHostMicEvent(MicRequestRecord{0, kLeave, 0, userId}, 1);
    // Read before any fans seat is released: a leave needs the user's record, so without one only
    // the seat's entry is cleared below.
    const bool inTable = m_host.FindUser(userId).has_value();
    for (int seat = 3; seat >= 2; --seat)
        if (m_fansUser[seat - 2] == userId) {
            if (inTable)
                OnHostMicEvent(MicRequestRecord{0, kLeave, 0, userId}, 1);
            // Gone from the table, he still frees the seat.
            m_fansUser[seat - 2] = 0;
        }
}

void CBigScreenMicEvents::Reset()
{
    // Only the machine's own state goes; bars, popups and seat lists belong to the host and are
    // left as they are.
    m_held.Reset();
    m_fansUser[0] = m_fansUser[1] = 0;
    m_lastFreedSeat = 0;
}
