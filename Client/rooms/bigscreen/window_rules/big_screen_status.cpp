/*
 * Holds the state and texts behind the room's status widgets: a rolling digit counter, the host's
 * level badge, the free-gift countdown, the on-air clock, the follow button and the star tip.
 * Nothing here draws; setters and Tick calls update numbers and strings for display. The counter
 * and the countdown advance one step per Tick, and their results tell the caller whether there was
 * still something to do.
 */
#include "big_screen_status.h"

#include "format_text.h"

#include <algorithm>

bool CRollingCounter::SetValue(DWORD value)
{
    if (value == m_value)
        return false;
    m_value = value;
    DWORD rest = value;
    for (int i = kDigits - 1; i >= 0; --i) {
        // Digits are filled from the last slot backwards, each as an offset into a strip of
        // glyphs: for 507 the last slot gets 7 * kGlyphHeight. Digits beyond kDigits are dropped.
        m_target[i] = static_cast<int>(rest % 10) * kGlyphHeight;
        rest /= 10;
    }
    return true;
}

bool CRollingCounter::Tick()
{
    bool moved = false;
    for (int i = 0; i < kDigits; ++i) {
        if (m_shown[i] != m_target[i]) {
            // Digits roll forwards only and wrap at the strip's end, so 9 reaches 0 without
            // running back. The stop test is equality, so kStep must land exactly on glyph
            // offsets.
            m_shown[i] = (m_shown[i] + kStep) % kStrip;
            moved = true;
        }
    }
    return moved;
}

const std::array<int64_t, CHostLevel::kLevels>& CHostLevel::Thresholds()
{
    // Values must rise strictly, because Recompute takes the first one above the experience and
    // divides by the gap between neighbours. The last ones exceed 32 bits signed.
    static const std::array<int64_t, kLevels> thresholds = {
        50000,     240000,    480000,    800000,     1600000,    3200000,    5600000,    8800000,
        12800000,  20000000,  25000000,  35000000,   48000000,   80000000,   128000000,  192000000,
        288000000, 400000000, 538000000, 656000000,  810000000,  960000000,  1120000000, 1280000000,
        1440000000, 1600000000, 1760000000, 2000000000, 2400000000, 2800000000};
    return thresholds;
}

void CHostLevel::SetExperience(int64_t value, bool badgeLoaded)
{
    if (value < 0) {
        m_progress = 0;
        m_percent = 0;
        m_level = 1;
        m_experience = 0;
        return;
    }
    m_experience = value;
    // Without a badge the experience is stored but level and progress wait for a later call with
    // badgeLoaded set.
    if (badgeLoaded)
        Recompute();
}

void CHostLevel::AddExperience(int64_t amount, bool badgeLoaded)
{
    if (amount <= 0)
        return;
    m_experience += amount;
    if (badgeLoaded)
        Recompute();
}

void CHostLevel::Recompute()
{
    const auto& t = Thresholds();
    // Reaching a threshold exactly already counts as the next level. For 300000 the first larger
    // value is 480000 at index 2, so the level is 3, low is 240000, the percentage is 25 and
    // 180000 is still needed.
    const auto above = std::find_if(t.begin(), t.end(), [&](int64_t v) { return v > m_experience; });
    if (above != t.end())
        m_level = 1 + static_cast<int>(above - t.begin());
    const int64_t low = m_level == 1 ? 0 : t[m_level - 2];
    const int64_t high = t[m_level - 1];
    // Past the last threshold the badge stays full rather than overflowing
    // the picture.
    m_progress = static_cast<int>(std::clamp<int64_t>((m_experience - low) * kBadgeHeight / (high - low), 0,
                                                      kBadgeHeight));
    m_percent = static_cast<float>(static_cast<double>(m_experience - low) * 100.0 / static_cast<double>(high - low));
    m_stillNeeded = high - m_experience;
}

CString CHostLevel::PercentText() const { return CString(FormatText(u"%.0f%c", static_cast<double>(m_percent), u'%')); }

CString CHostLevel::NeededTip() const { return CString(FormatText(u"升级还需要%I64d经验", m_stillNeeded)); }

CString CHostLevel::PicturePath() const { return CString(FormatText(u"Skins\\CorvixClient\\Main\\zb%d.gif", m_level)); }

int CountdownBarWidth(DWORD seconds)
{
    // This is the time already elapsed, so the bar grows from 0 to kBarWidth as seconds fall to 0.
    // The signed 64-bit type keeps a value above kFullSeconds from wrapping, and the clamp then
    // gives 0.
    const long long left = CFreeGiftCountdown::kFullSeconds - static_cast<long long>(seconds);
    return static_cast<int>(std::clamp<long long>(left * CFreeGiftCountdown::kBarWidth / CFreeGiftCountdown::kFullSeconds,
                                                  0, CFreeGiftCountdown::kBarWidth));
}

CString CountdownText(DWORD seconds)
{
    return CString(FormatText(u"00:%02d:%02d", static_cast<int>(seconds / 60), static_cast<int>(seconds % 60)));
}

void CFreeGiftCountdown::Start(DWORD seconds)
{
    m_seconds = seconds;
    m_text = CountdownText(seconds);
    m_width = CountdownBarWidth(seconds);
}

bool CFreeGiftCountdown::Tick()
{
    // The width is taken before the decrement and the text after it, so the bar is full on the
    // tick that finds 0 seconds and returns false.
    m_width = CountdownBarWidth(m_seconds);
    const bool running = m_seconds > 0;
    if (running)
        --m_seconds;
    m_text = CountdownText(m_seconds);
    return running;
}

CString OnAirClockText(std::optional<std::time_t> onAirSince)
{
    std::tm local{};
    // Shows the local time of day at which the broadcast began, not its duration. An unset or
    // unconvertible time reads as 00:00.
    if (!onAirSince || !localtime_r(&*onAirSince, &local))
        return u"开播00:00";
    return CString(FormatText(u"开播%02d:%02d", local.tm_hour, local.tm_min));
}

// States 0 and 2 are not followed and followed; 1 and 3 are the same two under the mouse. Other
// values pass through.
int FollowHoverState(int state, bool inside)
{
    if (inside)
        return state == 0 ? 1 : state == 2 ? 3 : state;
    return state == 1 ? 0 : state == 3 ? 2 : state;
}

FollowClick ClickFollow(int& state, bool guest, std::list<FavouriteRoom>& favourites, LONG roomId, LONG now)
{
    if (guest)
        return FollowClick::GuestRefused;
    if (state == 2 || state == 3) {
        favourites.remove_if([&](const FavouriteRoom& r) { return r.roomId == roomId; });
        state = 0;
        return FollowClick::Unfollowed;
    }
    state = 2;
    // Drops the oldest entries from the front until four remain, so the new one makes at most
    // five.
    while (favourites.size() >= 5)
        favourites.pop_front();
    favourites.push_back(FavouriteRoom{roomId, now});
    return FollowClick::Followed;
}

CString StarGrabTip(bool viewerIsHost, bool viewerIsManager)
{
    return viewerIsHost && viewerIsManager ? u"设置抢星礼物" : u"为主播抢星";
}
