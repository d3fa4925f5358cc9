/*
 * Gives the web popup base the page address and view rectangle for one room, and creates the page
 * view along with the window.
 */
#include "dialog_mgr_modify.h"

#include "web_popup_pages.h"

IMPLEMENT_DYNAMIC(CDialogMgrModify, CDialogWebPopup)

const DialogResource CDialogMgrModify::kTemplate({IDD_MGR_MODIFY, 560, 420, WS_POPUP, u"修改房间的名字和图片", {}});

BEGIN_MESSAGE_MAP(CDialogMgrModify, CDialogWebPopup)
    ON_WM_CREATE()
END_MESSAGE_MAP()

CDialogMgrModify::CDialogMgrModify(CWnd* roomWindow, IRoomIdSource* room)
    : CDialogWebPopup(kTemplate, roomWindow, SingleViewPopupStyle()), m_pRoomWindow(roomWindow), m_pRoom(room)
{
}

int CDialogMgrModify::OnCreate(LPCREATESTRUCT cs)
{
    if (CDialogWebPopup::OnCreate(cs) == -1)
        return -1;
    // The empty rectangle gives the view no size until it is laid out.
    m_pageView.CreateAt(this, CRect(), IDC_MGR_MODIFY_VIEW);
    return 0;
}

CString CDialogMgrModify::PageUrl()
{
    WebPopupValues values;
    // The id is asked for only with a room source and an existing window; otherwise it stays 0.
    values.hasRoomId = m_pRoom && m_pRoomWindow && ::IsWindow(m_pRoomWindow->GetSafeHwnd());
    values.roomId = values.hasRoomId ? m_pRoom->GetCurrentRoomId() : 0;
    return WebPopupPageFor(WebPopupKind::RoomModify, values).Url();
}

void CDialogMgrModify::GetViewArea(RECT* rect)
{
    CRect client;
    // A 500 by 400 client area with a 30 high title bar gives (1, 33) to (499, 394).
    GetClientRect(&client);
    *rect = CRect(client.left + 1, client.top + GetTitleBarHeight() + 3, client.right - 1, client.bottom - 6);
}
