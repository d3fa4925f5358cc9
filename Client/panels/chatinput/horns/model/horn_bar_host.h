// What the horn bars' lines and rules read of the program and the room, and
// what they ask the room window to do: an interface the bar window binds to
// the global data and its room window (a fake in tests).
#pragma once

#include "cstring.h"
#include "wintypes.h"

#include <vector>

class IHornBarHost {
public:
    virtual ~IHornBarHost() = default;

    // The program folder with its trailing backslash.
    virtual CString AppPath() const = 0;
    // The skin's panel background: text in this colour would vanish.
    virtual COLORREF PanelColor() const = 0;
    // The picture of an emoticon code, relative to the program folder; empty when none.
    virtual CString FacePath(const CString& code) const = 0;
    // diy.ini NoGame: the game sub-kinds give no line.
    virtual bool NoGame() const = 0;
    virtual bool HornSoundOn() const = 0;
    virtual void PlaySound(const CString& path) = 0;
    // The deployment's two outside web addresses that horn lines link (empty ones are skipped).
    virtual std::vector<CString> OutsideLinks() const = 0;
    // The name of the client's own partner site, "本社区" when the list has none.
    virtual CString CommunityName() const = 0;
    // Seconds since 1970 in local time as "(%m.%d %H:%M)"; empty when it cannot be converted.
    virtual CString SiegeTimeText(long long seconds) const = 0;

    // The room window; without one the room-dependent parts are left out.
    virtual bool HasRoomWindow() const = 0;
    // The room the viewer is in, 0 outside a room.
    virtual DWORD CurrentRoomId() const = 0;
    // The catalogue picture (GIFPATH, relative to the program folder) of a prop.
    virtual bool PropPicture(DWORD propId, CString& picture) const = 0;
    virtual void ShowGift(const BYTE (&record)[68]) = 0;
    virtual void ShowSystemText(const CString& text) = 0;
    virtual bool IsCurrentUserId(DWORD userId) const = 0;
};
