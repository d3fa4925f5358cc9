/*
 * Plain arithmetic and list edits behind the caption bars: numbers go in, and a frame, an offset
 * or a border hit comes out, which SizeCommandFor turns into a system command. The followed-room
 * functions work on the caller's list and take no lock themselves.
 */
#include "room_header_rules.h"

#include <algorithm>

namespace {

constexpr UINT kSizeCommand = 0xF000; // SC_SIZE

} // namespace

int NetFrameIndex(int roundTripMs, int networkArea)
{
    // A negative time counts as 0; 450 ms gives 2, which is frame 7 for area 2.
    const int index = std::max(roundTripMs, 0) / 200;
    if (networkArea == 2)
        return index < 5 ? index + 5 : 9;
    return std::min(index, 4);
}

int NextTickerOffset(int offset, int textWidth, int tickerWidth, int step)
{
    // The overshoot is carried over: offset 102 with text 100 and ticker 50 becomes -48, just
    // inside the right edge.
    return offset < textWidth ? offset + step : offset - tickerWidth - textWidth;
}

BorderHit HitBorder(int x, int y, int width, int height)
{
    constexpr int kEdge = 3, kCorner = 5;
    if (y >= 0 && y < kCorner) {
        if (x >= 0 && x < kCorner)
            return kBorderTopLeft;
        if (x >= width - kCorner && x < width)
            return kBorderTopRight;
    }
    if (y >= kCorner && y < height - kCorner) {
        if (x >= 0 && x < kEdge)
            return kBorderLeft;
        if (x >= width - kEdge && x < width)
            return kBorderRight;
    }
    if (y >= 0 && y < kEdge && x >= kCorner && x < width - kCorner)
        return kBorderTop;
    return kBorderNone;
}

UINT SizeCommandFor(BorderHit hit)
{
    // The command's low digits for the corners are 4 and 5, unlike the enum's 5 and 7, so the hit
    // cannot simply be added.
    switch (hit) {
    case kBorderLeft: return kSizeCommand + 1;
    case kBorderRight: return kSizeCommand + 2;
    case kBorderTop: return kSizeCommand + 3;
    case kBorderTopLeft: return kSizeCommand + 4;
    case kBorderTopRight: return kSizeCommand + 5;
    case kBorderNone: break;
    }
    return 0;
}

bool IsFollowedRoom(const std::list<FavouriteRoom>& rooms, LONG roomId)
{
    return std::any_of(rooms.begin(), rooms.end(), [&](const FavouriteRoom& r) { return r.roomId == roomId; });
}

bool ToggleFollowedRoom(std::list<FavouriteRoom>& rooms, LONG roomId, bool followed, LONG now)
{
    if (followed) {
        auto it = std::find_if(rooms.begin(), rooms.end(), [&](const FavouriteRoom& r) { return r.roomId == roomId; });
        if (it != rooms.end())
            rooms.erase(it);
        return false;
    }
    // Room is made before the push, so the list ends at five at most.
    while (rooms.size() >= kMaxFollowedRooms)
        rooms.pop_front();
    rooms.push_back({roomId, now});
    return true;
}
