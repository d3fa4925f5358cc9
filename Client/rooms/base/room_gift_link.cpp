/*
 * Gives the gift windows their view of the room: users and seats, the connection's JSON requests,
 * and the dialogs a gift can open. Prop details come from the gift bar, not from the room's
 * catalogue. Special props, gift records, point exchange and gift sending all go through
 * SpecialGiftRoom, which is dereferenced unchecked and so must exist by then. The money notice is
 * one hook shared by all rooms.
 */
#include "room_gift_link.h"

#include "player_dlg.h"
#include "room_message_box.h"
#include "special_prop_entry.h"
#include "stage_bar.h"

namespace {

// A static inside the function is built on first use, so the hook can be set during start-up
// whatever order other globals are built in.
CRoomGiftLink::MoneyNotice& MoneyNoticeHook()
{
    static CRoomGiftLink::MoneyNotice hook;
    return hook;
}

} // namespace

void CRoomGiftLink::SetMoneyNotice(MoneyNotice ask) { MoneyNoticeHook() = std::move(ask); }

CWnd* CRoomGiftLink::RoomWindow() { return m_room.GetSafeHwnd() ? &m_room : nullptr; }

void CRoomGiftLink::ShowSystemText(const CString& text) { m_room.Lines().ShowSystemText(text); }

void CRoomGiftLink::ShowSystemMessage(const CString& text, int kind) { m_room.Lines().ShowSystemMessage(text, kind); }

bool CRoomGiftLink::GetRoomUser(LONG userId, CString& name)
{
    WCHAR nick[32] = {};
    // On failure the caller's name is left as it was.
    if (!m_room.Users().GetUserInfo(userId, nick, nullptr, nullptr))
        return false;
    name = nick;
    return true;
}

std::vector<LONG> CRoomGiftLink::GetRoomUserIds()
{
    std::vector<LONG> ids(1024);
    // Shrinks the 1024 slots to the ids received: a count of 3 leaves 3. A negative count becomes
    // 0 first, since cast to size_t it would ask for an enormous vector.
    ids.resize(static_cast<size_t>(std::max(0, m_room.Users().GetUserList(ids.data(), static_cast<int>(ids.size())))));
    return ids;
}

LONG CRoomGiftLink::FindUserIdByName(const CString& name) { return m_room.Users().FindUserIdByName(name, 0); }

LONG CRoomGiftLink::GetMicUserId(int seat) { return m_room.GetMicUserId(seat); }

bool CRoomGiftLink::GetPropInfo(LONG propId, PropInfo& out)
{
    CWndStageBar* bar = m_room.GetGiftBar();
    // With no gift bar, or one whose window does not exist, the prop counts as unknown and out is
    // not touched.
    return bar && bar->GetSafeHwnd() && bar->GetPropInfo(propId, out) != 0;
}

LONG CRoomGiftLink::GetRoomNumber() { return m_room.GetRoomNumber(); }

LONG CRoomGiftLink::GetCurrentRoomId() { return m_room.GetConnection().GetRoomId(); }

LONG CRoomGiftLink::GetManagerId() { return m_room.GetManagerId(); }

int CRoomGiftLink::GetRoomKind() { return m_room.GetRoomKind(); }

void CRoomGiftLink::SendGift(const GiftRequestBytes& request, int flag)
{
    m_room.SpecialGiftRoom()->SendGiftRequest(request, flag);
}

void CRoomGiftLink::SendJsonRequest(const std::string& json, LONG receiverId)
{
    m_room.GetConnection().SendJsonRequest(m_room.GetRoomNumber(), json.data(), static_cast<LONG>(json.size()),
                                           receiverId);
}

void CRoomGiftLink::OpenPackageHorn(int packageMode)
{
    // Set first, so that it is in place when ShowDialog runs.
    m_room.Horns().SetNewDialog(1);
    m_room.Horns().ShowDialog(1, packageMode);
}

void CRoomGiftLink::OpenSpecialProp(const PropInfo& prop, LONG receiverId, bool fromPackage)
{
    OpenSpecialPropDialog(*m_room.SpecialGiftRoom(), prop, receiverId, fromPackage);
}

void CRoomGiftLink::OpenGiftRecords() { OpenGiftRecordsDialog(*m_room.SpecialGiftRoom()); }

void CRoomGiftLink::OpenPointExchange() { OpenPointExchangeDialog(*m_room.SpecialGiftRoom()); }

bool CRoomGiftLink::Ask(const CString& question) { return AskRoomQuestion(question, &m_room); }

bool CRoomGiftLink::AskMoneyNotice(const CString& lead, const CString& receiver, const CString& gift)
{
    // A hook that was never set, or was set empty, tests false and the room's own question is
    // asked. That one joins the three texts without separators, so any spacing must already be in
    // them.
    if (MoneyNoticeHook())
        return MoneyNoticeHook()(&m_room, lead, receiver, gift);
    return AskRoomQuestion(lead + receiver + gift + u"?", &m_room);
}
