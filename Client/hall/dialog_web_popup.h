// The base of the small popups that show one page of the community's web
// site: the page view loads hidden while a local loading page shows, and
// takes its place when the page reports its document complete or when the
// popup's timer fires, whichever comes first.
#pragma once

#include "dialog_popup.h"
#include "html_ctrl.h"
#include "winmsg.h"

// Posted by the badge explanation popup to its owner instead of closing.
constexpr UINT WM_BAR_LAYOUT = WM_USER + 529;
// Sent by the social sign-in popup to the login dialog when it is closed.
constexpr UINT WM_SIGNIN_POPUP_CLOSED = WM_USER + 28976;

constexpr UINT IDC_WEB_POPUP_VIEW = 65313;

struct WebPopupStyle {
    bool loadingView = true;
    const char16_t* loadingPage = u"Web\\loading.html?h=100";
    UINT_PTR timerId = 2001;
    UINT timerMs = 2000;           // 0: no timer
    bool loadingFlag = false;      // swap once, while the loading page shows
    bool completeKeepsTimer = false;
    bool swapOnTimer = true;
    CSize fixedSize = {0, 0};      // moved to this size at initialisation
};

// The page view alone: no loading page and no timer.
WebPopupStyle SingleViewPopupStyle();
// A page under the program folder as an address for a view.
CString LocalPageUrl(const CString& relativePath);
// The skin's frame icon at its own size; empty without one.
CSize FrameIconSize();

class CDialogWebPopup : public CDialogPopup {
    DECLARE_DYNAMIC(CDialogWebPopup)
public:
    CDialogWebPopup(const DialogResource& resource, CWnd* parent, const WebPopupStyle& style,
                    StandardButtons buttons = kNoButtons);
    ~CDialogWebPopup() override;

    CHtmlCtrl& PageView() { return m_pageView; }
    CHtmlCtrl& LoadingView() { return m_loadingView; }
    BOOL IsLoadingShown() const;
    UINT_PTR GetTimerId() const { return m_nTimer; }

protected:
    // The address the page view navigates to, signed where it is signed.
    virtual CString PageUrl() = 0;
    // Where the views go; the inner area unless a class has its own.
    virtual void GetViewArea(RECT* rect) { GetInnerArea(rect); }
    virtual BOOL CreatePageView();
    BOOL OnInitDialog() override;
    void LayoutControls() override;
    void DrawCaptionText(CDC* dc, int x, int y) override;
    void ShowPage();

    afx_msg LRESULT OnDocumentComplete(WPARAM view, LPARAM);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

    CHtmlCtrl m_pageView;
    CHtmlCtrl m_loadingView;
    WebPopupStyle m_style;
    UINT_PTR m_nTimer = 0;
    int m_bLoading = 0;
    bool m_bFrameIconCaption = true;
    CSize m_iconSize;

private:
    void StopTimer();
};
