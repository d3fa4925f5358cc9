// The room window's AV engine steps the layouts extend; the engine itself is
// the room's AV part.
#include "player_dlg.h"

void CPlayerDlg::ConfigureAVEngine()
{
    if (!m_av.Engine())
        return;
    m_av.LoadSettings(AVConfigFile());
    m_av.Engine()->ApplyConfig(0);
}
