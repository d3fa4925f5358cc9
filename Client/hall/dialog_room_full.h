// The page shown when a room is full, with an OK button.
#pragma once

#include "dialog_web_popup.h"

constexpr UINT IDD_ROOM_FULL = 346;

class CDialogRoomFull : public CDialogWebPopup {
    DECLARE_DYNAMIC(CDialogRoomFull)
public:
    static const DialogResource kTemplate;
    explicit CDialogRoomFull(CWnd* parent = nullptr);

protected:
    CString PageUrl() override;
};
