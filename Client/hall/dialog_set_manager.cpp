/*
 * Supplies the window template and the page kind; CDialogRoomPage builds the address from the two
 * ids.
 */
#include "dialog_set_manager.h"

IMPLEMENT_DYNAMIC(CDialogSetManager, CDialogRoomPage)

const DialogResource CDialogSetManager::kTemplate({IDD_SET_MANAGER, 600, 420, WS_POPUP, u"设置管理员", {}});

CDialogSetManager::CDialogSetManager(CWnd* parent, LONG roomId, LONG userId)
    : CDialogRoomPage(kTemplate, parent, WebPopupKind::SetManager, roomId, userId)
{
}
