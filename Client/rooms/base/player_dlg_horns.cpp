// The horn and siege records of the room's own making that go to the horn
// bar, and the message bar's skin.
#include "player_dlg.h"

#include "skin_manager.h"
#include "wnd_horn_msg_bar.h"
#include "wnd_msg_bar.h"
#include "wnd_user_bar.h"

#include <cstring>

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
