// The horn records of the room's own making that go to the horn bar, and the
// message bar's skin.
#include "player_dlg.h"

#include "skin_manager.h"
#include "wnd_horn_msg_bar.h"
#include "wnd_msg_bar.h"

void CPlayerDlg::AddHornBarRecord(const BYTE* record, int kind)
{
    if (record && m_pHornBar && m_pHornBar->GetSafeHwnd())
        m_pHornBar->AddHornRecord(record, 1024, kind, 0, 0, 0);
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
