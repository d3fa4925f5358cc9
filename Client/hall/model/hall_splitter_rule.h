// The width of the hall's left pane as the splitter moves it, and the width
// of the page-title tab beside it.
#pragma once

struct HallSplitter {
    static constexpr int kMinimumWidth = 231;
    static constexpr int kSplitterWidth = 3;
    // The hall view keeps at least this much of the body.
    static constexpr int kHallViewMinimum = 670;

    int width = kMinimumWidth;

    // Returns whether the width changed.
    bool Move(int delta, int bodyWidth);
};

// The title tab: its text's width plus padding, between the bounds; 150 when
// the text could not be measured.
int TitleTabWidth(int textWidth, bool measured);
// The title as SetTitleButtonText sizes it.
int TitleButtonWidth(int textWidth);
