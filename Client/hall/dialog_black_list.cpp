#include "dialog_black_list.h"

#include "web_popup_pages.h"

IMPLEMENT_DYNAMIC(CDialogBlackList, CDialogWebPopup)

const DialogResource CDialogBlackList::kTemplate({IDD_BLACK_LIST, 600, 420, WS_POPUP, u"黑名单", {}});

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

CDialogBlackList::CDialogBlackList(CWnd* parent, LONG roomId, LONG userId)
    : CDialogWebPopup(kTemplate, parent, RoomPageStyle()), m_nRoomId(roomId), m_nUserId(userId)
{
}

CString CDialogBlackList::PageUrl()
{
    WebPopupValues values;
    values.roomId = m_nRoomId;
    values.userId = m_nUserId;
    return WebPopupPageFor(WebPopupKind::BlackList, values).Url();
}
