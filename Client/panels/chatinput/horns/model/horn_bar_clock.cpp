/*
 * Produces the header clock's text: time of day in an ordinary room, or the mic counter in an Rv
 * room. SetMicTime starts the counter, Tick advances it, and ClockText zeroes it when nobody
 * speaks.
 */
#include "horn_bar_clock.h"

CString FormatMicTime(long seconds)
{
    // 3725 seconds give 01:02:05.
    return FormatText(u"%02d:%02d:%02d", static_cast<int>(seconds / 3600), static_cast<int>(seconds / 60 % 60),
                      static_cast<int>(seconds % 60));
}

CString CHornBarClock::ClockText(const HornClockInputs& now)
{
    if (now.hasRoom && !now.rvRoom)
        return FormatText(u"%02d:%02d:%02d", now.hour, now.minute, now.second);
    if (now.rvRoom && m_counter != 0 && now.hasRoom && now.micUserId != 0)
        return FormatMicTime(m_counter);
    m_counter = 0;
    return u"00:00:00";
}

CString CHornBarClock::FirstLabel(const HornClockInputs& now)
{
    const CString text = ClockText(now);
    return now.rvRoom ? u"麦时 " + text : text;
}

std::optional<CString> CHornBarClock::Tick(const HornClockInputs& now)
{
    if (!now.rvRoom)
        return ClockText(now);
    // Zero means stopped, so the label stays untouched.
    if (m_counter == 0)
        return std::nullopt;
    ++m_counter;
    return u"麦时 " + ClockText(now);
}
