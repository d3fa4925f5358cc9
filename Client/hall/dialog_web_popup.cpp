/*
 * Runs up to two web views in a popup and decides when the page view is seen. OnInitDialog creates
 * and navigates them, gives them their size and starts the timer; afterwards OnDocumentComplete
 * and OnTimer both lead to ShowPage as far as the style allows. m_bLoading and m_nTimer carry the
 * state between them. Derived classes supply PageUrl and may bring their own view or view area.
 */
#include "dialog_web_popup.h"

#include "html_messages.h"
#include "paths.h"
#include "skin_manager.h"
#include "web_view.h"

WebPopupStyle SingleViewPopupStyle()
{
    WebPopupStyle style;
    style.loadingView = false;
    style.timerMs = 0;
    return style;
}

CString LocalPageUrl(const CString& relativePath)
{
    CString path = relativePath;
    // An address needs forward slashes: Web\loading.html?h=100 is appended to the folder address
    // as Web/loading.html?h=100.
    path.Replace(u"\\", u"/");
    return CString(web::ProgramFolderUrl()) + path;
}

IMPLEMENT_DYNAMIC(CDialogWebPopup, CDialogPopup)

BEGIN_MESSAGE_MAP(CDialogWebPopup, CDialogPopup)
    ON_MESSAGE(WM_WEB_POPUP_CLOSE, OnDocumentComplete)
    ON_WM_TIMER()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CDialogWebPopup::CDialogWebPopup(const DialogResource& resource, CWnd* parent, const WebPopupStyle& style,
                                 StandardButtons buttons)
    : CDialogPopup(resource, parent, buttons), m_style(style)
{
    // Without buttons the bar has no use, and its height is cleared before the window is laid out.
    if (buttons == kNoButtons)
        m_nBottomBarHeight = 0;
}

CDialogWebPopup::~CDialogWebPopup()
{
    StopTimer();
    if (m_loadingView.m_hWnd)
        m_loadingView.DestroyWindow();
    if (m_pageView.m_hWnd)
        m_pageView.DestroyWindow();
}

BOOL CDialogWebPopup::CreatePageView() { return m_pageView.CreateAt(this, CRect(), IDC_WEB_POPUP_VIEW); }

BOOL CDialogWebPopup::OnInitDialog()
{
    CDialogPopup::OnInitDialog();
    m_iconSize = FrameIconSize();
    if (m_style.fixedSize.cx > 0) {
        MoveWindow(0, 0, m_style.fixedSize.cx, m_style.fixedSize.cy);
        CenterWindow();
    }
    // A page view that already has a window is kept. Views are created with an empty rectangle, so
    // they have no size until LayoutControls runs below.
    if (m_pageView.m_hWnd || CreatePageView()) {
        const CString url = PageUrl();
        if (!url.IsEmpty())
            m_pageView.Navigate(url);
        if (m_style.loadingView)
            m_pageView.ShowWindow(SW_HIDE);
    }
    if (m_style.loadingView && m_loadingView.CreateAt(this, CRect(), IDC_WEB_POPUP_VIEW)) {
        m_loadingView.Navigate(LocalPageUrl(m_style.loadingPage));
        m_bLoading = 1;
    }
    LayoutControls();
    if (m_style.timerMs)
        m_nTimer = SetTimer(m_style.timerId, m_style.timerMs);
    return TRUE;
}

void CDialogWebPopup::LayoutControls()
{
    CDialogPopup::LayoutControls();
    if (IsIconic())
        return;
    CRect area;
    GetViewArea(&area);
    for (CHtmlCtrl* view : {&m_pageView, &m_loadingView})
        if (view->m_hWnd)
            view->MoveWindow(&area);
}

BOOL CDialogWebPopup::IsLoadingShown() const
{
    return m_loadingView.m_hWnd && (m_loadingView.GetStyle() & WS_VISIBLE) != 0;
}

void CDialogWebPopup::ShowPage()
{
    // With loadingFlag set, a swap happens only while m_bLoading is 1. Clearing it makes every
    // later call return here, so a late timer or a second completion changes nothing.
    if (m_style.loadingFlag && !m_bLoading)
        return;
    m_bLoading = 0;
    if (m_pageView.m_hWnd)
        m_pageView.ShowWindow(SW_SHOW);
    if (m_loadingView.m_hWnd)
        m_loadingView.ShowWindow(SW_HIDE);
}

LRESULT CDialogWebPopup::OnDocumentComplete(WPARAM view, LPARAM)
{
    // The loading page reports its own completion too.
    if (!m_pageView.m_hWnd || reinterpret_cast<HWND>(view) != m_pageView.m_hWnd)
        return 0;
    ShowPage();
    if (!m_style.completeKeepsTimer)
        StopTimer();
    return 0;
}

void CDialogWebPopup::OnTimer(UINT_PTR id)
{
    // After StopTimer m_nTimer is 0, so a tick still in the queue goes to the base and does not
    // swap the views.
    if (id != m_style.timerId || !m_nTimer) {
        CDialogPopup::OnTimer(id);
        return;
    }
    if (m_style.swapOnTimer)
        ShowPage();
    // The timer is used as a single shot, even when swapOnTimer is off.
    StopTimer();
}

void CDialogWebPopup::StopTimer()
{
    if (m_nTimer && m_hWnd)
        KillTimer(m_nTimer);
    m_nTimer = 0;
}

void CDialogWebPopup::OnDestroy()
{
    StopTimer();
    CDialogPopup::OnDestroy();
}

void CDialogWebPopup::DrawCaptionText(CDC* dc, int x, int y)
{
    HICON icon = g_SkinManager.m_hFrameIcon;
    if (!m_bFrameIconCaption || !icon || m_iconSize.cx <= 0) {
        CDialogPopup::DrawCaptionText(dc, x, y);
        return;
    }
    const int iconX = m_nLeftBorder;
    // The icon is centred in the caption height: 16 in a caption of 30 starts at 7. With a left
    // border of 4 the text then begins at 25.
    DrawIconEx(dc->m_hDC, iconX, (GetCaptionHeight() - m_iconSize.cy) / 2, icon, m_iconSize.cx, m_iconSize.cy, 0,
               nullptr, DI_NORMAL | DI_COMPAT);
    CDialogPopup::DrawCaptionText(dc, iconX + m_iconSize.cx + 5, y);
}

CSize FrameIconSize()
{
    ICONINFO info{};
    if (!g_SkinManager.m_hFrameIcon || !GetIconInfo(g_SkinManager.m_hFrameIcon, &info))
        return {};
    BITMAP bm{};
    GetObjectW(info.hbmColor, sizeof(bm), &bm);
    // GetIconInfo creates both bitmaps for the caller, so each call has to delete them or they
    // leak.
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return {bm.bmWidth, bm.bmHeight};
}
