// The viewer's balance: the windows that show it hear of a change.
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

