// The top-screen room window as its mic machine sees it: the shared link,
// with the mic queue bar naming a change's target and the lower chat pane
// taking the lines.
#pragma once

#include "room_mic_link.h"

using CTopScreenMicLink = CRoomMicLinkFor<class CTopScreenDlg>;
template <> std::optional<RoomUserRecord> CTopScreenMicLink::ApplyToUserBar(const MicRequestRecord& change);
template <> bool CTopScreenMicLink::HasChatView() const;
template <> void CTopScreenMicLink::AddPrivateMicNotice(LONG userId, const CString& html);
template <> void CTopScreenMicLink::UpdateOwnMicButtons(LONG userId, int state);
