// The games popup over the chat tool bar: one button per category of the
// partner's game list, the selected category's games as icons with their
// names, and a click starts a game by its TYPE. The results its Flash games
// report reach the room window (the owner's parent).
#pragma once

#include "cwnd.h"
#include "game_list.h"
#include "golden_egg.h"

#include <memory>
#include <vector>

class CZWDflBtn;
class CDialogGame;
class CFlashHostWnd;
class CToolTipCtrl;

constexpr UINT IDC_GAME_LIST = 3999, IDC_FIRST_GAME_CATEGORY = 4018;

class CWndPopGameBar : public CWnd {
public:
    CWndPopGameBar();
    ~CWndPopGameBar() override;

    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id = 0);
    void SetBkColor(COLORREF colour) { m_crBk = colour; }
    void SetOwnerWnd(CWnd* owner) { m_pOwnerWnd = owner; }
    CWnd* GetOwnerWnd() const { return m_pOwnerWnd; }
    int GetGameCount() const { return static_cast<int>(m_list.games.size()); }
    const GameList& Games() const { return m_list; }
    // (Re)reads "Game\Games<partner id>.ini" of the program folder and
    // rebuilds the buttons and icons.
    void LoadGames();
    void SelectCategory(int category);
    int GetCurrentCategory() const { return m_nCategory; }
    const std::vector<GameListItem>& Items() const { return m_items; }
    void LayoutControls();
    // After a theme change: the category buttons take the skin again.
    void RefreshButtons();
    // A click on the icon of the game with this id.
    void LaunchGame(LONG gameId);
    // Where item i of the shown category is drawn.
    CRect ItemRect(int index) const;

    CDialogGame* GetWebGame() const { return m_pWebGame; }
    CFlashHostWnd* GetGameHost() const { return m_pGameHost; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnKillFocus(CWnd* next);
    afx_msg void OnDestroy();
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg LRESULT OnEggResult(WPARAM propId, LPARAM count);
    afx_msg LRESULT OnEggAward(WPARAM ap, LPARAM points);
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    DECLARE_MESSAGE_MAP()

private:
    IGoldenEggRoom* Room() const;
    void ReportMissingDownload();
    void CloseWebGame();
    void CloseGameHost();
    void ClearPictures();
    int ItemAt(CPoint point) const;

    COLORREF m_crBk = RGB(255, 255, 255);
    CWnd* m_pOwnerWnd = nullptr;
    std::vector<std::unique_ptr<CZWDflBtn>> m_buttons;
    GameList m_list;
    std::vector<GameListItem> m_items;
    std::vector<HBITMAP> m_pictures; // the pictures that loaded, in game order
    int m_nCategory = 0;
    int m_nHot = -1;
    std::unique_ptr<CToolTipCtrl> m_tip;
    CDialogGame* m_pWebGame = nullptr;
    CFlashHostWnd* m_pGameHost = nullptr;
};
