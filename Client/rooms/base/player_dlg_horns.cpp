// What the horn bars and the marquee ask of the room window, and the horn
// and siege records of the room's own making that go to the horn bar.
#include "player_dlg.h"

#include "gift_notice_record.h"
#include "room_viewer_state.h"
#include "skin_manager.h"
#include "wnd_horn_msg_bar.h"
#include "wnd_msg_bar.h"
#include "wnd_user_bar.h"

#include <algorithm>
#include <cstring>
#include <iterator>

bool CPlayerDlg::GetHornPropPicture(DWORD propId, CString& picture) const
{
    PropInfo prop{};
    if (propId == 0 || !GetPropInfo(static_cast<LONG>(propId), prop))
        return false;
    picture = CString(prop.GIFPATH, static_cast<int>(std::find(std::begin(prop.GIFPATH), std::end(prop.GIFPATH), 0) -
                                                     std::begin(prop.GIFPATH)));
    return true;
}

// A gift-show horn carries the gift's fixed part: shown as a gift of the room.
void CPlayerDlg::ShowHornGift(const BYTE (&record)[68])
{
    GiftNotice notice;
    if (!ReadGiftNotice(record, sizeof record, notice))
        return;
    // The horn carries the gift's fixed part only: its names are the room's.
    notice.sender = GetRoomUserName(notice.record.senderId);
    notice.receiver = GetRoomUserName(notice.record.receiverId);
    ShowGift(notice, 0);
}

void CPlayerDlg::OpenHornDialog(bool newStyle)
{
    if (newStyle)
        SetNewHornDialog(1);
    ShowHornDialog(1, 0);
}

bool CPlayerDlg::IsHornRoomSoundOff() const { return g_RoomViewer().HornSoundOff != 0; }

void CPlayerDlg::ShowHornRoomMenu(CWnd*)
{
    CPoint at;
    ::GetCursorPos(&at);
    ShowRoomSettingsMenu(at.x, at.y);
}

void CPlayerDlg::AddHornBarRecord(const BYTE* record, int kind)
{
    if (record && m_pHornBar && m_pHornBar->GetSafeHwnd())
        m_pHornBar->AddHornRecord(record, 1024, kind, 0, 0, 0);
}

// Only a kind-260 record carries a result; the rest of it follows its first four bytes.
void CPlayerDlg::OnSiegeResult(const BYTE* data, size_t size, LPARAM value)
{
    WORD kind = 0;
    if (!data || size < 4)
        return;
    std::memcpy(&kind, data, 2);
    if (kind != 260)
        return;
    if (m_pHornBar && m_pHornBar->GetSafeHwnd())
        m_pHornBar->OnSiegeResult(data + 4, size - 4, static_cast<int>(value));
    if (value != 0 || size < 16 || !m_pUserBar || !m_pUserBar->GetSafeHwnd())
        return;
    LONG ids[2] = {};
    std::memcpy(ids, data + 8, sizeof ids);
    const auto first = m_connection.FindUser(ids[0]), second = m_connection.FindUser(ids[1]);
    m_pUserBar->OnSiegeResult(first ? &*first : nullptr, second ? &*second : nullptr);
}

void CPlayerDlg::ApplyMsgBarSkin()
{
    if (!m_pMsgBar || !m_pMsgBar->GetSafeHwnd())
        return;
    m_pMsgBar->SetBkColor(g_SkinManager.PanelColor);
    HBITMAP band = g_SkinManager.LoadBitmap(CSkinManager::SkinFolder() + u"msg_bar_bk_1.bmp", kNoTint);
    m_pMsgBar->SetBackground(band, 3, 0, 0);
    if (band)
        ::DeleteObject(band);
    m_pMsgBar->Redraw();
}
