// Where the top-screen room window puts its children: the three columns, the
// video strip of three host bars side by side and the two chat panes with the
// splitter between them, as plain functions so each place is checked without
// a window.
#pragma once

#include "wintypes.h"

#include <array>

constexpr int kTopScreenHostBarWidth = 262, kTopScreenStripHeight = 220, kTopScreenStripOffset = -1,
              kTopScreenColumnsTop = 46, kTopScreenLeftWidth = 229, kTopScreenRightWidth = 245,
              kTopScreenMiddleLeft = 232, kTopScreenMiddleRightGap = 248, kTopScreenMsgBarHeight = 56,
              kTopScreenInputHeight = 80, kTopScreenMinPane = 50;
// The strip height whatever the value the main window passes.
constexpr int kTopScreenResetPanelHeight = kTopScreenStripHeight;
// Where the room window base tiles the private-mic popups from.
constexpr int kTopScreenPopupGridLeft = 229;
constexpr int kTopScreenPopupGridTop = kTopScreenStripOffset + kTopScreenStripHeight;

// Wide above an inner width of 3 x 262 + 482: the right column has its own
// place; narrow, the gift and horn bars stand beside the chat instead.
bool IsTopScreenWide(const RECT& inner);

struct TopScreenLeftColumn {
    RECT userBar{}, micQueueBar{}, managerBar{};
};
TopScreenLeftColumn LayoutTopScreenLeftColumn(const RECT& column, bool micQueueFolded);

struct TopScreenRightColumn {
    RECT fansBar{}, giftBar{}, hornBar{};
};
TopScreenRightColumn LayoutTopScreenRightColumn(const RECT& column);

// Bars 1 to 3 centred in the strip, neighbours sharing one pixel column.
std::array<RECT, 3> LayoutTopScreenVideoStrip(const RECT& strip);

// The lower pane's height against the chat area's: rescaled when the area
// changes height, moved by the splitter, never below 50 nor leaving less
// than 50 above it.
class TopScreenChatSplit {
public:
    int LowerPaneHeight() const { return m_lowerPane; }
    int ChatAreaHeight() const { return m_chatArea; }
    // The chat area is now `height` high; only heights over 100 count.
    void OnChatAreaHeight(int height);
    // The splitter moved by `delta` pixels (down is positive).
    void OnSplitterMoved(int delta);

private:
    void Clamp();
    int m_lowerPane = 120;
    int m_chatArea = 0;
};

struct TopScreenChatPanes {
    RECT upper{}, splitter{}, lower{};
};
TopScreenChatPanes LayoutTopScreenChatPanes(const RECT& area, int lowerPaneHeight);
// The chat area the splitter re-places the panes in.
RECT TopScreenSplitterArea(const RECT& inner);

struct TopScreenLayout {
    bool wide = false;
    RECT header{}, msgBar{};
    TopScreenLeftColumn left;
    TopScreenRightColumn right; // narrow: the fans bar zero-sized, the others beside the chat
    std::array<RECT, 3> hostBars{};
    TopScreenChatPanes chat;
    RECT chatInput{};
};
// Nothing is laid out while the inner area has no height (false); `split`
// takes the new chat area height.
bool LayoutTopScreen(const RECT& client, const RECT& inner, bool micQueueFolded, TopScreenChatSplit& split,
                     TopScreenLayout& out);

// The painted strip: up to an inner width of 3 x (262 + 162) it reaches
// G.right - 1, past the wide threshold's middle column.
RECT TopScreenPaintedStrip(const RECT& client, const RECT& inner);
