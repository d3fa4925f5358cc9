/*
 * Carries the horn dialog's requests to the parts of the room window: texts to its lines, package
 * props to its horns, and plain horns and chat to the connection. The integer results of the send
 * calls come back as bool, true for any non-zero value.
 */
#include "room_horn_host.h"

#include "player_dlg.h"
#include "room_message_box.h"

CWnd* CRoomHornHost::RoomWindow() { return &m_room; }
LONG CRoomHornHost::RoomId() const { return m_room.GetConnection().GetRoomId(); }
void CRoomHornHost::ShowSystemText(const CString& text) { m_room.Lines().ShowSystemText(text); }
void CRoomHornHost::ShowSystemMessage(const CString& text, int kind) { m_room.Lines().ShowSystemMessage(text, kind); }

bool CRoomHornHost::FindRoomUser(LONG userId, CString& name) const
{
    WCHAR found[32] = {};
    if (!m_room.Users().GetUserInfo(userId, found, nullptr, nullptr))
        return false;
    // A name may fill all 32 units without a zero, so the bound is tested before the element is
    // read and found[32] is never touched.
    int length = 0;
    while (length < 32 && found[length])
        ++length;
    // Set only on success; for an unknown user the caller's name stays as it was.
    name = CString(found, length);
    return true;
}

void CRoomHornHost::SendHorn(const BYTE* record, LONG length, int kind)
{
    m_room.GetConnection().SendHorn(reinterpret_cast<const WCHAR*>(record), length, kind);
}

bool CRoomHornHost::SendChat(const BYTE* record, LONG length, LONG target, LONG target2)
{
    return m_room.GetConnection().SendChat(record, length, target, target2) != 0;
}

void CRoomHornHost::AddRoomChat(const BYTE* record540)
{
    m_room.Lines().AddRoomChat(reinterpret_cast<const RoomChatRecord*>(record540));
}

bool CRoomHornHost::SendPackageHornRequest(LONG roomId, const std::string& json)
{
    // The length is the byte count of the JSON without its closing zero. Outside a room the horns
    // part answers 0, which the dialog sees as false.
    return m_room.Horns().SendPackageHornRequest(roomId, json.c_str(), static_cast<LONG>(json.size())) != 0;
}

bool CRoomHornHost::SendPackageFlyScreenRequest(LONG roomId, const std::string& json)
{
    return m_room.Horns().SendPackageFlyScreenRequest(roomId, json.c_str(), static_cast<LONG>(json.size())) != 0;
}

void CRoomHornHost::SendRoomData(const void* data, LONG length, LONG type) { m_room.SendRoomData(data, length, type); }

int CRoomHornHost::AskUser(const CString& text, UINT flags) { return RoomMessageBox(text, flags, &m_room); }
