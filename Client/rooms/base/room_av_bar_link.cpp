/*
 * Passes the calls of the video bars on to the room dialog, so that the bars know only the
 * IAVBarRoom interface. It holds the dialog by reference and keeps no state of its own, so the
 * dialog must outlive it. The latency report is the exception to plain forwarding: it checks for
 * muting and builds its chat record here.
 */
#include "room_av_bar_link.h"

#include "player_dlg.h"
#include "room_message_box.h"

#include <cstring>

CWnd* CRoomAVBarLink::RoomWindow() { return &m_room; }
int CRoomAVBarLink::GetRoomKind() const { return m_room.GetRoomKind(); }
const RoomUserRecord* CRoomAVBarLink::FindUser(LONG userId) const { return m_room.Users().FindUser(userId); }

int CRoomAVBarLink::GetUserInfo(LONG userId, WCHAR* name, DWORD* flags, LONG* word2) const
{
    return m_room.Users().GetUserInfo(userId, name, flags, word2);
}

void CRoomAVBarLink::SelectChatTarget(const CString& name, LONG userId, int giftFlag, int listFlag)
{
    m_room.SelectChatTarget(name, userId, giftFlag, listFlag);
}

void CRoomAVBarLink::StartPrivateChat(int on) { m_room.Lines().StartPrivateChat(on); }

// The third argument is not used; the dialog's gift part takes just the name and the user.
void CRoomAVBarLink::SelectGiftTarget(const CString& name, LONG userId, int)
{
    m_room.Gifts().SelectGiftTarget(name, userId);
}

void CRoomAVBarLink::SelectUserRow(LONG userId) { m_room.Users().SelectUserRow(userId); }
void CRoomAVBarLink::ShowSystemText(const CString& text) { m_room.Lines().ShowSystemText(text); }
void CRoomAVBarLink::ShowSystemMessage(const CString& text, int kind) { m_room.Lines().ShowSystemMessage(text, kind); }
bool CRoomAVBarLink::Confirm(const CString& text) { return AskRoomQuestion(text, &m_room); }
void CRoomAVBarLink::MicRequest(const MicRequestRecord& record) { m_room.GetConnection().MicRequest(&record); }

void CRoomAVBarLink::SendLatencyReport(LONG value)
{
    if (m_room.IsMuted())
        return;
    // Kind at 0, length at 2, value at 4. The length counts the header too: 2 + 2 + 4 is 8.
    BYTE record[8] = {};
    const WORD kind = 264, length = 8;
    std::memcpy(record, &kind, 2);
    std::memcpy(record + 2, &length, 2);
    std::memcpy(record + 4, &value, 4);
    m_room.GetConnection().SendChat(record, 8, 0, 0);
}

void CRoomAVBarLink::SendAVReport(LONG value, LONG userId, int seat)
{
    m_room.GetConnection().SendAVReport(value, userId, seat);
}

HMODULE CRoomAVBarLink::GetAVModule() const { return m_room.AV().Module(); }
IGiftRoom& CRoomAVBarLink::GiftRoom() { return m_room.Links().gift; }
