/*
 * Forwards the special props' calls to the room window, reaching its chat lines, user lookups and
 * room connection through the one CPlayerDlg reference. It keeps no state of its own, so the room
 * must outlive it. The work done here is turning strings and byte vectors into the pointer and
 * length pairs the connection takes.
 */
#include "room_special_gift_link.h"

#include "player_dlg.h"

CWnd* CRoomSpecialGiftLink::RoomWindow() { return &m_room; }
void CRoomSpecialGiftLink::ShowSystemText(const CString& text) { m_room.Lines().ShowSystemText(text); }
void CRoomSpecialGiftLink::ShowSystemMessage(const CString& text, int kind) { m_room.Lines().ShowSystemMessage(text, kind); }

int CRoomSpecialGiftLink::GetUserInfo(LONG userId, WCHAR* name, DWORD* flags, LONG* word2) const
{
    return m_room.Users().GetUserInfo(userId, name, flags, word2);
}

LONG CRoomSpecialGiftLink::GetCurrentRoomId() const { return m_room.GetConnection().GetRoomId(); }
const CString& CRoomSpecialGiftLink::GetRoomTitle() const { return m_room.GetRoomTitle(); }
LONG CRoomSpecialGiftLink::GetPartnerId() const { return m_room.GetPartnerId(); }
CWndStageBar* CRoomSpecialGiftLink::GetGiftBar() const { return m_room.GetGiftBar(); }
CWndUserBar* CRoomSpecialGiftLink::GetUserBar() const { return m_room.GetUserBar(); }

void CRoomSpecialGiftLink::SendGiftRequest(const GiftRequestBytes& request, int flag)
{
    GiftRequestBytes copy = request; // the connection writes the room id into it
    m_room.GetConnection().SendGift(copy.data(), flag);
}

void CRoomSpecialGiftLink::RequestFindUser(LONG userId) { m_room.GetConnection().RequestFindUser(userId); }

void CRoomSpecialGiftLink::SendFireworks(LONG roomId, const std::string& json, LONG receiverClass)
{
    // The length is in bytes and leaves out the terminating zero; a character encoded in three
    // bytes counts as three.
    m_room.GetConnection().SendFireworks(roomId, json.c_str(), static_cast<LONG>(json.size()), receiverClass);
}

void CRoomSpecialGiftLink::SetStage(LONG roomId, const std::vector<BYTE>& record)
{
    // The record goes out as raw bytes with an explicit length, so zero bytes inside it do not end
    // it.
    m_room.GetConnection().SetStage(roomId, reinterpret_cast<const char*>(record.data()),
                                    static_cast<LONG>(record.size()));
}

void CRoomSpecialGiftLink::ExchangePoints(LONG points) { m_room.GetConnection().ExchangePoints(points); }
