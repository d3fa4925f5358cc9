/*
 * Lets user management read the room and act on it through the room window. Commands leave through
 * the connection, while their local effects go to the user bar, the connection's user records and
 * the viewer's own data in the globals. For a role change the order matters: the bar is told
 * first, then the user's record is changed, and last the result is copied to the globals if the
 * user is the viewer.
 */
#include "room_management_link.h"

#include "clipboard.h"
#include "global_data.h"
#include "player_dlg.h"
#include "room_message_box.h"
#include "stage_bar.h"
#include "wnd_user_bar.h"

#include <cstring>

namespace {

bool IsViewerId(LONG userId) { return g_GlobalData.IsCurrentUserId(static_cast<DWORD>(userId)) != 0; }

// A bar object can exist without a window, so both are tested before it is called.
bool IsOpen(const CWnd* bar) { return bar && bar->GetSafeHwnd(); }

} // namespace

RoomViewer CRoomManagementLink::GetViewer() const { return m_room.Users().GetViewer(); }

CString CRoomManagementLink::GetViewerNick() const
{
    // The array is taken at its full 32 units, which needs no closing zero, and the way through
    // c_str then cuts the text at the first zero.
    return CString(g_GlobalData.CurrentUser.nickName, 32).str().c_str();
}

DWORD CRoomManagementLink::GetViewerExtraFlags() const { return m_room.Users().GetViewerExtraFlags(); }
LONG CRoomManagementLink::GetCurrentRoomId() const { return m_room.GetConnection().GetRoomId(); }
const RoomUserRecord* CRoomManagementLink::FindUser(LONG userId) const { return m_room.Users().FindUser(userId); }
LONG CRoomManagementLink::GetMicUserId(int seat) const { return m_room.GetMicUserId(seat); }

bool CRoomManagementLink::Confirm(const CString& text) { return AskRoomQuestion(text, &m_room); }

void CRoomManagementLink::ShowSystemMessage(const CString& html, int kind) { m_room.Lines().ShowSystemMessage(html, kind); }

void CRoomManagementLink::ShowSystemText(const CString& html) { m_room.Lines().ShowSystemText(html); }

void CRoomManagementLink::CopyToClipboard(const CString& text) { SetClipboardUnicodeText(text); }

void CRoomManagementLink::KickUser(const UserCommandRecord& record)
{
    // The two types are distinct but must share one layout. The copy takes the size of the target,
    // so UserCommandRecord must be at least as large, and a field changed in one has to change in
    // the other.
    RoomUserCommand command;
    std::memcpy(&command, &record, sizeof command);
    m_room.GetConnection().KickUser(&command);
}

void CRoomManagementLink::MuteUser(const UserCommandRecord& record)
{
    // The same layout rule as in KickUser applies.
    RoomUserCommand command;
    std::memcpy(&command, &record, sizeof command);
    m_room.GetConnection().MuteUser(&command);
}

void CRoomManagementLink::UnmuteUser(const UnmuteCommandRecord& record)
{
    // Unmuting has its own pair of types, which must match each other in the same way.
    RoomUnmuteCommand command;
    std::memcpy(&command, &record, sizeof command);
    m_room.GetConnection().UnmuteUser(&command);
}

void CRoomManagementLink::MicRequest(const MicRequestRecord& record) { m_room.GetConnection().MicRequest(&record); }

void CRoomManagementLink::SetManager(LONG targetId, LONG operation)
{
    m_room.GetConnection().SetManager(targetId, operation);
}

void CRoomManagementLink::SetTempManager(LONG operation, LONG targetId)
{
    // The operation comes first here but second in SetManager. Both values are LONG, so swapped
    // arguments would still compile.
    m_room.GetConnection().SetTempManager(operation, targetId);
}

void CRoomManagementLink::AddToBlacklist(LONG targetId, LONG operation)
{
    m_room.GetConnection().AddToBlacklist(targetId, operation);
}

void CRoomManagementLink::QueryUserIp(LONG targetId) { m_room.GetConnection().QueryUserIp(targetId); }
void CRoomManagementLink::SetInvisible(LONG on) { m_room.GetConnection().SetInvisible(on); }

