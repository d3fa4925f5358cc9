/*
 * Sets up the shared room page for the black list, passing the page kind, room id and user id to
 * the base class.
 */
#include "dialog_black_list.h"

IMPLEMENT_DYNAMIC(CDialogBlackList, CDialogRoomPage)

const DialogResource CDialogBlackList::kTemplate({IDD_BLACK_LIST, 600, 420, WS_POPUP, u"黑名单", {}});

CDialogBlackList::CDialogBlackList(CWnd* parent, LONG roomId, LONG userId)
    : CDialogRoomPage(kTemplate, parent, WebPopupKind::BlackList, roomId, userId)
{
}
