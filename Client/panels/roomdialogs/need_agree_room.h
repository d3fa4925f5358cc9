// What the private-mic consent dialog asks of its room window: the window it
// is owned by, the asking user's name and the way its answer goes out.
#pragma once

#include "management_records.h"

class CWnd;

class INeedAgreeRoom {
public:
    virtual CWnd* RoomWindow() = 0;
    // 1 and the user's name (32 characters) and flags, 0 when not in the room.
    virtual int GetUserInfo(LONG userId, WCHAR* name, DWORD* flags, LONG* word2) const = 0;
    virtual void MicRequest(const MicRequestRecord& record) = 0;

protected:
    ~INeedAgreeRoom() = default;
};
