/*
 * Decides what a viewer may do in the chat view: which face codes survive, when notice mode holds,
 * what the menus offer and which mic request a click makes. Each rule is a plain function of the
 * viewer's role, badge and seats and keeps no state, so the caller stores the results and passes
 * them back in. The menu builder and the command decoder share one numbering of the automatic
 * replies, and the seat rules share the same view of which seats a room kind has. Those pairs must
 * be changed together.
 */
#include "chat_view_rules.h"

#include "user_rights.h"

#include <initializer_list>

namespace {

using Rule = int (*)(DWORD);

// Stops at the first rank that applies, so the order of a list has no effect on the result.
bool AnyOf(DWORD role, std::initializer_list<Rule> rules)
{
    for (Rule rule : rules)
        if (rule(role))
            return true;
    return false;
}

using R = CUserRights;

bool HasBadge(const ChatViewer& v) { return R::GetBadgeType(v.badge, 0) != 0; }
bool Invisible(const ChatViewer& v) { return R::IsInvisible(v.role) != 0; }

bool FirstFaceRights(const ChatViewer& v)
{
    return HasBadge(v) ||
           AnyOf(v.role, {R::IsVip6, R::IsVip5, R::IsVip4, R::IsVip3, R::IsVip7, R::IsGeneralWife, R::IsGrandGeneral,
                          R::IsSysManagerVip7, R::IsSysManagerVip6, R::IsStar1Speaker, R::IsStar2Speaker,
                          R::IsStar3Speaker, R::IsStar4Speaker, R::IsStar5Host, R::IsSuperHost, R::IsHost,
                          R::IsGoldenMic, R::IsRoomOwner, R::IsDeputyRoomOwner, R::IsAreaManager, R::IsSysSeller,
                          R::IsSysManager, R::IsPatrolManager});
}

// The same ranks as FirstFaceRights plus IsVip1 and IsVip2, so whoever passes the first test
// passes this one too.
bool SecondFaceRights(const ChatViewer& v)
{
    return HasBadge(v) ||
           AnyOf(v.role, {R::IsVip1, R::IsVip6, R::IsVip7, R::IsGeneralWife, R::IsGrandGeneral, R::IsSysManagerVip7,
                          R::IsSysManagerVip6, R::IsVip5, R::IsVip4, R::IsVip3, R::IsVip2, R::IsStar1Speaker,
                          R::IsStar2Speaker, R::IsStar3Speaker, R::IsStar4Speaker, R::IsStar5Host, R::IsSuperHost,
                          R::IsHost, R::IsGoldenMic, R::IsDeputyRoomOwner, R::IsSysManager, R::IsPatrolManager,
                          R::IsAreaManager, R::IsSysSeller, R::IsRoomOwner});
}

// The ranks of SecondFaceRights plus the room manager.
bool AutoReplyRights(const ChatViewer& v)
{
    return HasBadge(v) ||
           AnyOf(v.role, {R::IsSysManager, R::IsPatrolManager, R::IsVip7, R::IsGrandGeneral, R::IsGeneralWife,
                          R::IsSysManagerVip7, R::IsSysManagerVip6, R::IsVip6, R::IsVip5, R::IsVip4, R::IsVip3,
                          R::IsVip2, R::IsVip1, R::IsHost, R::IsGoldenMic, R::IsSuperHost, R::IsStar5Host,
                          R::IsStar4Speaker, R::IsStar3Speaker, R::IsStar2Speaker, R::IsStar1Speaker,
                          R::IsAreaManager, R::IsRoomOwner, R::IsDeputyRoomOwner, R::IsRoomManager, R::IsSysSeller});
}

// The ranks of the private-mic and public-seat items that invisibility takes away.
bool VisibleSeatRanks(DWORD role)
{
    // The room manager is left out on purpose of the shared list: the public seat takes him as he
    // is, the private mic only together with IsVip1 or IsVip2.
    return AnyOf(role, {R::IsVip3, R::IsVip4, R::IsVip5, R::IsVip6, R::IsVip7, R::IsGrandGeneral, R::IsGeneralWife,
                        R::IsSysManagerVip7, R::IsSysManagerVip6, R::IsSysManager, R::IsAreaManager, R::IsRoomOwner,
                        R::IsDeputyRoomOwner});
}

// Expects the four characters after a colon. The second must be one of the categories and the last
// two must lie between * and 9, a range that also holds + , - . and /. The first is left to the
// lookup, which has the last word; without a lookup nothing is restricted.
bool IsRestrictedCode(const CString& code, const char16_t* categories, const std::function<bool(const CString&)>& known)
{
    bool inCategory = false;
    for (const char16_t* c = categories; *c; ++c)
        inCategory = inCategory || code.GetAt(1) == *c;
    auto digitish = [](char16_t c) { return c >= u'*' && c <= u'9'; };
    return inCategory && digitish(code.GetAt(2)) && digitish(code.GetAt(3)) && known && known(code);
}

} // namespace

