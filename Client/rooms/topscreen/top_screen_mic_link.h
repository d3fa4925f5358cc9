// The top-screen room window as its mic machine sees it: the shared link,
// with the mic queue bar naming a change's target and the lower chat pane
// taking the lines.
#pragma once

#include "room_mic_link.h"

using CTopScreenMicLink = CRoomMicLinkFor<class CTopScreenDlg>;
DECLARE_ROOM_MIC_LINK_STEPS(CTopScreenMicLink);
