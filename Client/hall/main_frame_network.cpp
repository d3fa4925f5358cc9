// The main window's network area: the line the room list is fetched for.
#include "main_frame_dlg.h"

#include "global_data.h"

void CMainFrameDlg::ApplyNetworkArea()
{
    const int chosen = g_GlobalData.NetworkArea;
    if (chosen == 0 || chosen == m_nAreaInUse)
        return;
    m_nAreaInUse = chosen;
    if (m_pCarrow) {
        m_pCarrow->SetListVersion(chosen);
        m_pCarrow->ReconnectList();
    }
}