// Copies the text and puts one ～ in place of each restricted code with its colon. If xD12 is a
// known code and D a category, a:xD12b becomes a～b: the colon is at 1, the code is dropped and the
// scan goes on at 6.
CString FilterFaces(const CString& text, const char16_t* categories, const std::function<bool(const CString&)>& known)
{
    CString out;
    int pos = 0;
    const int length = text.GetLength();
    while (pos < length) {
        const int colon = text.Find(u':', pos);
        if (colon < 0) {
            out += text.Mid(pos);
            break;
        }
        // Fewer than four characters follow, so no code fits; the colon is kept as ordinary text.
        if (colon + 4 >= length) {
            out += text.Mid(pos, colon + 1 - pos);
            pos = colon + 1;
            continue;
        }
        const CString code = text.Mid(colon + 1, 4);
        if (IsRestrictedCode(code, categories, known)) {
            out += text.Mid(pos, colon - pos);
            out += u"～";
            pos = colon + 5;
        } else {
            out += text.Mid(pos, colon + 1 - pos);
            // Steps over the colon alone, so a second colon within these four characters can still
            // start a code.
            pos = colon + 1;
        }
    }
    return out;
}

CString FilterViewerFaces(const CString& text, const ChatViewer& viewer, const std::function<bool(const CString&)>& known)
{
    CString out = text;
    // A viewer with only IsVip1 or IsVip2 loses D and E here and keeps B, C, F and G; one without
    // either right loses all of B to G in the next pass.
    if (!FirstFaceRights(viewer))
        out = FilterFaces(out, u"DE", known);
    if (!SecondFaceRights(viewer))
        out = FilterFaces(out, u"BCDEFG", known);
    return out;
}

bool HasNoticeModeRights(DWORD role)
{
    return AnyOf(role, {R::IsRoomOwner, R::IsDeputyRoomOwner, R::IsRoomManager, R::IsAreaManager, R::IsSysManager,
                        R::IsPatrolManager, R::IsVip7, R::IsGrandGeneral, R::IsGeneralWife, R::IsSysManagerVip7,
                        R::IsSysManagerVip6, R::IsVip6, R::IsVip5, R::IsVip4});
}

// Entering invisibly drops notice mode, since SendModeMenu does not offer it to invisible users.
bool NoticeModeAfterEnter(bool noticeMode, DWORD role) { return noticeMode && !R::IsInvisible(role); }

// Works as a switch: on always goes off, while off goes on only for a visible viewer with the
// rights.
bool NoticeModeAfterAltEnter(bool noticeMode, DWORD role)
{
    if (R::IsInvisible(role) || noticeMode)
        return false;
    return HasNoticeModeRights(role);
}

// Choices are counted from kCmdAutoReplyOff, so the index of a reply is its id less that one, and
// 0 stands for no reply. Choosing the reply that is already current turns it off. Ids outside the
// range give the default choice.
AutoReplyChoice AutoReplyCommand(UINT id, int savedCount, int current)
{
    AutoReplyChoice choice;
    // The upper bound is inclusive because the custom reply takes the id just after the last saved
    // one: with 3 saved replies it is kCmdAutoReplyFirst + 3.
    if (id < kCmdAutoReplySetup || id > kCmdAutoReplyFirst + static_cast<UINT>(savedCount))
        return choice;
    if (id == kCmdAutoReplySetup) {
        choice.action = AutoReplyChoice::OpenDialog;
        choice.index = current;
    } else if (id == kCmdAutoReplyOff || id == kCmdAutoReplyOff + static_cast<UINT>(current)) {
        choice.action = AutoReplyChoice::Off;
    } else {
        choice.action = AutoReplyChoice::Choose;
        choice.index = static_cast<int>(id - kCmdAutoReplyOff);
    }
    return choice;
}

CString MenuReplyText(const CString& reply)
{
    // Only the menu label is shortened; a reply of exactly ten characters stays whole.
    return reply.GetLength() > 10 ? reply.Left(10) + u"..." : reply;
}

