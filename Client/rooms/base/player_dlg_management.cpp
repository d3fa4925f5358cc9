// The room window as the management commands and their results see it, the
// kicked, muted and mic-result notices, and the IP lookup's window side.
#include "player_dlg.h"

#include "chat_escape.h"
#include "dialog_kick_box.h"
#include "gift_show_text.h"
#include "global_data.h"
#include "management_commands.h"
#include "payload_reads.h"
#include "user_menu_ids.h"
#include "user_rights.h"
#include "wnd_user_bar.h"

#include <cstring>

namespace {

using R = CUserRights;

bool IsSelf(LONG userId) { return g_GlobalData.IsCurrentUserId(static_cast<DWORD>(userId)) != 0; }

ChatMsgRecord RoomLine(const CString& text) { return MakeChatMsgRecord(-1, 0, text); }

} // namespace

RoomViewer CPlayerDlg::GetViewer() const
{
    RoomViewer v;
    v.role = g_GlobalData.OwnRoomUser.roleWord;
    v.badgeWord = static_cast<DWORD>(g_GlobalData.OwnRoomUser.eventWordB);
    v.hallUserId = static_cast<DWORD>(g_GlobalData.CurrentUser.userId);
    v.roomUserId = static_cast<DWORD>(g_GlobalData.OwnRoomUser.userId);
    v.accountRole = g_GlobalData.CurrentUser.roleWord;
    v.micState = static_cast<DWORD>(g_GlobalData.OwnRoomUser.stateBits);
    return v;
}

DWORD CPlayerDlg::GetViewerExtraFlags() const { return static_cast<DWORD>(g_GlobalData.CurrentUser.extraFlags); }

const RoomUserRecord* CPlayerDlg::FindUser(LONG userId) const
{
    RoomUserRecord copy;
    if (userId == 0 || !m_connection.GetUser(userId, &copy))
        return nullptr;
    return &(m_foundUsers[userId] = copy);
}

UserMenuContext CPlayerDlg::MakeMenuContext() const
{
    UserMenuContext c;
    c.viewer = GetViewer();
    c.roomKind = m_nRoomKind;
    c.layoutRule = [this](UINT id) { return LayoutMenuRule(id); };
    for (int seat = 1; seat <= 3; ++seat)
        c.micUserIds[seat - 1] = static_cast<DWORD>(GetMicUserId(seat));
    c.vipPrivateSeats = static_cast<int>(m_privateMics.Seats().Count(false));
    c.consentPrivateSeats = static_cast<int>(m_privateMics.Seats().Count(true));
    const bool targetIsViewer = g_GlobalData.IsCurrentUserId(static_cast<DWORD>(m_menuTarget.userId)) != 0;
    c.canWatchPrivateMic = CanWatchPrivateMic(c.viewer.role, targetIsViewer, m_menuTarget, m_privateMics.Seats());
    c.needsWatchRequest = ::NeedsWatchRequest(c.viewer.role, &m_menuTarget, m_privateMics.IsPopupOpenFor(m_menuTarget.userId),
                                              m_privateMics.Seats());
    c.viewerHoldsVipPrivateSeat = m_privateMics.Seats().Find(false, g_GlobalData.CurrentUser.userId).has_value();
    c.privateMicOpen = m_privateMics.IsOffered();
    return c;
}

CString CPlayerDlg::VisibleNameOf(LONG userId) const
{
    const RoomUserRecord* user = FindUser(userId);
    if (!user || R::IsInvisible(user->roleWord))
        return CString();
    return RoomUserName(*user);
}

CString CPlayerDlg::GetRoomUserName(LONG userId) const
{
    const RoomUserRecord* user = FindUser(userId);
    return user ? RoomUserName(*user) : CString();
}

CString CPlayerDlg::AnonymousNameOf(LONG userId, bool hidden) const
{
    const RoomUserRecord* user = FindUser(userId);
    GiftParty party{userId, user != nullptr, user ? RoomUserName(*user) : CString(), user ? user->roleWord : 0, hidden};
    const GiftViewer viewer{g_GlobalData.CurrentUser.userId, g_GlobalData.OwnRoomUser.roleWord,
                            static_cast<DWORD>(g_GlobalData.CurrentUser.extraFlags)};
    return AnonymousGiftName(party, viewer);
}

void CPlayerDlg::MicRequest(const MicRequestRecord& record) { m_connection.MicRequest(&record); }

// The header's status switch: the server answers with the new state.
void CPlayerDlg::OnInvisible()
{
    m_connection.SetInvisible(R::IsInvisible(g_GlobalData.CurrentUser.roleWord) ? 0 : 1);
}

void CPlayerDlg::OnBalanceChanged()
{
    m_gifts.RefreshBalance();
    g_GlobalData.Notices.BalanceChanged.Notify();
}

// Kicked, muted and mic results. The manager is named only while visible in
// the room; every name is escaped, the lines being HTML.

