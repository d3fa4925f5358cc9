#include "dialog_room_page.h"

IMPLEMENT_DYNAMIC(CDialogRoomPage, CDialogWebPopup)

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

CDialogRoomPage::CDialogRoomPage(const DialogResource& resource, CWnd* parent, WebPopupKind kind, LONG roomId,
                                 LONG userId)
    : CDialogWebPopup(resource, parent, RoomPageStyle()), m_kind(kind), m_nRoomId(roomId), m_nUserId(userId)
{
}

CString CDialogRoomPage::PageUrl()
{
    WebPopupValues values;
    values.roomId = m_nRoomId;
    values.userId = m_nUserId;
    return WebPopupPageFor(m_kind, values).Url();
}
