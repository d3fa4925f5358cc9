// The room's notices about its people and its own state, and the
// connection's direct messages: entering confirmed, a user put out, muted or
// unmuted, a mic request's result, refused chat, the prize pool, guest
// counts, rank changes, the server's timer and kick warnings. Each is read
// here and handed to the part or panel that shows it; the room window's
// message map and notice dispatch call in.
#pragma once

#include "wintypes.h"

#include <cstddef>

class CPlayerDlg;

class CRoomNoticeHandlers {
public:
    explicit CRoomNoticeHandlers(CPlayerDlg& room) : m_room(room) {}

    // Room notices, by payload.
    void OnRoomEntered(const BYTE* payload, size_t size);
    void OnKickNotice(const BYTE* payload, size_t size);
    void OnMuteNotice(const BYTE* payload, size_t size);
    void OnUnmuteNotice(const BYTE* payload, size_t size);
    void OnMicRequestResult(const BYTE* payload, size_t size);

    // The connection's and the panels' messages to the room window.
    LRESULT OnMutedMsg(WPARAM result, LPARAM);
    LRESULT OnKickWarning(WPARAM result, LPARAM);
    LRESULT OnTreasurePoolMsg(WPARAM value, LPARAM);
    LRESULT OnGuestCount(WPARAM, LPARAM count);
    LRESULT OnUserRankMsg(WPARAM kind, LPARAM record);
    LRESULT OnServerTimer(WPARAM value, LPARAM remaining);
    LRESULT OnAVPanelCommand(WPARAM seat, LPARAM target);
    LRESULT OnMicStateChanged(WPARAM op, LPARAM userId);
    LRESULT OnCloseRoomPopup(WPARAM, LPARAM);
    // The catalogue's pictures are in, or could not be had.
    LRESULT OnStageResDone(WPARAM, LPARAM);
    LRESULT OnStageResFailed(WPARAM, LPARAM);

private:
    void OnMuteChange(const BYTE* payload, size_t size, bool muted);

    CPlayerDlg& m_room;
};
