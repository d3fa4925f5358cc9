// The room's ranking panels: a ranking page of the current room under a row
// of tab buttons. `CWndNewFansBar` (big-screen and game-screen rooms) shows
// the day, week and month fans rankings and the star page; `CWndFansBar`
// (top-screen room) the day, week and month lucky-tiger rankings.
#pragma once

#include "html_ctrl.h"
#include "ranking_bar_room.h"
#include "ranking_links.h"
#include "zw_dfl_btn.h"
#include "zw_static.h"

constexpr UINT IDC_FANS_PAGE = 65313;

class CRankingBar : public CZWStatic {
    DECLARE_DYNAMIC(CRankingBar)
public:
    ~CRankingBar() override;

    // The parent is the room window, which becomes the owner.
    virtual BOOL Create(LPCWSTR text, DWORD style, const RECT& rect, IRankingBarRoom* room, UINT id);
    // After the room was entered: the page of the room.
    void NavigateRoomPage();
    virtual void ReloadSkin();

    CHtmlCtrl m_page;
    CZWDflBtn m_week, m_day, m_month, m_star;
    HBITMAP m_hButtons = nullptr, m_hStrip = nullptr;
    IRankingBarRoom* m_pRoom = nullptr;

protected:
    CRankingBar(FansBarKind kind, const char16_t* buttons, const char16_t* strip);
    // The room the pages are of: the owner's room while it is in one, else 0.
    virtual LONG CurrentRoomId() const;
    bool HasStarTab() const { return m_kind == FansBarKind::Fans; }

    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    afx_msg void OnTab(UINT id);
    afx_msg LRESULT OnPageError(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    void LoadBitmaps();
    void SetUpButton(CZWDflBtn& button, UINT id, int toggle, int pressed);
    CZWDflBtn* ButtonOf(UINT id);
    void DrawStrip(CDC* dc, int left, int top, int width);

    FansBarKind m_kind;
    const char16_t* m_buttonsFile;
    const char16_t* m_stripFile;
};

class CWndNewFansBar : public CRankingBar {
    DECLARE_DYNAMIC(CWndNewFansBar)
public:
    CWndNewFansBar();
};

class CWndFansBar : public CRankingBar {
    DECLARE_DYNAMIC(CWndFansBar)
public:
    CWndFansBar();
};
