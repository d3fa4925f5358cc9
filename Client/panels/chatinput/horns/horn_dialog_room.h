// The room window as its horn dialog and notice editors reach it: the room,
// the viewer's system lines, the sends and the local echo. Records cross as
// bytes (the room connection's headers name their own chat records).
#pragma once

#include "cstring.h"
#include "wintypes.h"

#include <string>

class CWnd;

class IHornDialogRoom {
public:
    // The room window itself: the dialogs' parent, and where the closed
    // horn dialog is reported.
    virtual CWnd* RoomWindow() = 0;
    // The current room, 0 without a room session.
    virtual LONG RoomId() const = 0;
    virtual void ShowSystemText(const CString& text) = 0;
    virtual void ShowSystemMessage(const CString& text, int kind) = 0;
    // A user of the room's table: true with the name.
    virtual bool FindRoomUser(LONG userId, CString& name) const = 0;
    virtual void SendHorn(const BYTE* record, LONG length, int kind) = 0;
    // The room module's chat operation; false when nothing went out.
    virtual bool SendChat(const BYTE* record, LONG length, LONG target, LONG target2) = 0;
    // A received 540-byte chat record of the viewer (the local echo).
    virtual void AddRoomChat(const BYTE* record540) = 0;
    virtual bool SendPackageHornRequest(LONG roomId, const std::string& json) = 0;
    virtual bool SendPackageFlyScreenRequest(LONG roomId, const std::string& json) = 0;
    virtual void SendRoomData(const void* data, LONG length, LONG type) = 0;
    // The skinned message box: IDOK, or IDYES/IDNO for MB_YESNO.
    virtual int AskUser(const CString& text, UINT flags) = 0;

protected:
    ~IHornDialogRoom() = default;
};
