/*
 * Passes the consent dialog's calls to the room window, its user table and its connection, storing
 * nothing itself.
 */
#include "room_mic_consent_link.h"

#include "player_dlg.h"

CWnd* CRoomMicConsentLink::RoomWindow() { return &m_room; }

int CRoomMicConsentLink::GetUserInfo(LONG userId, WCHAR* name, DWORD* flags, LONG* word2) const
{
    return m_room.Users().GetUserInfo(userId, name, flags, word2);
}

void CRoomMicConsentLink::MicRequest(const MicRequestRecord& record) { m_room.GetConnection().MicRequest(&record); }
