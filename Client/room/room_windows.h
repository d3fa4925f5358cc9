// The big-screen rooms still on the one plain layout until their own window
// (Client/video/bigscreen/window) takes them; the room-window factory picks
// a window by the room's kind.
#pragma once

#include "room_plain_layout.h"

class CPlainBigScreenDlg : public CPlainRoomDlg {};
