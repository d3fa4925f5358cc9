// Where the game-screen room window puts its children: the caption bar and
// the game tabs in the top strip (the caption bar folded away in full
// screen), the three big-screen columns below it with the host video bar at
// the top of the middle one and the game banner behind it.
#pragma once

#include "big_screen_layout.h"

constexpr int kGameScreenVideoWidth = 320, kGameScreenVideoHeight = 271;

struct GameScreenLayout {
    bool laidOut = false;
    RECT header{}, tabCtrl{}, tabPages{};
    POINT popup{}; // the popup video's top-left, client coordinates
    BigScreenLeftColumn left;
    BigScreenRightColumn right;
    BigScreenCentre centre;
    RECT bannerFrame{}, bannerHit{};
};

// client: the client rectangle; content: the client rectangle inside the frame.
GameScreenLayout LayoutGameScreen(const RECT& client, const RECT& content, bool fullScreen, bool micListFolded,
                                  BigScreenPaneState& panes);
// The left column after a fold, from the top the full layout gives it.
BigScreenLeftColumn RelayoutGameScreenLeftColumn(const RECT& client, const RECT& content, bool fullScreen,
                                                 bool micListFolded);