void CPlayerDlg::OnKickNotice(const BYTE* p, size_t size)
{
    const LONG managerId = ReadPayload32(p, size, 0), targetId = ReadPayload32(p, size, 8),
               kind = ReadPayload32(p, size, 12);
    // Named before leaving, which empties the user table.
    const CString plain = VisibleNameOf(managerId);
    const CString name = EscapeHtml(plain);
    const bool named = !name.IsEmpty();
    if (IsSelf(targetId)) {
        m_visit.LeaveRoom();
        if (kind == 0) {
            ShowSystemText(named ? CString(FormatText(u"您被管理员%s(%d)请出房间，20分钟内不得再次进入本房间！",
                                                      name.GetString(), managerId))
                                 : CString(u"您被管理员请出房间，20分钟内不得再次进入本房间！"));
            return;
        }
        // The box shows plain text.
        CDialogKickBox box(this);
        box.SetMessage(named ? CString(FormatText(u"您被管理员%s(%d)请出客户端，需要重新登陆！", plain.GetString(),
                                                  managerId))
                             : CString(u"您被管理员请出客户端，需要重新登陆！"),
                       0);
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
    const ChatMsgRecord record = RoomLine(text);
    AddChatMessage(&record, 0);
}

void CPlayerDlg::OnMuteNotice(const BYTE* p, size_t size)
{
    const LONG managerId = ReadPayload32(p, size, 0), targetId = ReadPayload32(p, size, 8);
    const CString name = EscapeHtml(VisibleNameOf(managerId));
    const bool named = !name.IsEmpty();
    CString text;
    if (IsSelf(targetId)) {
        text = named ? FormatText(u"您被管理员%s(%d)禁言30分钟！", name.GetString(), managerId)
                     : CString(u"您被管理员禁言30分钟！");
        if (!(g_GlobalData.OwnRoomUser.eventWordB & 0x1))
            g_GlobalData.OwnRoomUser.stateBits |= 0x1;
    } else {
        text = named ? FormatText(u"(%d)被管理员%s(%d)禁言30分钟！", targetId, name.GetString(), managerId)
                     : FormatText(u"(%d)被管理员禁言30分钟！", targetId);
    }
    if (auto changed = m_connection.SetUserFlags2(targetId, 0, 0x1); changed && m_pUserBar)
        m_pUserBar->UpdateUser(*changed);
    const ChatMsgRecord record = RoomLine(text);
    AddChatMessage(&record, 0);
}

void CPlayerDlg::OnUnmuteNotice(const BYTE* p, size_t size)
{
    const LONG managerId = ReadPayload32(p, size, 0), targetId = ReadPayload32(p, size, 8);
    const CString name = EscapeHtml(VisibleNameOf(managerId));
    const bool named = !name.IsEmpty();
    CString text;
    if (IsSelf(targetId)) {
        text = named ? FormatText(u"管理员%s(%d)允许您发言了！", name.GetString(), managerId)
                     : CString(u"管理员允许您发言了！");
        if (g_GlobalData.OwnRoomUser.eventWordB & 0x1)
            g_GlobalData.OwnRoomUser.stateBits &= ~0x1;
    } else {
        text = named ? FormatText(u"(%d)被管理员%s(%d)解除禁言了！", targetId, name.GetString(), managerId)
                     : FormatText(u"(%d)被管理员解除禁言了！", targetId);
    }
    if (auto changed = m_connection.SetUserFlags2(targetId, 0x1, 0); changed && m_pUserBar)
        m_pUserBar->UpdateUser(*changed);
    const ChatMsgRecord record = RoomLine(text);
    AddChatMessage(&record, 0);
}

void CPlayerDlg::OnMicRequestResult(const BYTE* p, size_t size)
{
    if (size < 20)
        return;
    const MicRequestRecord request{ReadPayload32(p, size, 0), ReadPayload32(p, size, 4), ReadPayload32(p, size, 8),
                                   ReadPayload32(p, size, 12)};
    const LONG result = ReadPayload32(p, size, 16);
    const LONG op = request.operation;
    if (result == 0) {
        if (op == 4)
            AskMicConsent(request.ownId);
        else if (op < 5 || op > 7)
            OnHostMicEvent(request, 1);
        return;
    }
    if (request.targetId == request.ownId) {
        ShowSystemText(op == 2 ? u"您请求上麦主持失败了!" : op == 3 ? u"您请求下麦停止主持失败了!" : u"");
        return;
    }
    const RoomUserRecord* target = FindUser(request.targetId);
    if (!target)
        return;
    const CString name = EscapeHtml(RoomUserName(*target));
    if (op == 2)
        ShowSystemText(FormatText(u"您请求让%s(%d)上麦主持失败了!", name.GetString(), request.targetId));
    else if (op == 3)
        ShowSystemText(FormatText(u"您请求让%s(%d)下麦停止主持失败了!", name.GetString(), request.targetId));
    else
        ShowSystemText(CString());
}

// The chat rules as the room server stored them.
RoomChatSettings CPlayerDlg::GetRoomSettings() const
{
    RoomChatSettings settings{};
    m_connection.GetRoomSettings(&settings);
    return settings;
}