// Builds the menu from top to bottom: the two send modes, then, for viewers with the rights, the
// reply commands and the replies themselves. The saved replies take consecutive ids in list order,
// which AutoReplyCommand relies on, so an entry must not be skipped or sorted here.
std::vector<ChatMenuItem> SendModeMenu(const ChatViewer& viewer, bool noticeMode, const std::vector<CString>& saved,
                                       const CString& custom, int current)
{
    std::vector<ChatMenuItem> menu;
    menu.push_back({kCmdChatMode, u"发送聊天信息(Enter)", !noticeMode});
    if (HasNoticeModeRights(viewer.role) && !Invisible(viewer))
        menu.push_back({kCmdNoticeMode, u"发送临时公告(Alt+Enter)", noticeMode});
    if (!AutoReplyRights(viewer))
        return menu;
    menu.push_back({});
    menu.push_back({kCmdAutoReplySetup, u"设置自动回复"});
    menu.push_back({kCmdAutoReplyOff, u"取消自动回复"});
    menu.push_back({});
    for (size_t i = 0; i < saved.size(); ++i)
        menu.push_back({kCmdAutoReplyFirst + static_cast<UINT>(i), MenuReplyText(saved[i])});
    // Must keep the id after the last saved reply, the highest one AutoReplyCommand accepts.
    if (!custom.IsEmpty())
        menu.push_back({kCmdAutoReplyFirst + static_cast<UINT>(saved.size()), MenuReplyText(custom)});
    // The current reply is counted from kCmdAutoReplyOff as in AutoReplyCommand; 0 leaves the
    // replies unchecked.
    if (current > 0)
        for (ChatMenuItem& item : menu)
            if (item.id == kCmdAutoReplyOff + static_cast<UINT>(current))
                item.checked = true;
    return menu;
}

std::vector<ChatMenuItem> MicMenu()
{
    return {{kCmdMicQueue, u"排麦"}, {kCmdPublicSeat, u"上公麦"}, {kCmdPrivateMicVip, u"上私麦(仅vip)"},
            {kCmdPrivateMicConsent, u"上私麦(需同意)"}};
}

// In these room kinds seats 2 and 3 are ignored, whatever their entries hold.
bool HasOneSeat(int roomKind) { return roomKind == 4 || roomKind == 6 || roomKind == 11; }

// Returns the lowest free seat. Seats are numbered from 1, which leaves 0 to say that none can be
// taken. With seat 1 taken and seat 2 free the answer is 2, but 0 in a one-seat room.
int PickPublicSeat(const MicSeats& seats)
{
    if (seats.seatUser[1] == 0)
        return 1;
    if (HasOneSeat(seats.roomKind))
        return 0;
    if (seats.seatUser[2] == 0)
        return 2;
    // The block concerns seat 3 alone and matters only once the first two are taken.
    if (seats.seatUser[3] == 0 && !seats.thirdSeatBlocked)
        return 3;
    return 0;
}

bool HasMicRequestRights(DWORD role)
{
    return AnyOf(role, {R::IsDeputyRoomOwner, R::IsRoomOwner, R::IsRoomManager, R::IsAreaManager, R::IsSysManager,
                        R::IsPatrolManager, R::IsVip6, R::IsVip5, R::IsVip4, R::IsVip3, R::IsVip7, R::IsGrandGeneral,
                        R::IsGeneralWife, R::IsSysManagerVip7, R::IsSysManagerVip6});
}

bool SitsOnPublicSeat(const MicSeats& seats, DWORD viewerId)
{
    const LONG id = static_cast<LONG>(viewerId);
    // A free seat holds 0, so a viewer without an id would otherwise seem to sit on it.
    if (id == 0)
        return false;
    if (seats.seatUser[1] == id)
        return true;
    return !HasOneSeat(seats.roomKind) && (seats.seatUser[2] == id || seats.seatUser[3] == id);
}

ChatMicRequest MicButtonRequest(const ChatViewer& viewer, const MicSeats& seats)
{
    const LONG id = static_cast<LONG>(viewer.userId);
    // A viewer without the rights, or one who finds no free seat, falls through to the request
    // that names no seat.
    if (HasMicRequestRights(viewer.role))
        if (int seat = PickPublicSeat(seats))
            return {id, 2, seat, id};
    return {id, 0, 0, id};
}

// Looks only at the seats, not at the rank. When none is free the request is left as the caller
// passed it.
bool PublicSeatRequest(const ChatViewer& viewer, const MicSeats& seats, ChatMicRequest& request)
{
    const LONG id = static_cast<LONG>(viewer.userId);
    const int seat = PickPublicSeat(seats);
    if (seat == 0)
        return false;
    request = {id, 2, seat, id};
    return true;
}

MicLeave MicLeaveRequest(const ChatViewer& viewer, const MicSeats& seats)
{
    const LONG id = static_cast<LONG>(viewer.userId);
    MicLeave leave;
    const bool seated = SitsOnPublicSeat(seats, viewer.userId);
    leave.request = {id, seated ? 3 : 1, 0, id};
    // A public seat is given up first; the private mic is left only when the viewer holds none and
    // bit 0x4 is set.
    leave.leavePrivateMic = !seated && (viewer.seatBits & 0x4) != 0;
    return leave;
}

