/*
 * Shows the room-full page in a single-view web popup that has just an OK button.
 */
#include "dialog_room_full.h"

#include "web_popup_pages.h"

IMPLEMENT_DYNAMIC(CDialogRoomFull, CDialogWebPopup)

const DialogResource CDialogRoomFull::kTemplate({IDD_ROOM_FULL, 500, 500, WS_POPUP, u"提示", {}});

CDialogRoomFull::CDialogRoomFull(CWnd* parent)
    : CDialogWebPopup(kTemplate, parent, SingleViewPopupStyle(), kOkButton)
{
    // The template's own size is also the smallest the window can be dragged to.
    SetMinTrackSize(500, 500);
}

CString CDialogRoomFull::PageUrl() { return WebPopupPageFor(WebPopupKind::RoomFull, {}).Url(); }
