/*
 * Turns the room's notices and window messages into state changes, chat lines and redraws of the
 * room window. The payload handlers read fields at fixed offsets, while the message handlers take
 * their values from the two message parameters and return 0. Entering a room rewrites the room's
 * identity and the shared star-grab state; kicks, mutes and mic results mostly end in a system
 * line. Several handlers can run while a window or the user bar is missing, so they test for it
 * before drawing.
 */
#include "room_notice_handlers.h"

#include "chat_escape.h"
#include "dialog_kick_box.h"
#include "global_data.h"
#include "kick_box_rules.h"
#include "payload_reads.h"
#include "player_dlg.h"
#include "room_prop_state.h"
#include "room_title_rules.h"
#include "room_user_text.h"
#include "user_rights.h"
#include "wnd_user_bar.h"

#include <cstring>

namespace {

bool IsViewer(LONG userId) { return g_GlobalData.IsCurrentUserId(static_cast<DWORD>(userId)) != 0; }

ChatMsgRecord SystemLine(const CString& text) { return MakeChatMsgRecord(-1, 0, text); }

} // namespace

void CRoomNoticeHandlers::OnRoomEntered(const BYTE* payload, size_t size)
{
    // A field that does not fit whole reads as 0: with 98 bytes, offset 96 would need 100 and
    // gives 0. The copy also spares the payload any alignment.
    auto read32 = [&](size_t offset) {
        LONG v = 0;
        if (offset + 4 <= size)
            std::memcpy(&v, payload + offset, 4);
        return v;
    };
    const LONG roomId = read32(8);
    const LONG managerId = read32(80);
    WCHAR nameUnits[34] = {};
    // The name takes 33 units, bytes 12 to 77, and the 34th unit stays zero as terminator. A
    // payload under 80 bytes leaves the name empty.
    if (size >= 80)
        std::memcpy(nameUnits, payload + 12, 66);
    // Rebuilding from the C string cuts the name at its first null, so the padding behind it does
    // not become part of the title and caption.
    const CString name(CString(nameUnits, 33).str().c_str());
    WORD roomValue = 0;
    WORD avPort = 0; // ports above 32767 are ports too
    if (size >= 86)
        std::memcpy(&roomValue, payload + 84, 2);
    if (size >= 178)
        std::memcpy(&avPort, payload + 176, 2);

    CPlayerDlg& room = m_room;
    CRoomConnection& connection = room.m_connection;
    room.SetRoomTitle(name, roomId);
    // The star grab is shared outside this window; it is pointed at the new manager and room, and
    // its old state dropped, before any request goes out.
    RoomStarGrab& grab = g_RoomStarGrab();
    grab.managerId = managerId;
    grab.roomId = roomId;
    grab.state.clear();
    grab.value = 0;
    room.m_nRoomId = roomId;
    room.m_strRoomName = name;
    WCHAR managerName[32] = {};
    // If the manager is not found, the chat target stays as it was.
    if (connection.GetUserInfo(managerId, managerName, nullptr, nullptr))
        room.SelectChatTarget(CString(managerName, 32).str().c_str(), managerId, 1, 1);
    const LONG kind = room.m_nRoomKind;
    // Only these room kinds use the star grab: the others send no request and leave the current
    // and saved lists untouched.
    if (kind == 4 || kind == 6 || kind == 11) {
        connection.GrabStarRequest24(managerId);
        connection.GrabStarRequest25(managerId);
        grab.current.clear();
        grab.saved.clear();
        // The request body is three 32-bit values in this order, user, manager, room: 12 bytes
        // sent as raw memory.
        const LONG request[3] = {static_cast<LONG>(g_GlobalData.CurrentUser.userId), managerId, roomId};
        connection.GrabStarRequest31(roomId, reinterpret_cast<const char*>(request), sizeof request);
    }
    const CString caption = FormatRoomCaption(kind, name);
    room.SetTitleText(caption);
    // Title and name are already stored above, so a room without a window yet loses only the
    // redraw.
    if (room.GetSafeHwnd()) {
        room.SetWindowText(caption);
        room.Invalidate(FALSE);
    }
    if (CWndUserBar* bar = room.m_pUserBar; bar && bar->GetSafeHwnd()) {
        bar->SetRoomValue(roomValue);
        bar->SetRoomName(name);
    }
    // Port 0, which a payload under 178 bytes also yields, means the default port. Widening from
    // WORD keeps 40000 as 40000, where a signed 16-bit read would give -25536.
    room.m_av.Servers().SetCurrent(
        {static_cast<DWORD>(read32(96)), avPort == 0 ? kDefaultAVPort : static_cast<LONG>(avPort)});
    room.m_nManagerId = managerId;
}