// The first match wins. Only the ranks listed here are refused for being invisible; other
// invisible viewers go on to the guest and seat checks.
MicMenuAction MicMenuDecision(const ChatViewer& viewer, const MicSeats& seats)
{
    if (Invisible(viewer) && AnyOf(viewer.role, {R::IsAreaManager, R::IsSysManager, R::IsPatrolManager, R::IsVip7,
                                                 R::IsGrandGeneral, R::IsGeneralWife, R::IsSysManagerVip7, R::IsVip6}))
        return MicMenuAction::InvisibleRefused;
    if (R::IsGuestId(viewer.userId))
        return MicMenuAction::GuestPrompt;
    if (SitsOnPublicSeat(seats, viewer.userId))
        return MicMenuAction::AlreadySeated;
    return MicMenuAction::ShowMenu;
}

bool TakePublicSeatEnabled(const ChatViewer& viewer, const MicSeats& seats)
{
    const bool seatFree = seats.seatUser[1] == 0 ||
                          (!HasOneSeat(seats.roomKind) && (seats.seatUser[2] == 0 || seats.seatUser[3] == 0));
    // Either of the two bits shuts the item off, even for a viewer with a badge.
    if (!seatFree || (viewer.seatBits & 0x6) != 0)
        return false;
    // A badge or one of these ranks is enough even while invisible; the ranks tested below count
    // only for visible viewers.
    if (HasBadge(viewer) || AnyOf(viewer.role, {R::IsStar5Host, R::IsHost, R::IsGoldenMic, R::IsSuperHost,
                                               R::IsStar1Speaker, R::IsStar2Speaker, R::IsStar3Speaker}))
        return true;
    return !Invisible(viewer) && (VisibleSeatRanks(viewer.role) || R::IsRoomManager(viewer.role));
}

bool PrivateMicVipEnabled(const ChatViewer& viewer, size_t vipListSize)
{
    // The list is full at five entries, which no rank overrides.
    if (vipListSize >= 5 || (viewer.seatBits & 0x6) != 0)
        return false;
    if (HasBadge(viewer) ||
        AnyOf(viewer.role, {R::IsStar5Host, R::IsHost, R::IsGoldenMic, R::IsSuperHost, R::IsStar1Speaker,
                            R::IsStar2Speaker, R::IsStar3Speaker, R::IsStar4Speaker}))
        return true;
    if (Invisible(viewer))
        return false;
    // A room manager needs IsVip1 or IsVip2 as well; IsVip3 to IsVip7 already pass through the
    // shared ranks.
    return VisibleSeatRanks(viewer.role) ||
           (R::IsRoomManager(viewer.role) && (R::IsVip1(viewer.role) || R::IsVip2(viewer.role)));
}

bool PrivateMicConsentEnabled(const ChatViewer& viewer, size_t consentListSize)
{
    // Invisibility is refused before the badge and the ranks are looked at, unlike in
    // PrivateMicVipEnabled.
    if (consentListSize >= 5 || (viewer.seatBits & 0x6) != 0 || Invisible(viewer))
        return false;
    if (HasBadge(viewer) || VisibleSeatRanks(viewer.role) ||
        AnyOf(viewer.role, {R::IsStar1Speaker, R::IsStar2Speaker, R::IsStar3Speaker, R::IsStar4Speaker, R::IsHost,
                            R::IsGoldenMic, R::IsStar5Host, R::IsSuperHost}))
        return true;
    return R::IsRoomManager(viewer.role) && (R::IsVip1(viewer.role) || R::IsVip2(viewer.role));
}

// Splits a reference such as Bob(123) into the name Bob and the id 123. Text after the closing
// bracket is ignored. The first brackets count, so a(b)(12) fails on the b.
bool ParseUserReference(const CString& text, CString& name, DWORD& userId)
{
    const int open = text.Find(u'(');
    const int close = text.Find(u')');
    // Also turns away empty brackets and a closing bracket that comes before the opening one.
    if (open < 0 || close <= open + 1)
        return false;
    // Written before the digits are checked, so the name may have changed even when the result is
    // false; the id changes only on success.
    name = text.Left(open);
    long long value = 0;
    for (int i = open + 1; i < close; ++i) {
        const char16_t c = text[i];
        if (c < u'0' || c > u'9')
            return false;
        value = value * 10 + (c - u'0');
        // Tested after each digit, so a long run of digits cannot overflow the 64-bit value;
        // 4294967295 is the largest id accepted.
        if (value > 0xFFFFFFFFll)
            return false;
    }
    userId = static_cast<DWORD>(value);
    return true;
}
