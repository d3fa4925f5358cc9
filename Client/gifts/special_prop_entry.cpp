/*
 * Finds the receiver's name for a prop not taken from the package, then shows the popup modally,
 * returning once it closes.
 */
#include "special_prop_entry.h"

#include "player_dlg.h"
#include "special_prop_standin.h"

void OpenSpecialPropDialog(CPlayerDlg& room, const PropInfo& prop, LONG receiverId, bool fromPackage)
{
    WCHAR name[32] = {};
    CString receiver;
    if (!fromPackage && receiverId > 0 && room.GetUserInfo(receiverId, name, nullptr, nullptr))
        receiver = name;
    CSpecialPropStandIn dialog(&room, prop, receiver);
    dialog.DoModal();
}
