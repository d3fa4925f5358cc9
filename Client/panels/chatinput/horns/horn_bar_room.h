// What the horn bars and the marquee ask of the room window that owns them.
// The room window implements it; a bar without one (a test window) leaves
// the room's parts out.
#pragma once

#include "cstring.h"
#include "wintypes.h"

class CWnd;

class IHornBarRoom {
public:
    // The room the viewer is in, 0 outside a room.
    virtual DWORD GetHornRoomId() const = 0;
    // The room's partner code; 0 is the client's own.
    virtual LONG GetHornRoomPartner() const = 0;
    // The catalogue picture (relative to the program folder) of a prop.
    virtual bool GetHornPropPicture(DWORD propId, CString& picture) const = 0;
    virtual void ShowHornGift(const BYTE (&record)[68]) = 0;
    virtual void ShowHornSystemText(const CString& text) = 0;
    // The user on public mic seat 1, 0 when none.
    virtual LONG GetHornMicUserId() const = 0;
    // Opens (or shows) the horn dialog; newStyle picks the new-style one.
    virtual void OpenHornDialog(bool newStyle) = 0;
    // The new bar's clock time, read by the big-screen room's timer.
    virtual void SetHornClockTime(long long time) = 0;
    // The room's own switch for horn sounds.
    virtual bool IsHornRoomSoundOff() const { return false; }
    // Sub-menu 0 of the room-management menu at the cursor.
    virtual void ShowHornRoomMenu(CWnd* bar) {}

protected:
    ~IHornBarRoom() = default;
};
