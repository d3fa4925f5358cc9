/*
 * Turns received binary records into award lines and drives their display by timers. The two
 * readers copy fields from fixed offsets; AddAwardList and AddAwardSummary turn the result into
 * lines through Append and restart the scroll. OnScrollTick then moves the offset towards the
 * newest line, starts the close countdown on arrival unless the strip is hovered, and may start
 * the shake that OnShakeTick runs down. The current line is derived from the offset, so stepping
 * and scrolling both work by changing it.
 */
#include "award_strip.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr size_t kHead = 68;

template <typename T>
T At(const BYTE* data, size_t size, size_t offset)
{
    // Copied bytewise because an offset in the record need not be aligned for T; a field that
    // would pass the end reads as zero.
    T v{};
    if (offset + sizeof v <= size)
        std::memcpy(&v, data + offset, sizeof v);
    return v;
}

// A name of the block: a 32-bit byte length and UTF-16 text, read only while
// it stays inside the block; at most 255 units are kept.
bool ReadName(const BYTE* block, size_t length, size_t& at, CString& out)
{
    if (at + 4 > length)
        return false;
    const LONG bytes = At<LONG>(block, length, at);
    if (bytes < 0 || at + 4 + static_cast<size_t>(bytes) > length)
        return false;
    // An odd length loses its last byte here, yet the position still moves on by the full length:
    // 7 bytes give 3 units and advance by 11.
    const size_t units = std::min<size_t>(static_cast<size_t>(bytes) / 2, 255);
    std::u16string text(units, u'\0');
    std::memcpy(text.data(), block + at + 4, units * 2);
    text.resize(std::char_traits<char16_t>::length(text.c_str()));
    out = CString(text);
    at += 4 + static_cast<size_t>(bytes);
    return true;
}

} // namespace

std::optional<AwardNotice> ReadAwardNotice(const BYTE* data, size_t size)
{
    if (!data || size < kHead)
        return std::nullopt;
    AwardNotice n;
    const SHORT nameBytes = At<SHORT>(data, size, 2);
    n.senderId = At<LONG>(data, size, 4);
    n.receiverId = At<LONG>(data, size, 8);
    n.propId = At<LONG>(data, size, 12);
    n.lucky = At<BYTE>(data, size, 44) != 0;
    n.senderInvisible = At<BYTE>(data, size, 56) != 0;
    // Cut to what was received: with 100 bytes in all and a stated length of 50, only the 32 after
    // the head are searched for the name.
    const size_t names = nameBytes > 0 ? std::min<size_t>(static_cast<size_t>(nameBytes), size - kHead) : 0;
    if (nameBytes >= 4) {
        n.namesInRecord = true;
        size_t at = 0;
        ReadName(data + kHead, names, at, n.senderName);
    }
    // Placed by the stated name length, not the cut one. In the same example it is 118, past the
    // end, so the notice returns without awards instead of reading them from the wrong place.
    const size_t second = kHead + (nameBytes > 0 ? static_cast<size_t>(nameBytes) : 0);
    if (second + kHead > size)
        return n;
    const SHORT awardBytes = At<SHORT>(data, size, second + 2);
    if (awardBytes < 8)
        return n;
    const size_t available = std::min<size_t>(static_cast<size_t>(awardBytes), size - second - kHead);
    // An award takes 8 bytes, of which the last two are not read; a partial one at the end is
    // dropped, so 20 available bytes give two awards.
    for (size_t at = second + kHead; at + 8 <= second + kHead + available; at += 8)
        n.awards.push_back({At<LONG>(data, size, at), At<SHORT>(data, size, at + 4)});
    return n;
}

std::optional<LuckySummary> ReadLuckySummary(const BYTE* data, size_t size)
{
    if (!data || size < 92)
        return std::nullopt;
    LuckySummary s;
    s.senderId = At<LONG>(data, size, 4);
    s.propId = At<LONG>(data, size, 8);
    s.valid = At<LONG>(data, size, 56) == 1;
    for (int i = 0; i < 3; ++i) {
        s.counts[i] = At<LONG>(data, size, 68 + 4 * static_cast<size_t>(i));
        s.totals[i] = At<LONG>(data, size, 80 + 4 * static_cast<size_t>(i));
    }
    return s;
}

void CAwardStrip::Append(AwardLine line)
{
    line.sequence = ++m_counter;
    line.senderName = line.senderName.Left(kAwardNameLength);
    m_lines.push_back(std::move(line));
}

void CAwardStrip::StartScrolling()
{
    m_timers.Stop(kStripCloseTimer);
    m_timers.Start(kStripScrollTimer, kStripScrollMs);
}

