// The room window as its mic queue and manager bars see it.
#pragma once

#include "mic_bar_room.h"

class CPlayerDlg;

class CRoomMicBarLink : public IMicBarRoom {
public:
    explicit CRoomMicBarLink(CPlayerDlg& room) : m_room(room) {}

    int GetRoomKind() override;
    LONG GetMicUserId(int seat) override;
    bool GetUser(LONG userId, RoomUserRecord& out) override;
    void MicRequest(const MicRequestRecord& record) override;
    void StopAutoMicTimer() override;
    void RequestPrivateMic(LONG userId, int up, int consent) override;
    void ShowPrivateMicManager() override;
    size_t PrivateMicSeatCount(bool consent) override;
    void OnMicQueueFolded(int folded) override;
    // By value, so the caller holds a record of its own; test the optional before reading it.
    std::optional<RoomUserRecord> FindUser(LONG userId) override;
    std::optional<RoomUserRecord> SetMicPosition(LONG userId, LONG position) override;

private:
    // Not owned: the room has to outlive this link, because every call goes through the reference
    // without a check.
    CPlayerDlg& m_room;
};
