// The standard room window as its mic machine sees it: the shared link, with
// the user bar naming a change's target and the chat view taking the lines
// and the mic button.
#pragma once

#include "room_mic_link.h"

using CStdRoomMicLink = CRoomMicLinkFor<class CStdRoomDlg>;
DECLARE_ROOM_MIC_LINK_STEPS(CStdRoomMicLink);
