// The standard room window as its mic machine sees it: the shared link, with
// the user bar naming a change's target and the chat view taking the lines
// and the mic button.
#pragma once

#include "room_mic_link.h"

using CStdRoomMicLink = CRoomMicLinkFor<class CStdRoomDlg>;
template <> std::optional<RoomUserRecord> CStdRoomMicLink::ApplyToUserBar(const MicRequestRecord& change);
template <> bool CStdRoomMicLink::HasChatView() const;
template <> void CStdRoomMicLink::AddPrivateMicNotice(LONG userId, const CString& html);
template <> void CStdRoomMicLink::UpdateOwnMicButtons(LONG userId, int state);
