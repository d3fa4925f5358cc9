/*
 * Connects the gift rules to a live room window and the global data. With a null m_room, calls
 * that need the window do nothing or answer false, 0 or an empty text. Catalogue and tally reads
 * hold the catalogue lock, while RequestHallText goes to the room host and needs no window.
 * CurrentGiftViewer gathers the viewer's own values, and FindRoomWindow climbs from a child window
 * to its room.
 */
#include "room_gift_adapter.h"

#include "gift_catalogue.h"
#include "global_data.h"
#include "message_box.h"
#include "room_host.h"
#include "room_message_box.h"
#include "room_panel_hosts.h"
#include "text_utils.h"

#include <mutex>

void CRoomGiftAdapter::ShowSystemText(const CString& text)
{
    if (m_room)
        m_room->ShowSystemText(text);
}

void CRoomGiftAdapter::ShowSystemMessage(const CString& text, int kind)
{
    if (m_room)
        m_room->ShowSystemMessage(text, kind);
}

// Any answer other than OK counts as a no.
bool CRoomGiftAdapter::Confirm(const CString& text) { return RoomMessageBox(text, MB_OKCANCEL, m_owner) == IDOK; }

void CRoomGiftAdapter::Notify(const CString& text) { RoomMessageBox(text, MB_OK, nullptr); }

bool CRoomGiftAdapter::GetUserName(LONG userId, CString& name)
{
    // On failure name keeps the caller's value; PackedGiftNames relies on this to leave a missing
    // user's name empty.
    WCHAR buffer[32] = {};
    if (!m_room || !m_room->GetUserInfo(userId, buffer, nullptr, nullptr))
        return false;
    name = FieldText(buffer);
    return true;
}

bool CRoomGiftAdapter::GetPropInfo(LONG propId, PropInfo& out)
{
    // Held over both the null test and the search, so code that swaps the catalogue under this
    // lock cannot do so in between.
    std::lock_guard<CCriticalSection> lock(g_GlobalData.GetCatalogueLock());
    return g_GlobalData.CurrentProps && FindProp(*g_GlobalData.CurrentProps, propId, out);
}

LONG CRoomGiftAdapter::SentValue(LONG propId, LONG userId)
{
    std::lock_guard<CCriticalSection> lock(g_GlobalData.GetCatalogueLock());
    // The first record of the pair decides. valueA is the sent side, the same field that fills the
    // sent rows of the gift records.
    for (const UserDatRecord& r : g_GlobalData.UserDatRecords)
        if (r.propId == propId && r.secondKey == userId)
            return static_cast<LONG>(r.valueA);
    return 0;
}

void CRoomGiftAdapter::SendGift(const GiftRequestBytes& request, int flag)
{
    if (!m_room)
        return;
    m_room->SendGiftRequest(request, flag);
}

void CRoomGiftAdapter::RequestFindUser(LONG userId)
{
    if (m_room)
        m_room->RequestFindUser(userId);
}

LONG CRoomGiftAdapter::GetRoomId() { return m_room ? m_room->GetCurrentRoomId() : 0; }

CString CRoomGiftAdapter::GetRoomTitle() { return m_room ? m_room->GetRoomTitle() : CString(); }

void CRoomGiftAdapter::SendFireworks(LONG roomId, const std::string& json, LONG receiverClass)
{
    if (m_room)
        m_room->SendFireworks(roomId, json, receiverClass);
}

void CRoomGiftAdapter::RequestHallText(LONG roomId)
{
    GetRoomHost().RequestGiftBarText(roomId);
}

void CRoomGiftAdapter::SetStage(LONG roomId, const std::vector<BYTE>& record)
{
    if (m_room)
        m_room->SetStage(roomId, record);
}

void CRoomGiftAdapter::ExchangePoints(LONG points)
{
    if (m_room)
        m_room->ExchangePoints(points);
}

// Returns a snapshot: the balance and word filter do not follow later changes, so take a new one
// for each send.
SpecialGiftViewer CurrentGiftViewer()
{
    SpecialGiftViewer v;
    const HallUserRecord& user = g_GlobalData.CurrentUser;
    // The room's id for the viewer comes first; the hall's id stands in while the room's is 0. The
    // role word below has no such fallback.
    v.userId = g_GlobalData.OwnRoomUser.userId != 0 ? g_GlobalData.OwnRoomUser.userId : user.userId;
    v.name = FieldText(user.nickName);
    v.money = user.dotMoney;
    v.roleWord = g_GlobalData.OwnRoomUser.roleWord;
    v.wordFilter = g_GlobalData.WordFilter;
    return v;
}

ISpecialGiftRoomWindow* FindRoomWindow(CWnd* window)
{
    // Starts with the window itself. One that has panel hosts but no gift room is passed over and
    // the climb goes on to its parent.
    for (CWnd* w = window; w; w = w->GetParent())
        if (IRoomPanelHosts* room = PanelHostsOf(w); room && room->SpecialGiftRoom())
            return room->SpecialGiftRoom();
    return nullptr;
}
