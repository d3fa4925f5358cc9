// Where the gift bars place their tabs, pages and rows, and how the prop
// lists move their scroll position.
#pragma once

#include "wintypes.h"

#include <vector>

struct BarRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool operator==(const BarRect&) const = default;
};

struct StageBarLayout {
    std::vector<BarRect> tabs;
    BarRect packageTab, pages, packagePage;
    BarRect giveLabel, receiverBox, countLabel, countBox, lock;
    BarRect couponLabel, couponValue, pointLabel, pointValue;
    BarRect links[3];
};

// `newLook` is the new room look's bar; a KTV room of that bar has no
// package tab.
StageBarLayout LayoutStageBar(int left, int top, int right, int bottom, size_t tabs, bool newLook, bool ktv);

// The scroll codes the lists answer (as the scroll messages carry them).
enum PropScrollCode { kLineUp = 0, kLineDown = 1, kPageUp = 2, kPageDown = 3, kThumbPosition = 4, kThumbTrack = 5 };

// A line moves by the whole content height, so one step reaches an end.
int PropListScroll(int code, int position, int trackPosition, int contentHeight, int clientHeight);