// Kicked, muted and mic results. The manager is named only while visible in
// the room; every name is escaped, the lines being HTML.

void CRoomNoticeHandlers::OnKickNotice(const BYTE* p, size_t size)
{
    // Manager at 0, target at 8, kind at 12; kind 0 puts the user out of the room, any other value
    // out of the client.
    const LONG managerId = ReadPayload32(p, size, 0), targetId = ReadPayload32(p, size, 8),
               kind = ReadPayload32(p, size, 12);
    // Named before leaving, which empties the user table.
    const CString plain = m_room.Users().VisibleNameOf(managerId);
    // Both forms are kept: the escaped one for the chat lines, the plain one for the kick box,
    // which would show the entities literally.
    const CString name = EscapeHtml(plain);
    // An empty name means the manager is not to be named, and the texts without name and id are
    // used.
    const bool named = !name.IsEmpty();
    if (IsViewer(targetId)) {
        // The viewer leaves the room first in both cases, so the line or the box appears after the
        // visit has ended.
        m_room.Visit().LeaveRoom();
        if (kind == 0) {
            m_room.Lines().ShowSystemText(named ? CString(FormatText(u"您被管理员%s(%d)请出房间，20分钟内不得再次进入本房间！",
                                                             name.GetString(), managerId))
                                        : CString(u"您被管理员请出房间，20分钟内不得再次进入本房间！"));
            return;
        }
        // The box shows plain text.
        CDialogKickBox box(&m_room);
        box.SetMessage(named ? CString(FormatText(u"您被管理员%s(%d)请出客户端，需要重新登陆！", plain.GetString(),
                                                  managerId))
                             : CString(u"您被管理员请出客户端，需要重新登陆！"),
                       0);
        // Modal: the handler does not return until the box is closed, and messages are still
        // dispatched meanwhile.
        box.DoModal();
        return;
    }
    CString text;
    if (kind == 0)
        text = named ? FormatText(u"(%d)被管理员%s(%d)请出房间！", targetId, name.GetString(), managerId)
                     : FormatText(u"(%d)被管理员请出房间！", targetId);
    else
        text = named ? FormatText(u"(%d)被管理员%s(%d)踢出客户端", targetId, name.GetString(), managerId)
                     : FormatText(u"(%d)被管理员踢出客户端", targetId);
    const ChatMsgRecord record = SystemLine(text);
    m_room.Lines().AddChatMessage(&record, 0);
}

void CRoomNoticeHandlers::OnMuteNotice(const BYTE* p, size_t size) { OnMuteChange(p, size, true); }

void CRoomNoticeHandlers::OnUnmuteNotice(const BYTE* p, size_t size) { OnMuteChange(p, size, false); }

