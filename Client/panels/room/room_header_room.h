// What a room caption bar asks of its room window: the window it sits in and
// moves, the room and its users, the room's lines and the status switch.
#pragma once

#include "cstring.h"

class CWnd;

class IRoomHeaderRoom {
public:
    virtual CWnd* RoomWindow() = 0;
    virtual LONG GetCurrentRoomId() const = 0;
    virtual int GetRoomKind() const = 0;
    // 1 and the user's name (32 characters) and flags, 0 when not in the room.
    virtual int GetUserInfo(LONG userId, WCHAR* name, DWORD* flags, LONG* word2) const = 0;
    virtual void ShowSystemMessage(const CString& text, int kind) = 0;
    // The viewer turned the status switch: invisible or back.
    virtual void OnInvisible() = 0;
    // Asks the room server for the viewer's own record again.
    virtual void RequestOwnUserInfo() = 0;

protected:
    ~IRoomHeaderRoom() = default;
};
