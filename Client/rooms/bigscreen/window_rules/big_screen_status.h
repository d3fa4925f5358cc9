// The big-screen window's status strip without a window: the rolling
// nine-digit counter, the host-level badge, the count-down bar to the next
// free gift, the on-air clock and the follow and star-grab buttons' states.
#pragma once

#include "cstring.h"
#include "user_history.h"
#include "wintypes.h"

#include <array>
#include <cstdint>
#include <ctime>
#include <list>
#include <optional>

// Digits are 7 x 12 glyphs stacked in a 120-pixel strip; each digit rolls 3
// pixels a tick until it shows its target.
class CRollingCounter {
public:
    static constexpr int kDigits = 9, kGlyphHeight = 12, kStrip = 120, kStep = 3;

    // True when the value changed and the digits must roll.
    bool SetValue(DWORD value);
    // One tick; false when every digit was in place, so the timer stops.
    bool Tick();

    DWORD Value() const { return m_value; }
    const std::array<int, kDigits>& Shown() const { return m_shown; }
    const std::array<int, kDigits>& Target() const { return m_target; }

private:
    DWORD m_value = 0;
    std::array<int, kDigits> m_target{}, m_shown{};
};

// The host's level 1 to 30 from his experience on the big screen.
class CHostLevel {
public:
    static constexpr int kLevels = 30, kBadgeHeight = 50;
    static const std::array<int64_t, kLevels>& Thresholds();

    // A negative value resets to level 1 without experience. Without the
    // badge picture only the experience is kept.
    void SetExperience(int64_t value, bool badgeLoaded);
    // A gain of 0 or less changes nothing.
    void AddExperience(int64_t amount, bool badgeLoaded);

    int Level() const { return m_level; }
    int64_t Experience() const { return m_experience; }
    int64_t StillNeeded() const { return m_stillNeeded; }
    float Percent() const { return m_percent; }
    int Progress() const { return m_progress; } // filled badge rows, 0 to 50
    CString PercentText() const;                // "50%"
    CString NeededTip() const;                  // "升级还需要190000经验"
    CString PicturePath() const;                // the level's picture under the program folder

private:
    void Recompute();

    int m_level = 1;
    int64_t m_experience = 0, m_stillNeeded = 0;
    float m_percent = 0;
    int m_progress = 0;
};

// Seconds to the next free gift; the bar fills 71 pixels over the last 300.
class CFreeGiftCountdown {
public:
    static constexpr int kBarWidth = 71, kFullSeconds = 300;

    void Start(DWORD seconds);
    // One second; false when the count was already at 0, so the timer stops.
    bool Tick();

    DWORD Seconds() const { return m_seconds; }
    int Width() const { return m_width; }
    const CString& Text() const { return m_text; }

private:
    DWORD m_seconds = 0;
    int m_width = 0;
    CString m_text = u"00:00:00";
};

// Counts above 300 seconds would give a negative width: it stays 0..71.
int CountdownBarWidth(DWORD seconds);
CString CountdownText(DWORD seconds);

// "开播" and the local hour and minute of going on air; "开播00:00" until
// that time is known.
CString OnAirClockText(std::optional<std::time_t> onAirSince);

// Follow button: 0 not followed, 1 with the mouse over it, 2 followed, 3
// followed with the mouse over it.
int FollowHoverState(int state, bool inside);

enum class FollowClick { GuestRefused, Unfollowed, Followed };
constexpr const char16_t* kGuestFollowRefusal = u"对不起游客不能关注房间，请登录或注册！";
// A guest's click changes nothing; otherwise the room leaves the favourites
// or joins them (the oldest dropped to keep 5) and the state follows.
FollowClick ClickFollow(int& state, bool guest, std::list<FavouriteRoom>& favourites, LONG roomId, LONG now);

// The host who manages the room sets the star-grab gifts, others grab.
CString StarGrabTip(bool viewerIsHost, bool viewerIsManager);
