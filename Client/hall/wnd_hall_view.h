// The hall pane that shows the community's web pages: a page view under a
// small tool bar (community home, back, forward, refresh) with a notice line
// beside it. Page 0 is the page last opened, pages 1.. the extra pages of
// diy.ini [TABITEMS].
#pragma once

#include "adv_static.h"
#include "html_ctrl.h"
#include "skin_tab_bar.h"
#include "wnd_base.h"

#include <vector>

constexpr UINT IDC_HALL_VIEW_PAGE = 65313, IDC_HALL_VIEW_NOTICE = 273;
constexpr UINT WM_HALL_TAB_SELECT = WM_USER + 2001;
constexpr UINT ID_HALL_HOME = 260, ID_HALL_BACK = 258, ID_HALL_FORWARD = 257, ID_HALL_REFRESH = 259;

// The page view of the hall. Every navigation to a community page, whoever
// starts it, carries the member's sign and, for a privileged viewer,
// "isys=1": an address without them is loaded again with them.
class CTopPageHtmlCtrl : public CHtmlCtrl {
    DECLARE_DYNCREATE(CTopPageHtmlCtrl)
public:
    // The address the view goes to instead (the address itself to let it go).
    static CString RewriteForViewer(const CString& url);

protected:
    void OnBeforeNavigate2(LPCWSTR url, BOOL* cancel) override;
    afx_msg LRESULT OnRewritten(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    CString m_strRewritten;
};

// Where the hall view's page titles go (the main window's title tab).
class IHallViewOwner {
public:
    virtual ~IHallViewOwner() = default;
    virtual void ShowPageTitle(const CString& title) = 0;
};

class CWndHallView : public CWndBase {
public:
    CWndHallView() = default;
    ~CWndHallView() override;

    BOOL Create(CWnd* parent, IHallViewOwner* owner, UINT id = 0);
    void SetCaption(const CString&) override {}
    void OpenPage(const CString& url, const CString& title, int a, int b) override;
    void LoadSkin(BOOL repaint) override;
    void ShowPage(int n);
    void ResignIfCommunityPage();
    void ResignPage();
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    const CString& GetPage(int n) const { return m_pages[static_cast<size_t>(n)]; }
    const CString& GetCurrentUrl() const { return m_strCurrent; }
    int GetCurrentPageNumber() const { return m_nCurrentPage; }

    CTopPageHtmlCtrl m_view;
    CSkinTabBar m_toolBar;
    CAdvStatic m_notice;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg LRESULT OnTabSelect(WPARAM page, LPARAM);
    afx_msg LRESULT OnViewTitle(WPARAM, LPARAM);
    afx_msg LRESULT OnIgnored(WPARAM, LPARAM) { return 0; }
    afx_msg void OnHome();
    afx_msg void OnBack();
    afx_msg void OnForward();
    afx_msg void OnRefresh();
    DECLARE_MESSAGE_MAP()

private:
    void Load(const CString& url);

    IHallViewOwner* m_owner = nullptr;
    HBITMAP m_hToolBack = nullptr;
    int m_nCurrentPage = -1;
    int m_bNavigated = 0;
    std::vector<CString> m_pages;
    CString m_strCurrent;
};
