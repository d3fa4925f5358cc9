// The game-screen room's tab strip: the room tab, "所有游戏" and one tab per
// game the room switched to, each game tab a page of the game site with a
// close box; a full-screen toggle and a refresh button. The strip tells its
// owner which tab the user picked (WM_GAME_TAB_COMMAND: wParam the game-tab
// flag, lParam the tab's key) and shows a tab when the owner asks.
#pragma once

#include "cwnd.h"
#include "game_tabs.h"
#include "skin_button_ex.h"

#include <map>
#include <memory>

class CHtmlCtrl;

constexpr UINT WM_GAME_TAB_COMMAND = WM_USER + 407;
constexpr UINT WM_GAME_SCREEN_START = WM_USER + 5015;
constexpr UINT IDC_GAME_TAB_PAGE = 20565, IDC_GAME_TAB_FULL = 20566, IDC_GAME_TAB_REFRESH = 20567;

// The game-screen room window as the strip reaches it.
class IGameTabOwner {
public:
    virtual void PlaceGamePage(CWnd* page) = 0;
    virtual void ShowPopupVideo(bool show) = 0;
    virtual void ShowRoomPanels(bool show) = 0;
    virtual void SetFullScreen(bool on) = 0;

protected:
    ~IGameTabOwner() = default;
};

class CWndTabCtrl : public CWnd {
public:
    CWndTabCtrl();
    ~CWndTabCtrl() override;

    // The owner is the parent and hears the picks; 0 on failure.
    BOOL Create(DWORD style, const RECT& rect, CWnd* owner, UINT id);
    void AddGameTab(long gameId, const CString& name);
    // Shows the tab's page (or the room) and tells the owner.
    void SelectTab(int key);
    // Makes the tab the drawn selection; 1 when that changed.
    int SelectTabItem(int key);
    void MoveTabPages(const RECT& rect);
    void ReloadSkin();

    const GameTabs& Tabs() const { return m_tabs; }
    CHtmlCtrl* PageOf(int key) const;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnMouseLeave();
    afx_msg void OnFullScreen();
    afx_msg void OnRefresh();
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void LoadBitmaps();
    void FreeBitmaps();
    void Layout();
    void Announce(const TabAnnouncement& told);
    CHtmlCtrl* MakePage(const CString& url);
    void DrawTab(CDC* dc, const GameTab& tab, TabLook look);
    CRect Client() const;

    GameTabs m_tabs;
    std::map<int, std::unique_ptr<CHtmlCtrl>> m_pages;
    CWnd* m_pOwner = nullptr;
    IGameTabOwner* m_pGameOwner = nullptr;
    HBITMAP m_hBack = nullptr, m_hTab = nullptr, m_hClose = nullptr, m_hLogo = nullptr, m_hFull = nullptr,
            m_hRefresh = nullptr;
    COLORREF m_crBk = 0;
    CSkinButtonEx m_full, m_refresh;
    CFont m_font, m_boldFont;
    int m_bTracking = 0;
    long m_nGameId = 0;
    CString m_strGameName;
};
