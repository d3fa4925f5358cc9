/*
 * Keeps the tabs in a vector and refers to them by key, because indexes shift when a tab is
 * closed. Start must run first, as it creates the room tab that Release falls back to. Mouse calls
 * go through HitTest, which relies on the rectangles Layout last computed; Append and Release
 * therefore lay the strip out again with the remembered bitmap sizes. Changes of selection come
 * back as announcements for the owner to act on.
 */
#include "game_tabs.h"

namespace {

// Right and bottom edges are outside, so a point on the border of two adjoining tabs belongs to
// the right one, and an empty rectangle contains nothing.
bool Inside(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

constexpr int kRoomTabWidth = 72, kGameTabWidth = 85;

} // namespace

// The returned reference lasts until the next change to m_tabs, so callers take the key from it at
// once.
GameTab& GameTabs::Append(const CString& text, bool game, long gameId, int width)
{
    GameTab tab;
    // Keys count up and are not reused after a close, so an old key cannot find a newer tab.
    tab.key = m_nextKey++;
    tab.text = text;
    tab.game = game;
    tab.gameId = gameId;
    tab.width = width;
    m_tabs.push_back(tab);
    Layout(m_tabHeight, m_closeWidth, m_closeHeight);
    return m_tabs.back();
}

TabAnnouncement GameTabs::Start()
{
    m_room = Append(u"房间", false, -1, kRoomTabWidth).key;
    m_selected = m_room;
    const int all = Append(u"所有游戏", true, 0, kGameTabWidth).key;
    m_lastAdded = all;
    SelectKey(all);
    return {all, true};
}

std::vector<TabAnnouncement> GameTabs::AddGame(long gameId, const CString& name, int* created)
{
    if (created)
        *created = 0;
    std::vector<TabAnnouncement> told;
    // The game flag keeps the room tab, whose gameId is -1, out of the match.
    for (const GameTab& tab : m_tabs)
        if (tab.game && tab.gameId == gameId)
            told.push_back({tab.key, true});
    if (!told.empty()) {
        for (const TabAnnouncement& a : told)
            SelectKey(a.key);
        return told;
    }
    const int key = Append(name, true, gameId, kGameTabWidth).key;
    m_lastAdded = key;
    SelectKey(key);
    if (created)
        *created = key;
    return {{key, true}};
}

const GameTab* GameTabs::Find(int key) const
{
    for (const GameTab& tab : m_tabs)
        if (tab.key == key)
            return &tab;
    return nullptr;
}

bool GameTabs::SelectKey(int key)
{
    // An unknown key leaves the selection as it was.
    if (key == m_selected || !Find(key))
        return false;
    m_selected = key;
    return true;
}

int GameTabs::HitTest(POINT point, const RECT& client) const
{
    if (!Inside(client, point))
        return -1;
    for (size_t i = 0; i < m_tabs.size(); ++i)
        if (Inside(m_tabs[i].rect, point))
            return static_cast<int>(i);
    return -1;
}

std::optional<TabAnnouncement> GameTabs::Press(POINT point, const RECT& client)
{
    const int hit = HitTest(point, client);
    if (hit < 0)
        return std::nullopt;
    GameTab& tab = m_tabs[static_cast<size_t>(hit)];
    // The pressed look is set before the selection test, so it also applies on a tab that is
    // already selected.
    if (tab.game && Inside(tab.closeRect, point))
        tab.closeState = 2;
    if (!SelectKey(tab.key))
        return std::nullopt;
    return TabAnnouncement{tab.key, tab.game};
}

std::optional<TabAnnouncement> GameTabs::Release(POINT point, const RECT& client, int* closed)
{
    if (closed)
        *closed = 0;
    const int hit = HitTest(point, client);
    if (hit < 0)
        return std::nullopt;
    const GameTab& tab = m_tabs[static_cast<size_t>(hit)];
    if (!tab.game || !Inside(tab.closeRect, point))
        return std::nullopt;
    // The key is copied because erase invalidates the tab reference.
    const int key = tab.key;
    // No remembered key may point at the removed tab.
    for (int* p : {&m_selected, &m_hovered, &m_lastAdded})
        if (*p == key)
            *p = -1;
    m_tabs.erase(m_tabs.begin() + hit);
    Layout(m_tabHeight, m_closeWidth, m_closeHeight);
    if (closed)
        *closed = key;
    // The room tab takes over even when the closed tab was not the selected one.
    m_selected = m_room;
    return TabAnnouncement{m_room, false};
}

bool GameTabs::Hover(POINT point, const RECT& client)
{
    const int hit = HitTest(point, client);
    const int key = hit < 0 ? -1 : m_tabs[static_cast<size_t>(hit)].key;
    bool changed = key != m_hovered;
    for (GameTab& tab : m_tabs) {
        // Each move recomputes the close box state, so a pressed box drops back to hovered or
        // normal.
        int state = 0;
        if (tab.key == key && tab.game && Inside(tab.closeRect, point))
            state = 1;
        changed = changed || state != tab.closeState;
        tab.closeState = state;
    }
    m_hovered = key;
    return changed;
}

void GameTabs::Layout(int tabBitmapHeight, int closeWidth, int closeHeight)
{
    m_tabHeight = tabBitmapHeight;
    m_closeWidth = closeWidth;
    m_closeHeight = closeHeight;
    // With the room tab first, it spans x 3 to 75 and the next game tab 75 to 160; a close box 16
    // wide then lies at 141 to 157.
    int x = 3;
    const int height = tabBitmapHeight / 4, closeRowHeight = closeHeight / 4;
    for (GameTab& tab : m_tabs) {
        tab.rect = {x, 3, x + tab.width, 3 + height};
        if (tab.game) {
            const int top = tab.rect.top + (height - closeRowHeight) / 2;
            tab.closeRect = {tab.rect.right - 3 - closeWidth, top, tab.rect.right - 3, top + closeRowHeight};
        }
        x = tab.rect.right;
    }
}

std::vector<std::pair<int, TabLook>> GameTabs::DrawOrder(int clientRight) const
{
    std::vector<std::pair<int, TabLook>> order;
    for (const GameTab& tab : m_tabs) {
        // These two are held back so they paint over their neighbours; being skipped, they do not
        // end the loop at the right edge either.
        if (tab.key == m_selected || tab.key == m_hovered)
            continue;
        order.emplace_back(tab.key, TabLook::Normal);
        if (tab.rect.right > clientRight)
            break;
    }
    if (Find(m_selected))
        order.emplace_back(m_selected, TabLook::Selected);
    // A tab that is both is drawn once, as selected.
    if (m_hovered != m_selected && Find(m_hovered))
        order.emplace_back(m_hovered, TabLook::Hovered);
    return order;
}
