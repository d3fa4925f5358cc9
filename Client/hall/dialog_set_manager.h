// The page of the room's manager list, opened by the room window for its room.
#pragma once

#include "dialog_web_popup.h"

constexpr UINT IDD_SET_MANAGER = 300;

class CDialogSetManager : public CDialogWebPopup {
    DECLARE_DYNAMIC(CDialogSetManager)
public:
    static const DialogResource kTemplate;
    CDialogSetManager(CWnd* parent, LONG roomId, LONG userId);

protected:
    CString PageUrl() override;

private:
    LONG m_nRoomId;
    LONG m_nUserId;
};