bool CAwardStrip::AddAwardList(IAwardStripRoom& room, const BYTE* data, size_t size)
{
    const std::optional<AwardNotice> n = ReadAwardNotice(data, size);
    if (!n || !n->lucky || !room.HasProp(n->propId))
        return false;
    CString name = n->senderName;
    if (!n->namesInRecord)
        room.GetUserName(n->senderId, name);
    // Comes after the room lookup so that it covers the name from either source.
    if (n->senderInvisible && !room.ViewerIsSysManager())
        name = u"神秘人";
    for (const AwardNotice::Award& a : n->awards) {
        AwardLine line;
        line.multiplier = a.multiplier;
        line.amount = a.amount;
        line.propId = n->propId;
        line.senderId = n->senderId;
        line.senderName = name;
        line.kind = 1;
        Append(std::move(line));
    }
    StartScrolling();
    return true;
}

bool CAwardStrip::AddAwardSummary(const BYTE* data, size_t size, const CString& senderName)
{
    const std::optional<LuckySummary> s = ReadLuckySummary(data, size);
    if (!s || !s->valid)
        return false;
    constexpr LONG kMultipliers[3] = {10, 50, 500};
    // Shared by the three multipliers in order: counts of 90, 20 and 5 give 90, 10 and 0 lines.
    LONG budget = kMaxSummaryLines;
    for (int i = 0; i < 3; ++i) {
        const LONG count = std::max<LONG>(s->counts[i], 0);
        // Integer division drops the remainder, so 3 awards totalling 100 show 33 each; the zero
        // test keeps an empty count from dividing.
        const LONG each = count == 0 ? 0 : s->totals[i] / count;
        for (LONG k = 0; k < count && budget > 0; ++k, --budget) {
            AwardLine line;
            line.multiplier = kMultipliers[i];
            line.amount = each;
            line.propId = s->propId;
            line.senderId = s->senderId;
            line.senderName = senderName;
            line.kind = 0;
            Append(std::move(line));
        }
    }
    StartScrolling();
    return true;
}

void CAwardStrip::OnScrollTick()
{
    // The offset that brings the newest line up: the counter grows with m_lines, so 5 lines give 4
    // x 26 = 104. With no lines it is negative and gets clamped to 0 below.
    const int target = (static_cast<int>(m_counter) - 1) * kAwardLineHeight;
    if (m_offset + kStripScrollStep < target) {
        m_offset += kStripScrollStep;
    } else {
        m_offset = std::max(target, 0);
        m_timers.Stop(kStripScrollTimer);
        if (!m_hover)
            m_timers.Start(kStripCloseTimer, kStripCloseMs);
    }
    const size_t index = static_cast<size_t>(CurrentIndex());
    // The offset stays within one line for several ticks, so the shaken flag keeps a line from
    // starting its shake again.
    if (index < m_lines.size() && m_lines[index].multiplier == 500 && !m_lines[index].shaken) {
        m_lines[index].shaken = true;
        m_shake += 10;
        m_timers.Start(kStripShakeTimer, kStripShakeMs);
    }
}

std::optional<POINT> CAwardStrip::OnShakeTick()
{
    if (m_shake == 0) {
        m_timers.Stop(kStripShakeTimer);
        return std::nullopt;
    }
    static constexpr POINT kMoves[5] = {{-4, -2}, {-4, 2}, {0, -4}, {8, 0}, {0, 4}};
    // The five moves add up to zero in both directions, so the 10 ticks added per line run the
    // table twice and bring the window back to where it began.
    const POINT move = kMoves[m_shake % 5];
    --m_shake;
    return move;
}

void CAwardStrip::OnHover()
{
    m_timers.Stop(kStripCloseTimer);
    m_hover = true;
}

void CAwardStrip::OnLeave()
{
    // During a scroll the countdown is left to OnScrollTick, which starts it on arrival once the
    // hover flag is off.
    if (!m_timers.Running(kStripScrollTimer))
        m_timers.Start(kStripCloseTimer, kStripCloseMs);
    m_hover = false;
}

void CAwardStrip::StepUp()
{
    if (CurrentIndex() > 0) {
        m_offset = (CurrentIndex() - 1) * kAwardLineHeight;
        // Without this the next scroll tick would pull the offset back towards the newest line.
        m_timers.Stop(kStripScrollTimer);
    }
}

void CAwardStrip::StepDown()
{
    if (CurrentIndex() + 1 < static_cast<int>(m_lines.size())) {
        m_offset = (CurrentIndex() + 1) * kAwardLineHeight;
        m_timers.Stop(kStripScrollTimer);
    }
}
