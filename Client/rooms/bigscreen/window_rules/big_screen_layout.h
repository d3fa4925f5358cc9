// Where the big-screen room window puts its children: one large host video
// in the middle with its status widgets around it, two chat panes under it,
// user and mic bars on the left, fans, gift and horn bars on the right. Plain
// rectangle functions, so every place can be checked without a window.
#pragma once

#include "wintypes.h"

constexpr int kBigScreenVideoWidth = 400, kBigScreenVideoHeight = 300;
constexpr int kBigScreenLowerPaneStart = 110, kBigScreenPaneMinimum = 50;
constexpr int kBigScreenLeftWidth = 229, kBigScreenRightWidth = 276, kBigScreenStripHeight = 39;
constexpr int kBigScreenFreeStageWidth = 85, kBigScreenFreeStageHeight = 70;

struct BigScreenLeftColumn {
    RECT userBar{}, micList{}, managerBar{};
};
// The manager bar 57 high at the foot, the private-mic list above it (27
// high folded, 141 open), the user bar taking the rest.
BigScreenLeftColumn LayoutBigScreenLeftColumn(const RECT& column, bool micListFolded);

struct BigScreenRightColumn {
    RECT fansBar{}, giftBar{}, hornBar{};
};
BigScreenRightColumn LayoutBigScreenRightColumn(const RECT& column);

struct BigScreenChatPanes {
    RECT upper{}, splitter{}, lower{};
};
// The lower pane lowerHeight high at the area's foot, the splitter across
// its top row, the upper pane above.
BigScreenChatPanes LayoutBigScreenChatPanes(const RECT& area, int lowerHeight);

// The lower pane's height after the chat area changed from storedArea to
// newArea: scaled with it when both are over 100, kept between 50 and
// storedArea - 50.
int RescaleLowerPane(int lowerHeight, int storedArea, int newArea);
// The lower pane's height after the splitter moved by delta (down positive).
int DragLowerPane(int lowerHeight, int delta, int storedArea);

// Which widgets have their pictures or windows; a missing one is not placed.
struct BigScreenWidgets {
    bool counterPicture = true, followPicture = true, starGrabPicture = true, levelPicture = true;
    SIZE activityMovie{}; // 0 x 0: no movie
    bool freeStageMovie = false;
};

// Client coordinates; the movies are placed on the screen from them.
struct BigScreenCentre {
    RECT hostVideo{}, activityMovie{}, goldenEgg{}, treasure{}, counter{}, follow{}, starGrab{}, countdown{},
        freeStageMovie{}, level{}, onAirClock{}, chatArea{}, inputBar{};
    BigScreenChatPanes panes;
};

struct BigScreenPaneState {
    int lowerHeight = kBigScreenLowerPaneStart;
    int chatAreaHeight = 0; // the height the panes shared at the last layout
};

// The centre column (l, t, r, b); rescales the lower pane into the new chat
// area and remembers that area's height when it is over 100.
BigScreenCentre LayoutBigScreenCentre(const RECT& column, const BigScreenWidgets& widgets, BigScreenPaneState& panes,
                                      SIZE video = {kBigScreenVideoWidth, kBigScreenVideoHeight});

// The activity and free-stage movies beside a host video rectangle, also used
// to move them with the window.
RECT ActivityMovieRect(const RECT& hostVideo, SIZE movie);
RECT FreeStageMovieRect(const RECT& hostVideo);

struct BigScreenLayout {
    bool laidOut = false; // a content rectangle without height lays out nothing
    RECT header{}, gameTabs{}, tabPages{};
    BigScreenLeftColumn left;
    BigScreenRightColumn right;
    BigScreenCentre centre;
};

// client: the client rectangle; content: the client rectangle inside the frame.
BigScreenLayout LayoutBigScreen(const RECT& client, const RECT& content, bool micListFolded,
                                const BigScreenWidgets& widgets, BigScreenPaneState& panes);

// The left column alone, when the private-mic list is folded or opened.
BigScreenLeftColumn RelayoutBigScreenLeftColumn(const RECT& client, const RECT& content, bool micListFolded);

// The private-mic popups are tiled from here.
POINT BigScreenPopupGridOrigin(const RECT& content, int videoHeight = kBigScreenVideoHeight);
