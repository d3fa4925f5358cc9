/*
 * Decodes a fixed-size winner record whose later fields shift with the length of the first name,
 * and formats the result for display. ReadJackpotRecord yields the winner, whose kindId can be
 * looked up with JackpotKindText; that text and the winner then go to JackpotTickerText, which
 * appends JackpotWinnerText.
 */
#include "jackpot_record.h"

#include "carrow_records.h"
#include "format_text.h"

#include <algorithm>
#include <iterator>
#include <cstring>

namespace {

LONG Read32(const BYTE* p, size_t at)
{
    LONG value;
    std::memcpy(&value, p + at, sizeof value);
    return value;
}

CString ReadWide(const BYTE* p, size_t at, LONG bytes)
{
    // An odd last byte is dropped, and the text is then cut at its first NUL.
    std::u16string text(static_cast<size_t>(bytes) / 2, u'\0');
    std::memcpy(text.data(), p + at, text.size() * 2);
    text.resize(std::char_traits<char16_t>::length(text.c_str()));
    return CString(std::move(text));
}

} // namespace

JackpotWinner ReadJackpotRecord(const BYTE (&record)[kJackpotRecordSize])
{
    // The name starts at 16, so 124 bytes reach exactly to the record's end.
    constexpr LONG kMaxNameBytes = 124;
    JackpotWinner w;
    w.userId = Read32(record, 0);
    w.prize = Read32(record, 4);
    const LONG l1 = std::clamp(Read32(record, 12), LONG{0}, kMaxNameBytes);
    w.name = ReadWide(record, 16, l1);
    // The kind needs four bytes at 20 + l1, and 20 + 116 + 4 is 140.
    if (l1 <= 116)
        w.kindId = Read32(record, static_cast<size_t>(20 + l1));
    // With l1 = 20 the second length is at 44, the room name at 48, and at most 92 bytes are read.
    if (l1 < 112) {
        const LONG room = static_cast<LONG>(28 + l1);
        const LONG l2 = std::clamp(Read32(record, static_cast<size_t>(24 + l1)), LONG{0},
                                   static_cast<LONG>(kJackpotRecordSize) - room);
        w.roomName = ReadWide(record, static_cast<size_t>(room), l2);
    }
    return w;
}

CString JackpotKindText(LONG kindId, const PartnerSite* sites, int count)
{
    CString text;
    for (int i = 0; sites && i < count; ++i)
        if (sites[i].id == kindId) {
            const auto& name = sites[i].name;
            // The search is bounded by the array, so a name filling it without a NUL is handled.
            const auto end = std::find(std::begin(name), std::end(name), u'\0');
            text = CString(name, static_cast<int>(end - std::begin(name)));
        }
    return text;
}

CString JackpotTickerText(const JackpotWinner& winner, const CString& kindText)
{
    if (winner.userId == 0)
        return u"欢迎你来到Ostrel社区";
    return FormatText(u"【%s】 %s", kindText.GetString(), JackpotWinnerText(winner).GetString());
}

CString JackpotWinnerText(const JackpotWinner& winner)
{
    return FormatText(u"%s(%d)在%s房间开出终极大奖:%d点券", winner.name.GetString(), winner.userId,
                      winner.roomName.GetString(), winner.prize);
}
