// What the mic queue bars and the manager bars ask of their room window.
// A bar created with a room window as parent asks that window for it; tests
// and other hosts hand a bar their own.
#pragma once

#include "management_records.h"
#include "mic_queue_model.h"

class IMicBarRoom : public IMicQueueUsers {
public:
    virtual int GetRoomKind() = 0;
    // The user on public seat 1 to 3, 0 when free.
    virtual LONG GetMicUserId(int seat) = 0;
    // A copy of the user's record; false when the room does not hold him.
    virtual bool GetUser(LONG userId, RoomUserRecord& out) = 0;
    virtual void MicRequest(const MicRequestRecord& record) = 0;
    virtual void StopAutoMicTimer() = 0;
    virtual void RequestPrivateMic(LONG userId, int up, int consent) = 0;
    virtual void ShowPrivateMicManager() = 0;
    // Seats taken in the VIP-only list or the list with consent, counted
    // under the room's mic-list lock.
    virtual size_t PrivateMicSeatCount(bool consent) = 0;
    // The queue bar was folded (1) or opened (0): the room sizes it.
    virtual void OnMicQueueFolded(int folded) = 0;
};
