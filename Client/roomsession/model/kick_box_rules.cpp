/*
 * Measures the box's text line by line, picks its icon frame and lists the messages its end posts,
 * without touching a window itself.
 */
#include "kick_box_rules.h"

#include <algorithm>

namespace {
constexpr UINT kSysCommand = 0x0112, kScClose = 0xF060, kCommand = 0x0111, kQuitCommand = 32823;
}

TextExtent MeasureKickText(const CString& text, const std::function<TextExtent(const CString& line)>& extent)
{
    TextExtent total;
    int start = 0;
    // For "ab", a line feed and "cd", start goes 0, 3, 6 and the loop ends past length 5.
    while (start <= text.GetLength()) {
        int end = text.Find(u'\n', start);
        if (end < 0)
            end = text.GetLength();
        const CString line = text.Mid(start, end - start);
        if (!line.IsEmpty()) {
            const TextExtent e = extent(line);
            total.width = std::max(total.width, e.width);
            total.height += e.height + 1;
        }
        start = end + 1;
    }
    return total;
}

int KickBoxIconFrame(UINT iconFlags)
{
    if (iconFlags & 0x10)
        return 1;
    return (iconFlags & 0x70) ? 2 : 0;
}

std::vector<PostedCommand> KickBoxEndMessages(int action, bool byOk)
{
    std::vector<PostedCommand> out;
    if (byOk)
        out.push_back({WM_CLOSE_ROOM_TO_HALL, 0});
    // Posted for either ending; OK only puts the return to the hall ahead of it.
    out.push_back({kSysCommand, kScClose});
    if (action == kKickBoxQuit)
        out.push_back({kCommand, kQuitCommand});
    else if (action == kKickBoxBackToHall)
        out.push_back({WM_REINIT_HALL, 0});
    return out;
}
