/*
 * Turns a round trip and a network area into a frame of the latency strip and a tip text.
 */
#include "latency_indicator.h"

#include <algorithm>

int LatencyFrame(int roundTripMs, int networkArea)
{
    // Each 200 ms is one frame and a negative time counts as 0: 450 ms gives frame 2, or 7 in area
    // 2. From 800 ms on, a line stays at its last frame, 4 or 9.
    int frame = std::max(roundTripMs, 0) / 200;
    if (networkArea == 0 || networkArea == 1)
        frame = std::min(frame, 4);
    else if (networkArea == 2)
        frame = std::min(frame + 5, 9);
    return std::clamp(frame, 0, kLatencyFrames - 1);
}

CString LatencyTip(int roundTripMs, int networkArea)
{
    const char16_t* line = networkArea == 0   ? u"默认上网线路延迟：%d 毫秒\r\n(鼠标点击速度图标切换线路)"
                           : networkArea == 2 ? u"网通上网线路延迟：%d 毫秒\r\n(鼠标点击速度图标切换线路)"
                                              : u"电信上网线路延迟：%d 毫秒\r\n(鼠标点击速度图标切换线路)";
    CString tip;
    tip.Format(line, roundTripMs);
    return tip;
}
