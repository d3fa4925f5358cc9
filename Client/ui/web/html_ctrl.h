// The browser view placed in dialogs and panels for whole web pages. It
// tells its owner when a page has loaded, failed or changed its title and
// when the mouse is over it, can pass F5 to the owner instead of
// refreshing, and can switch the pages' scroll bars off.
#pragma once

#include "cwnd.h"
#include "web_view.h"

#include <memory>
#include <vector>

class CHtmlCtrl : public CWnd, private web::WebViewSink {
    DECLARE_DYNCREATE(CHtmlCtrl)
public:
    CHtmlCtrl();
    ~CHtmlCtrl() override;

    BOOL CreateAt(CWnd* parent, const RECT& rect, UINT id);
    BOOL Navigate(LPCWSTR url);
    // Calls a function of the page's script with the arguments (none when
    // null); the result is dropped, failures are silent.
    void CallScript(LPCWSTR function, const std::vector<web::ScriptValue>* arguments);
    void SetNoScroll(int on);
    void SetForwardRefreshKey(int on) { m_nForwardF5 = on; }
    web::IWebView* GetView() const { return m_view.get(); }

    BOOL m_bCanGoBack = FALSE;
    BOOL m_bCanGoForward = FALSE;
    CString m_strUrl;
    CWnd* m_pOwner = nullptr;
    CString m_strTitle;
    int m_nForwardF5 = 0;
    int m_nNoScroll = 0;

    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    // Browser events; a derived class may replace them. Setting *cancel
    // stops the navigation.
    virtual void OnBeforeNavigate2(LPCWSTR url, BOOL* cancel);
    virtual void OnCommandStateChange(long command, BOOL enable);
    virtual void OnTitleChange(LPCWSTR title);
    virtual void OnDocumentComplete(LPCWSTR url);
    virtual void OnNavigateError(LPCWSTR url, DWORD status);
    virtual afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void OnLoadFinished(bool ok, int httpStatus) override;
    void OnTitleChanged(const std::u16string& title) override;
    void OnHistoryChanged(bool canGoBack, bool canGoForward) override;
    bool OnBeforeNavigate(const std::u16string& url, bool linkClick) override;

    std::unique_ptr<web::IWebView> m_view;
};

constexpr long CSC_NAVIGATEFORWARD = 1, CSC_NAVIGATEBACK = 2;
