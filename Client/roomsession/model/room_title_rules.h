// The room's title and caption texts, and the warning a manager gets after
// putting many users out.
#pragma once

#include "cstring.h"
#include "wintypes.h"

// "name(id)"; empty for a null or empty name.
CString FormatRoomTitle(const char16_t* name, LONG roomId);
// "游戏房间(name)" in a game room (kind 10), else "视频房间(name)".
CString FormatRoomCaption(LONG roomKind, const CString& roomName);
// The kick result 4116 for a VIP6 or VIP5 viewer; null otherwise.
const char16_t* KickWarningText(WPARAM result, DWORD viewerRole);
