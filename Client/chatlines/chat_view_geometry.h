// Where the chat view and the chat bar put their panes, controls and
// popups: pure geometry, so the rules are tested without a screen.
#pragma once

#include "wintypes.h"

constexpr int kSplitterThickness = 2;
constexpr int kInputAreaHeight = 83;
constexpr int kToolBarRowHeight = 26;
constexpr int kInputBoxHeight = 55;
constexpr int kMicColumnWidth = 74;

struct PaneSizes {
    int privateHeight = 200;
    int minimumHeight = 120;
    bool privateVisible = true;
};

// One pass of the pane layout over the view's inner rectangle. Rectangles
// are in the view's client coordinates; popups are placed in screen
// coordinates by the caller with the offset of the view's client origin.
struct PaneLayout {
    bool changed = false;     // false: nothing moves
    bool placed = false;      // the panes were placed (not an empty area)
    RECT publicPane{};
    RECT splitter{};
    RECT privatePane{};
    bool popupsPlaced = false; // golden egg and about-me were placed
    RECT goldenEgg{};
    RECT aboutMe{};
    RECT hover{};             // the private pane inset by 5
    int privateHeight = 0;    // the new height to keep
};

// The private pane shrinks by delta (a drag down); it is held between the
// minimum and the area height minus the minimum and the input area.
PaneLayout LayoutPanes(const RECT& inner, const PaneSizes& sizes, int delta, bool force);

struct ControlLayout {
    RECT toolBar{};
    RECT inputBand{};
    RECT inputBox{};
};
// The input box starts after the mic column when the view shows a mic button.
ControlLayout LayoutControls(const RECT& inner, int controlAreaHeight, int micColumn);

// The mic button keeps its size, centred in a 74-pixel column at the band's left.
RECT CenterMicButton(const RECT& band, int width, int height);
// A button of the given size right of left, centred in the span [top, bottom).
RECT PlaceBesides(int left, int top, int bottom, int width, int height);

// The lucky-award window over the public pane, a third of the way down.
RECT ViewAwardRect(const RECT& client, int privateHeight);

struct BarLayout {
    RECT pane{};
    RECT goldenEgg{};
    RECT aboutMe{};
    RECT hover{};
};
BarLayout LayoutChatBar(const RECT& client);

bool RectContains(const RECT& rect, POINT point);
