// The page of the room's black list, opened by the room window for its room.
#pragma once

#include "dialog_room_page.h"

constexpr UINT IDD_BLACK_LIST = 348;

class CDialogBlackList : public CDialogRoomPage {
    DECLARE_DYNAMIC(CDialogBlackList)
public:
    static const DialogResource kTemplate;
    CDialogBlackList(CWnd* parent, LONG roomId, LONG userId);
};
