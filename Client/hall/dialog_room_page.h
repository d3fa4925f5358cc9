// A page of one room's lists, opened by the room window for its room and
// the member looking at it.
#pragma once

#include "dialog_web_popup.h"
#include "web_popup_pages.h"

class CDialogRoomPage : public CDialogWebPopup {
    DECLARE_DYNAMIC(CDialogRoomPage)
protected:
    CDialogRoomPage(const DialogResource& resource, CWnd* parent, WebPopupKind kind, LONG roomId, LONG userId);
    CString PageUrl() override;

private:
    WebPopupKind m_kind;
    LONG m_nRoomId;
    LONG m_nUserId;
};
