// The game-screen room's tab strip without its window: the room tab, the
// game tabs with their close boxes, which tab is selected or hovered, the
// layout and what the strip tells its owner.
#pragma once

#include "cstring.h"
#include "wintypes.h"

#include <optional>
#include <vector>

struct GameTab {
    int key = 0; // stays with the tab; the window keys its page by it
    CString text;
    bool game = false; // a game page with a close box; false the room tab
    long gameId = -1;  // 0 "所有游戏"
    int width = 0;
    RECT rect = {}, closeRect = {};
    int closeState = 0; // 0 normal, 1 hovered, 2 pressed
};

// What the owner hears: WM_GAME_TAB_COMMAND with the tab's game flag.
struct TabAnnouncement {
    int key;
    bool game;
};

enum class TabLook { Normal = 0, Hovered = 1, Selected = 2 };

class GameTabs {
public:
    // The room tab and the "所有游戏" tab, which is selected and announced.
    TabAnnouncement Start();
    // A new tab for a game id not shown yet (the new key in *created), else
    // every tab of that id selected and announced.
    std::vector<TabAnnouncement> AddGame(long gameId, const CString& name, int* created);
    // A press on a tab that is not selected selects it.
    std::optional<TabAnnouncement> Press(POINT point, const RECT& client);
    // A release on a close box removes that tab (its key in *closed) and
    // selects the room tab.
    std::optional<TabAnnouncement> Release(POINT point, const RECT& client, int* closed);
    // The hovered tab follows the mouse; true when something to repaint changed.
    bool Hover(POINT point, const RECT& client);
    void Leave() { m_hovered = -1; }

    // Tab bitmap height (four rows), close bitmap size (four rows).
    void Layout(int tabBitmapHeight, int closeWidth, int closeHeight);
    // What to draw, in order: the tabs up to the first one crossing the
    // right edge, then the selected one, then the hovered one.
    std::vector<std::pair<int, TabLook>> DrawOrder(int clientRight) const;

    const std::vector<GameTab>& Tabs() const { return m_tabs; }
    const GameTab* Find(int key) const;
    const GameTab* Selected() const { return Find(m_selected); }
    int SelectedKey() const { return m_selected; }
    int HoveredKey() const { return m_hovered; }
    int LastAddedKey() const { return m_lastAdded; }
    int RoomKey() const { return m_room; }
    // Makes the tab the selected one; true when that changed.
    bool SelectKey(int key);

private:
    int HitTest(POINT point, const RECT& client) const;
    GameTab& Append(const CString& text, bool game, long gameId, int width);

    std::vector<GameTab> m_tabs;
    int m_nextKey = 1;
    int m_selected = -1, m_hovered = -1, m_lastAdded = -1, m_room = -1;
    int m_tabHeight = 0, m_closeWidth = 0, m_closeHeight = 0;
};
