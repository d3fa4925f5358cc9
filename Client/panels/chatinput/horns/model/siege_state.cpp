/*
 * Turns a siege record into a SiegeState and that state into text for the bars. ReadSiegeResult
 * copies the fixed head and reads up to two names from the tail; the accessors pick their numbers
 * out of the head bytes on each call. SiegeChangeText compares two such states from the viewer's
 * side, and BuildSiegeInfoLine writes the line of the current holders. Names are escaped when they
 * are put into text, so the state itself keeps them raw.
 */
#include "siege_state.h"

#include "chat_escape.h"
#include "horn_bar_lines.h"

#include <algorithm>
#include <cstring>

namespace {

template <typename T>
T HeadValue(const BYTE (&head)[kSiegeHeadSize], size_t offset)
{
    // Copied byte by byte because the head is a plain byte array with no alignment promise for T.
    // The offset plus the size of T must stay within kSiegeHeadSize.
    T value{};
    std::memcpy(&value, head + offset, sizeof value);
    return value;
}

// Reads one name at pos of the tail; false when it does not fit.
bool ReadName(const BYTE* tail, size_t available, size_t& pos, CString& name)
{
    // The first test guards the second: with fewer than 4 bytes the unsigned subtraction would
    // wrap to a huge number.
    if (available < 4 || pos > available - 4)
        return false;
    DWORD count = 0;
    std::memcpy(&count, tail + pos, 4);
    if (count > available - pos - 4)
        return false;
    std::u16string text;
    // The count is in bytes, so an odd last byte is dropped: 7 bytes give 3 units.
    const size_t units = std::min<size_t>(count / 2, kSiegeNameUnits);
    for (size_t i = 0; i < units; ++i) {
        char16_t unit = 0;
        std::memcpy(&unit, tail + pos + 4 + i * 2, 2);
        if (unit == 0)
            break;
        text.push_back(unit);
    }
    name = CString(std::move(text));
    // Moves by the whole stored count, even when the name was cut or ended at a zero unit, so the
    // next name is looked for at its true start.
    pos += 4 + count;
    return true;
}

CString Holder(const CString& name, DWORD id)
{
    return FormatText(u"%s(%d)", EscapeHtml(name).GetString(), static_cast<int>(id));
}

} // namespace

DWORD SiegeState::GeneralId() const { return HeadValue<DWORD>(head, 4); }
DWORD SiegeState::WifeId() const { return HeadValue<DWORD>(head, 8); }
DWORD SiegeState::Cavalry() const { return HeadValue<DWORD>(head, 24); }
long long SiegeState::Time() const { return HeadValue<DWORD>(head, 48); }

SiegeState ReadSiegeResult(const BYTE* record, size_t size)
{
    SiegeState state;
    if (!record)
        return state;
    // A record shorter than the head leaves the remaining bytes zero, so ids it does not reach
    // read as 0.
    std::memcpy(state.head, record, std::min(size, kSiegeHeadSize));
    if (size <= kSiegeHeadSize)
        return state;
    const SHORT tailLength = HeadValue<SHORT>(state.head, 2);
    if (tailLength <= 0)
        return state;
    // The tail ends at the smaller of the two lengths: a head that claims 200 bytes in a record of
    // 68 + 50 gives 50.
    const size_t available = std::min<size_t>(static_cast<size_t>(tailLength), size - kSiegeHeadSize);
    const BYTE* tail = record + kSiegeHeadSize;
    size_t pos = 0;
    if (ReadName(tail, available, pos, state.generalName))
        ReadName(tail, available, pos, state.wifeName);
    return state;
}

CString SiegeChangeText(const SiegeState& before, const SiegeState& after,
                        const std::function<bool(DWORD userId)>& isViewer)
{
    const bool nowGeneral = isViewer(after.GeneralId());
    const bool nowWife = isViewer(after.WifeId());
    const CString newGeneral = Holder(after.generalName, after.GeneralId());
    const CString newWife = Holder(after.wifeName, after.WifeId());
    const CString oldGeneral = Holder(before.generalName, before.GeneralId());
    const CString oldWife = Holder(before.wifeName, before.WifeId());
    // The titles held before are checked first, general before wife, because the wording depends
    // on what the viewer lost; the last three returns serve a viewer who held neither.
    if (isViewer(before.GeneralId())) {
        if (nowGeneral)
            return {};
        if (nowWife)
            return u"您被" + newGeneral + u"击败了,还成了他的将军夫人";
        return u"您被" + newGeneral + u"攻下了主城,重整旗鼓夺回主城";
    }
    if (isViewer(before.WifeId())) {
        if (nowGeneral)
            return u"恭喜您击败了" + oldGeneral + u"成为本社区的大将军";
        if (nowWife)
            return {};
        return newWife + u"取代您成为了本社区的新的将军夫人";
    }
    if (nowGeneral)
        return u"恭喜您击败了" + oldGeneral + u"成为本社区的大将军";
    if (nowWife)
        return u"恭喜您取代" + oldWife + u"成为本社区的将军夫人";
    return u"恭喜" + newGeneral + u"和" + newWife + u"，他们成为了本社区的大将军和将军夫人";
}

CString BuildSiegeInfoLine(const IHornBarHost& host, const SiegeState& state)
{
    if (state.GeneralId() == 0 || state.WifeId() == 0)
        return {};
    CString line = u"<div class=\"head\"><img src=\"" + EscapeAttribute(GetHornIconPath(host.AppPath())) +
                   u"\" width=\"16\" height=\"14\" />攻城信息：</div>";
    line += FormatText(u"<div class=\"gch\"> <marquee direction=\"left\" scrollamount=\"3\" >%s(%d)用<strong>%d个骑兵"
                       u"</strong>攻下了主城送给%s(%d),他们成为了%s的城主。<span>(攻城时间:%s)</span></marquee></div>",
                       EscapeHtml(state.generalName).GetString(), static_cast<int>(state.GeneralId()),
                       static_cast<int>(state.Cavalry()), EscapeHtml(state.wifeName).GetString(),
                       static_cast<int>(state.WifeId()), EscapeHtml(host.CommunityName()).GetString(),
                       host.SiegeTimeText(state.Time()).GetString());
    return line;
}