void CRoomManagementLink::ApplyRoleChange(LONG userId, int changeCode)
{
    // Other codes must stop here, since the arithmetic below would accept them: 7 would set 0x2
    // and 0 would clear 0x8.
    if (changeCode < 1 || changeCode > 6)
        return;
    // The bar judges the change on the table's record, so it goes first.
    if (CWndUserBar* bar = m_room.GetUserBar(); IsOpen(bar))
        bar->OnManagerChanged(userId, changeCode);
    // The codes come in pairs, one pair for each bit, where the odd code sets it and the even one
    // clears it. Code 3 gives bit 0x10 with clear 0 and set 0x10; code 6 gives bit 0x2 with clear
    // 0x2 and set 0. Codes 5 and 6 go to SetUserFlags2, the others to SetUserFlags.
    const LONG bit = changeCode <= 2 ? 0x8 : changeCode <= 4 ? 0x10 : 0x2;
    const LONG clear = changeCode % 2 == 1 ? 0 : bit, set = bit - clear;
    CRoomConnection& connection = m_room.GetConnection();
    std::optional<RoomUserRecord> changed =
        changeCode <= 4 ? connection.SetUserFlags(userId, static_cast<DWORD>(clear), static_cast<DWORD>(set))
                        : connection.SetUserFlags2(userId, clear, set);
    // Both words are copied whole from the returned record, so the viewer's own copy matches it
    // whichever bit changed. Without a returned record the globals stay as they are.
    if (changed && IsViewerId(userId)) {
        g_GlobalData.OwnRoomUser.roleWord = changed->roleWord;
        g_GlobalData.OwnRoomUser.eventWordB = changed->eventWordB;
    }
}

void CRoomManagementLink::ClearUserMicState(LONG userId) { m_room.GetConnection().ClearUserMicState(userId); }

void CRoomManagementLink::SetUserFlags(LONG userId, DWORD clear, DWORD set)
{
    // Unlike ApplyRoleChange, this method itself neither tells the user bar nor updates the
    // viewer's copy in the globals.
    m_room.GetConnection().SetUserFlags(userId, clear, set);
}

void CRoomManagementLink::SetInvisibleMark(LONG userId, bool on)
{
    CWndUserBar* bar = m_room.GetUserBar();
    // The bar gets bit 0x80 as two masks, what to clear and what to set: 0 and 0x80 for on, 0x80
    // and 0 for off. The user must still be known to the connection, and no flags are stored here.
    if (auto user = m_room.GetConnection().FindUser(userId); user && IsOpen(bar))
        bar->OnInvisibleChanged(&*user, on ? 0 : 0x80, on ? 0x80 : 0);
}

void CRoomManagementLink::OnUserLeft(LONG userId) { m_room.OnUserLeft(0, userId); }
void CRoomManagementLink::OnUserEntered(const RoomUserRecord& record) { m_room.OnUserEntered(record, 0, 1); }
void CRoomManagementLink::RemoveMicQueueUser(const RoomUserRecord& record) { m_room.RemoveMicQueueUser(record); }

void CRoomManagementLink::SetViewerInvisibleBit(bool on)
{
    // The viewer's role word is kept in two places, and both must change or their readers would
    // disagree. Other bits survive: 0x18 becomes 0x98 when on and 0x18 again when off.
    for (DWORD* word : {&g_GlobalData.OwnRoomUser.roleWord, &g_GlobalData.CurrentUser.roleWord})
        *word = on ? (*word | 0x80u) : (*word & ~0x80u);
}

void CRoomManagementLink::UpdateOnlineState() { m_room.UpdateOnlineState(); }

// Storing tells nobody; OnBalanceChanged and ShowStageBarBalances are separate calls for the
// caller to make.
void CRoomManagementLink::StoreFirstBalance(LONG value) { g_GlobalData.CurrentUser.dotMoney = value; }
void CRoomManagementLink::StoreSecondBalance(LONG value) { g_GlobalData.CurrentUser.coins = value; }
LONG CRoomManagementLink::GetFirstBalance() const { return g_GlobalData.CurrentUser.dotMoney; }
void CRoomManagementLink::OnBalanceChanged() { m_room.OnBalanceChanged(); }

void CRoomManagementLink::ShowStageBarBalances(LONG first, LONG second)
{
    if (CWndStageBar* bar = m_room.GetGiftBar(); IsOpen(bar))
        bar->OnBalanceChanged(first, second);
}

// True as soon as the dialog object exists, even while it is hidden or its window could not be
// created.
bool CRoomManagementLink::HasHornDialog() const { return m_room.Horns().Dialog() != nullptr; }
