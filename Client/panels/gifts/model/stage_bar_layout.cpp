/*
 * Works out where a gift bar's parts go from its outer edges, and where a prop list's scroll
 * position goes next. It is integer arithmetic on the arguments alone. The layout settles the tab
 * width first, then chains rectangles across, while the lower rows are measured up from the bottom
 * edge.
 */
#include "stage_bar_layout.h"

#include <algorithm>

namespace {

BarRect At(int x, int y, int w, int h) { return {x, y, x + w, y + h}; }

int TabWidth(int w, size_t tabs, bool newLook, bool ktv)
{
    const int n = static_cast<int>(tabs);
    // Without a package tab the tabs share the width alone; otherwise n + 1 counts it in. A width
    // of 300 with 5 tabs gives 291 / 6 = 48.
    int width;
    if (newLook && ktv)
        width = n > 0 ? std::max(0, w - n - 5) / n : 0;
    else
        width = std::max(0, w - n - 4) / (n + 1);
    return newLook ? std::min(width, 50) : width;
}

} // namespace

StageBarLayout LayoutStageBar(int left, int top, int right, int bottom, size_t tabs, bool newLook, bool ktv)
{
    StageBarLayout l;
    const int w = right - left;
    const int tabWidth = TabWidth(w, tabs, newLook, ktv);
    const int tabBottom = newLook ? top + 26 : top + 27;
    int x = left + 5;
    for (size_t i = 0; i < tabs; ++i) {
        l.tabs.push_back({x, tabBottom - 27, x + tabWidth, tabBottom});
        x += tabWidth + 1;
    }
    // With no tabs this lies past the right edge, and the max below then gives the package tab
    // zero width instead of a negative one.
    const int packageLeft = tabs ? l.tabs.back().right + 1 : right + 1;
    l.packageTab = {packageLeft, newLook ? top + 3 : top + 6, std::max(packageLeft, right - 5), tabBottom};
    if (newLook && ktv)
        l.packageTab = {};
    l.packagePage = At(left + 1, top + 26, w - 2, std::max(0, bottom - top - 91));
    l.pages = newLook ? l.packagePage : At(left + 1, top + 31, w - 2, std::max(0, bottom - top - 97));

    const int row1 = bottom - 58;
    l.giveLabel = At(left + 4, bottom - 56, 35, 17);
    l.receiverBox = At(l.giveLabel.right, row1, std::max(0, w - 157), 16);
    l.countLabel = At(l.receiverBox.right + 2, bottom - 56, 35, 17);
    l.countBox = At(l.countLabel.right, row1, 55, 16);
    l.lock = At(l.countBox.right, row1, 16, 16);

    const int row2 = bottom - 36;
    l.couponLabel = At(left + 4, row2, 36, 15);
    l.couponValue = At(left + 37, row2, std::max(0, w - 158), 15);
    l.pointLabel = At(left + w - 115, row2, 36, 15);
    l.pointValue = At(left + w - 83, row2, 72, 15);

    // For w = 309 each link is 96 wide, and they start 4, 103 and 201 from the left.
    const int linkWidth = 3 * (w - 9) / 10 + 6;
    const int xs[3] = {left + 4, left + 4 + linkWidth + 3, left + 4 + 2 * linkWidth + 5};
    for (int i = 0; i < 3; ++i)
        l.links[i] = At(xs[i], bottom - 20, linkWidth, 17);
    return l;
}

int PropListScroll(int code, int position, int trackPosition, int contentHeight, int clientHeight)
{
    // Never negative, which keeps the clamp's bounds in order. At 100 with content 500 and client
    // 200, a line down asks for 600 and gets 300.
    const int limit = std::max(0, contentHeight - clientHeight);
    int next = position;
    switch (code) {
    case kLineUp: next = position - contentHeight; break;
    case kLineDown: next = position + contentHeight; break;
    case kPageUp: next = position - clientHeight; break;
    case kPageDown: next = position + clientHeight; break;
    case kThumbPosition:
    case kThumbTrack: next = trackPosition; break;
    default: break;
    }
    return std::clamp(next, 0, limit);
}