// Serves both notices. It updates up to three places: the viewer's own record when he is the
// target, the connection's user table with the bar's row, and the chat.
void CRoomNoticeHandlers::OnMuteChange(const BYTE* p, size_t size, bool muted)
{
    struct Texts {
        // The formats differ in arguments: viewerNamed takes name and manager id, otherNamed
        // target id, name and manager id, and other the target id alone. A changed text must keep
        // its placeholders in that order.
        const char16_t *viewerNamed, *viewer, *otherNamed, *other;
    };
    static constexpr Texts kMuted{u"您被管理员%s(%d)禁言30分钟！", u"您被管理员禁言30分钟！",
                                  u"(%d)被管理员%s(%d)禁言30分钟！", u"(%d)被管理员禁言30分钟！"};
    static constexpr Texts kUnmuted{u"管理员%s(%d)允许您发言了！", u"管理员允许您发言了！",
                                    u"(%d)被管理员%s(%d)解除禁言了！", u"(%d)被管理员解除禁言了！"};
    const Texts& texts = muted ? kMuted : kUnmuted;
    const LONG managerId = ReadPayload32(p, size, 0), targetId = ReadPayload32(p, size, 8);
    const CString name = EscapeHtml(m_room.Users().VisibleNameOf(managerId));
    const bool named = !name.IsEmpty();
    CString text;
    if (IsViewer(targetId)) {
        text = named ? FormatText(texts.viewerNamed, name.GetString(), managerId) : CString(texts.viewer);
        RoomUserRecord& own = g_GlobalData.OwnRoomUser;
        const bool held = (own.eventWordB & 0x1) != 0;
        if (muted && !held)
            own.stateBits |= 0x1;
        else if (!muted && held)
            own.stateBits &= ~0x1;
    } else {
        text = named ? FormatText(texts.otherNamed, targetId, name.GetString(), managerId)
                     : FormatText(texts.other, targetId);
    }
    // The arguments are the bits to clear, then the bits to set: muting passes 0 and 1, unmuting 1
    // and 0. The bar is redrawn only if the table gave back a changed record.
    if (auto changed = m_room.m_connection.SetUserFlags2(targetId, muted ? 0 : 0x1, muted ? 0x1 : 0);
        changed && m_room.m_pUserBar)
        m_room.m_pUserBar->UpdateUser(*changed);
    const ChatMsgRecord record = SystemLine(text);
    m_room.Lines().AddChatMessage(&record, 0);
}

void CRoomNoticeHandlers::OnMicRequestResult(const BYTE* p, size_t size)
{
    // The result occupies bytes 16 to 19, so a shorter payload carries no verdict and is dropped
    // whole.
    if (size < 20)
        return;
    // The payload repeats the request in the record's own field order: asker, operation, seat,
    // target.
    const MicRequestRecord request{ReadPayload32(p, size, 0), ReadPayload32(p, size, 4), ReadPayload32(p, size, 8),
                                   ReadPayload32(p, size, 12)};
    const LONG result = ReadPayload32(p, size, 16);
    const LONG op = request.operation;
    // Result 0 is success. Operation 4 asks the viewer's consent for the asker, 5 to 7 are passed
    // over here, and the rest go on as live mic events.
    if (result == 0) {
        if (op == 4)
            m_room.AskMicConsent(request.ownId);
        else if (op < 5 || op > 7)
            m_room.OnHostMicEvent(request, 1);
        return;
    }
    // The user asked for himself, so the texts need no name; operations other than 2 and 3 pass an
    // empty text.
    if (request.targetId == request.ownId) {
        m_room.Lines().ShowSystemText(op == 2 ? u"您请求上麦主持失败了!" : op == 3 ? u"您请求下麦停止主持失败了!" : u"");
        return;
    }
    // A failed request about someone no longer in the user table ends without a line, as there is
    // no name to show.
    const RoomUserRecord* target = m_room.Users().FindUser(request.targetId);
    if (!target)
        return;
    const CString name = EscapeHtml(RoomUserName(*target));
    if (op == 2)
        m_room.Lines().ShowSystemText(FormatText(u"您请求让%s(%d)上麦主持失败了!", name.GetString(), request.targetId));
    else if (op == 3)
        m_room.Lines().ShowSystemText(FormatText(u"您请求让%s(%d)下麦停止主持失败了!", name.GetString(), request.targetId));
    else
        m_room.Lines().ShowSystemText(CString());
}

