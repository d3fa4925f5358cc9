/*
 * Answers the horn bar from the room window at the moment of the call, and turns the bar's actions
 * into calls on the window's gift and horn parts. A gift horn is read into a notice, given its
 * names and then shown.
 */
#include "room_horn_bar_link.h"

#include "gift_notice_record.h"
#include "player_dlg.h"
#include "room_viewer_state.h"

#include <algorithm>
#include <iterator>

DWORD CRoomHornBarLink::GetHornRoomId() const { return static_cast<DWORD>(m_room.GetConnection().GetRoomId()); }
LONG CRoomHornBarLink::GetHornRoomPartner() const { return m_room.GetPartnerId(); }

bool CRoomHornBarLink::GetHornPropPicture(DWORD propId, CString& picture) const
{
    PropInfo prop{};
    // Id 0 fails without a lookup, and on any failure picture keeps what the caller had in it.
    if (propId == 0 || !m_room.GetPropInfo(static_cast<LONG>(propId), prop))
        return false;
    // The path may fill its array without a closing zero, so the search is bounded by the array's
    // end and the length is passed explicitly.
    picture = CString(prop.GIFPATH, static_cast<int>(std::find(std::begin(prop.GIFPATH), std::end(prop.GIFPATH), 0) -
                                                     std::begin(prop.GIFPATH)));
    return true;
}

void CRoomHornBarLink::ShowHornGift(const BYTE (&record)[68])
{
    GiftNotice notice;
    if (!ReadGiftNotice(record, sizeof record, notice))
        return;
    // The horn carries the gift's fixed part only: its names are the room's.
    notice.sender = m_room.GetRoomUserName(notice.record.senderId);
    notice.receiver = m_room.GetRoomUserName(notice.record.receiverId);
    m_room.Gifts().ShowGift(notice, 0);
}

void CRoomHornBarLink::ShowHornSystemText(const CString& text) { m_room.ShowSystemText(text); }
LONG CRoomHornBarLink::GetHornMicUserId() const { return m_room.GetMicUserId(1); }

void CRoomHornBarLink::OpenHornDialog(bool newStyle)
{
    // The style must be set before ShowDialog, which reads it only when it makes a dialog. False
    // leaves an earlier choice in force.
    if (newStyle)
        m_room.Horns().SetNewDialog(1);
    m_room.Horns().ShowDialog(1, 0);
}

bool CRoomHornBarLink::IsHornRoomSoundOff() const { return g_RoomViewer().HornSoundOff != 0; }

void CRoomHornBarLink::ShowHornRoomMenu(CWnd*)
{
    CPoint at;
    ::GetCursorPos(&at);
    m_room.ShowRoomSettingsMenu(at.x, at.y);
}
