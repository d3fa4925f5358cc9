#include "dialog_set_manager.h"

#include "web_popup_pages.h"

IMPLEMENT_DYNAMIC(CDialogSetManager, CDialogWebPopup)

const DialogResource CDialogSetManager::kTemplate({IDD_SET_MANAGER, 600, 420, WS_POPUP, u"设置管理员", {}});

namespace {

// The page shows at its completion, and once more when the timer fires.
WebPopupStyle RoomPageStyle()
{
    WebPopupStyle style;
    style.timerMs = 3000;
    style.completeKeepsTimer = true;
    return style;
}

} // namespace

CDialogSetManager::CDialogSetManager(CWnd* parent, LONG roomId, LONG userId)
    : CDialogWebPopup(kTemplate, parent, RoomPageStyle()), m_nRoomId(roomId), m_nUserId(userId)
{
}

CString CDialogSetManager::PageUrl()
{
    WebPopupValues values;
    values.roomId = m_nRoomId;
    values.userId = m_nUserId;
    return WebPopupPageFor(WebPopupKind::SetManager, values).Url();
}
