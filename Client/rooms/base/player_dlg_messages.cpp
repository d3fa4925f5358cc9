// The relays of the room window to its panels.
#include "player_dlg.h"

#include "chat_view.h"
#include "dialog_kick_box.h"
#include "global_data.h"
#include "kick_box_rules.h"
#include "named_mutex.h"
#include "room_host.h"
#include "room_messages.h"
#include "room_window_messages.h"
#include "user_rights.h"
#include "wnd_user_bar.h"

#include <cstring>
#include <optional>

// Relays to the panels.

void CPlayerDlg::SelectChatTarget(const CString& name, LONG userId, int giftFlag, int listFlag)
{
    // The viewer cannot be his own target, and an id the connection does not know is refused too,
    // before any panel has changed.
    if (g_GlobalData.IsCurrentUserId(static_cast<DWORD>(userId)) || !m_connection.FindUser(userId))
        return;
    // The chat target follows every accepted call; the gift panel and user list move only when
    // their flags ask.
    if (CChatToolBar* bar = Lines().ChatTargetBar())
        bar->SetTarget(name, static_cast<DWORD>(userId));
    if (giftFlag)
        m_gifts.SelectGiftTarget(name, userId);
    if (listFlag)
        m_users.SelectUserRow(userId);
}

