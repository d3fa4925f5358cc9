// The gift bar the layout chose, on the room's gift link.
#include "player_dlg.h"

#include "stage_bar.h"

void CPlayerDlg::PlaceGiftBar(CWndStageBar* bar, UINT id)
{
    m_pGiftBar = bar;
    bar->SetRoomWnd(&m_links.gift);
    bar->SetPartnerId(GetPartnerId());
    if (bar->CreateBar(this, id))
        bar->ShowWindow(SW_SHOW);
}
