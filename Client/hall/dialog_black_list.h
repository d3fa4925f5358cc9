// The page of the room's black list, opened by the room window for its room.
#pragma once

#include "dialog_web_popup.h"

constexpr UINT IDD_BLACK_LIST = 348;

class CDialogBlackList : public CDialogWebPopup {
    DECLARE_DYNAMIC(CDialogBlackList)
public:
    static const DialogResource kTemplate;
    CDialogBlackList(CWnd* parent, LONG roomId, LONG userId);

protected:
    CString PageUrl() override;

private:
    LONG m_nRoomId;
    LONG m_nUserId;
};