LRESULT CRoomNoticeHandlers::OnMutedMsg(WPARAM result, LPARAM)
{
    // Other results change neither the flag nor the chat.
    if (static_cast<LONG>(result) == 4114) {
        m_room.Lines().ShowSystemText(u"您被禁止发言了，请过一段时间再发！");
        m_room.m_bMuted = 1;
    }
    return 0;
}

LRESULT CRoomNoticeHandlers::OnKickWarning(WPARAM result, LPARAM)
{
    // A null text means this result and role call for no warning.
    if (const char16_t* text = KickWarningText(result, g_GlobalData.OwnRoomUser.roleWord))
        m_room.Lines().ShowSystemMessage(text, -1);
    return 0;
}

LRESULT CRoomNoticeHandlers::OnTreasurePoolMsg(WPARAM value, LPARAM)
{
    // Going through DWORD keeps the low 32 bits on 64-bit builds too, so 0xFFFFFFFF arrives as -1.
    m_room.SetTreasurePool(static_cast<LONG>(static_cast<DWORD>(value)));
    if (m_room.GetSafeHwnd())
        m_room.Invalidate(FALSE);
    return 0;
}

// Only the Rv partner's rooms count their guests.
LRESULT CRoomNoticeHandlers::OnGuestCount(WPARAM, LPARAM count)
{
    // The partner is the second table entry, so it needs more than one entry to exist. Without the
    // test for 0 below, a room with partner id 0 would match a missing partner.
    const LONG rv = g_GlobalData.PartnerSiteCount > 1 ? g_GlobalData.PartnerSites[1].id : 0;
    CWndUserBar* bar = m_room.m_pUserBar;
    if (rv != 0 && m_room.m_nPartnerId == rv && bar && bar->GetSafeHwnd())
        bar->SetGuestCount(static_cast<int>(count));
    return 0;
}

LRESULT CRoomNoticeHandlers::OnUserRankMsg(WPARAM kind, LPARAM record)
{
    // The parameter carries a pointer to a whole RoomUserRecord that has to stay valid during the
    // call; the room is given a copy, and null is ignored.
    if (record) {
        RoomUserRecord copy;
        std::memcpy(&copy, reinterpret_cast<const void*>(record), sizeof copy);
        m_room.OnUserRankChanged(copy, static_cast<int>(kind));
    }
    return 0;
}

LRESULT CRoomNoticeHandlers::OnServerTimer(WPARAM value, LPARAM remaining)
{
    // The two parameters are unrelated: the second is the countdown, the first the special
    // package's remaining count.
    m_room.SetCountdown(static_cast<LONG>(remaining));
    m_room.SetSpecialPackageLeft(static_cast<LONG>(value));
    return 0;
}

LRESULT CRoomNoticeHandlers::OnAVPanelCommand(WPARAM seat, LPARAM target)
{
    m_room.OnFansMicLeft(seat, target);
    return 0;
}

LRESULT CRoomNoticeHandlers::OnMicStateChanged(WPARAM op, LPARAM userId)
{
    // The operation codes are those of CRoomPrivateMics::OnVideo, which opens or closes the user's
    // popup.
    m_room.m_privateMics.OnVideo(static_cast<int>(op), static_cast<LONG>(userId));
    return 0;
}

LRESULT CRoomNoticeHandlers::OnCloseRoomPopup(WPARAM, LPARAM)
{
    m_room.m_horns.DestroyDialog();
    return 0;
}

// The pictures are committed, the pages show them and the version waiting
// is stored.
LRESULT CRoomNoticeHandlers::OnStageResDone(WPARAM, LPARAM)
{
    m_room.m_catalogue.OnPicturesDone();
    return 0;
}

LRESULT CRoomNoticeHandlers::OnStageResFailed(WPARAM, LPARAM)
{
    // On failure the pictures are only released; the step that commits them is not run.
    m_room.m_catalogue.ReleasePictures();
    return 0;
}
