#include "dialog_room_full.h"

#include "web_popup_pages.h"

IMPLEMENT_DYNAMIC(CDialogRoomFull, CDialogWebPopup)

const DialogResource CDialogRoomFull::kTemplate({IDD_ROOM_FULL, 500, 500, WS_POPUP, u"提示", {}});

namespace {

WebPopupStyle RoomFullStyle()
{
    WebPopupStyle style;
    style.loadingView = false;
    style.timerMs = 0;
    return style;
}

} // namespace

CDialogRoomFull::CDialogRoomFull(CWnd* parent) : CDialogWebPopup(kTemplate, parent, RoomFullStyle(), kOkButton)
{
    SetMinTrackSize(500, 500);
}

CString CDialogRoomFull::PageUrl() { return WebPopupPageFor(WebPopupKind::RoomFull, {}).Url(); }
