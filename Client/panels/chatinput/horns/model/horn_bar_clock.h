// The clock of the horn bars' header: the time of day, or in a room of the
// second partner site the time the user on mic seat 1 has spoken.
#pragma once

#include "cstring.h"
#include "wintypes.h"

#include <optional>

// "%02d:%02d:%02d"; hours go past 24.
CString FormatMicTime(long seconds);

struct HornClockInputs {
    bool hasRoom = false;
    bool rvRoom = false; // the room's partner is the second partner site
    DWORD micUserId = 0; // the user on public mic seat 1
    int hour = 0, minute = 0, second = 0; // now, local
};

class CHornBarClock {
public:
    // The clock's text; in an Rv room without a speaker the counter starts again.
    CString ClockText(const HornClockInputs& now);
    // What the label shows at creation.
    CString FirstLabel(const HornClockInputs& now);
    // A tick: the label's new text, or none when it stays.
    std::optional<CString> Tick(const HornClockInputs& now);
    void SetMicTime(long seconds, DWORD userId)
    {
        m_counter = seconds;
        m_micUserId = userId;
    }
    long Counter() const { return m_counter; }

    // The room window's clock time after a clock text (the new bar hands it
    // over): now for another room, else the day the mic clock counts from
    // plus the counter.
    static long long RoomClockTime(bool rvRoom, long long now, long long micDay, long counter)
    {
        return rvRoom ? micDay + counter : now;
    }

private:
    long m_counter = 0;
    DWORD m_micUserId = 0;
};
