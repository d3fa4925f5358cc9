// The viewer's balance, and the IP lookup's window side.
#include "player_dlg.h"

#include "gift_show_text.h"
#include "global_data.h"
#include "management_commands.h"
#include "user_menu_ids.h"
#include "user_rights.h"
#include "wnd_user_bar.h"

#include <cstring>

namespace {

using R = CUserRights;

} // namespace

void CPlayerDlg::OnBalanceChanged()
{
    m_gifts.RefreshBalance();
    g_GlobalData.Notices.BalanceChanged.Notify();
}

// IP lookups: the sink's answers reach the window by SendMessage from the
// lookup's thread.

void CPlayerDlg::StopIpLookup()
{
    if (m_ipLookup)
        m_ipLookup->StopIpLookup();
}

LRESULT CPlayerDlg::OnIpLocationFound(WPARAM, LPARAM record)
{
    m_users.ForgetFound();
    return m_ipLookup ? m_ipLookup->OnIpLocationFound(reinterpret_cast<IpLookupResult*>(record)) : 0;
}

LRESULT CPlayerDlg::OnIpLocationFailed(WPARAM, LPARAM record)
{
    return m_ipLookup ? m_ipLookup->OnIpLocationFailed(reinterpret_cast<IpLookupResult*>(record)) : 0;
}

