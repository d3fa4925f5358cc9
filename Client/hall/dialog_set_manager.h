// The page of the room's manager list, opened by the room window for its room.
#pragma once

#include "dialog_room_page.h"

constexpr UINT IDD_SET_MANAGER = 300;

class CDialogSetManager : public CDialogRoomPage {
    DECLARE_DYNAMIC(CDialogSetManager)
public:
    static const DialogResource kTemplate;
    CDialogSetManager(CWnd* parent, LONG roomId, LONG userId);
};
