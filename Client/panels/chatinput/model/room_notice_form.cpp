/*
 * Blanks, measures, cuts and packs the timed notice, and limits the greeting's font height. The
 * 350 limit applies to the lengths of the fields, while the packed data has its own limit in
 * bytes, two for each UTF-16 unit.
 */
#include "room_notice_form.h"

#include <algorithm>

namespace {

void AppendUnits(std::vector<BYTE>& out, const CString& text)
{
    for (char16_t unit : text.str()) {
        // Stops before a unit that would not fit whole, so the data keeps an even length.
        if (out.size() + 2 > kTimedNoticeDataLimit)
            return;
        out.push_back(static_cast<BYTE>(unit & 0xFF));
        out.push_back(static_cast<BYTE>(unit >> 8));
    }
}

} // namespace

CString BlankTimedNoticeText(const CString& text)
{
    CString out = text;
    for (char16_t ch : {u'<', u'>', u'"', u'&', u'\b', u'\r', u'\n', u'\f', u'\t'})
        out.Replace(ch, u' ');
    return out;
}

bool IsTimedNoticeTooLong(const TimedNoticeFields& f)
{
    return f.first.GetLength() + f.second.GetLength() + f.link.GetLength() > kTimedNoticeTotalLimit;
}

bool CutTimedNotice(TimedNoticeFields& f)
{
    const int link = f.link.GetLength();
    if (f.first.GetLength() + link > kTimedNoticeTotalLimit) {
        // The link itself is never cut; with a link of 100, a first message of 300 becomes 250.
        // The max covers a link longer than 350.
        f.first = f.first.Left(std::max(0, kTimedNoticeTotalLimit - link));
        f.second.Empty();
        return true;
    }
    if (IsTimedNoticeTooLong(f)) {
        // The first message and the link are at most 350 here, so 200 and 100 leave the second 50.
        f.second = f.second.Left(kTimedNoticeTotalLimit - f.first.GetLength() - link);
        return true;
    }
    return false;
}

std::vector<BYTE> BuildTimedNoticeData(const TimedNoticeFields& f)
{
    std::vector<BYTE> out;
    AppendUnits(out, f.first);
    AppendUnits(out, u"\n\n");
    AppendUnits(out, f.second);
    // The 4 bytes are the two line feeds; from 1532 bytes on, no unit of the link would fit after
    // them.
    if (out.size() < kTimedNoticeDataLimit - 4) {
        AppendUnits(out, u"\n\n");
        AppendUnits(out, f.link);
    }
    return out;
}

LONG ClampGreetingHeight(LONG height)
{
    return std::clamp<LONG>(height, -32, 32);
}
