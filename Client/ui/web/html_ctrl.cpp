/*
 * Hosts a web view in a child window and turns its callbacks into window messages. The view calls
 * the private sink methods, which pass the event to the virtual handlers; these update the stored
 * address, title and history flags or notify the owner or parent. CreateAt must succeed before
 * Navigate can load anything, and m_view is null again once the window is destroyed.
 */
#include "html_ctrl.h"

#include "html_messages.h"

IMPLEMENT_DYNCREATE(CHtmlCtrl, CWnd)

BEGIN_MESSAGE_MAP(CHtmlCtrl, CWnd)
    ON_WM_MOUSEMOVE()
    ON_WM_SIZE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CHtmlCtrl::CHtmlCtrl() = default;
CHtmlCtrl::~CHtmlCtrl() { m_view.reset(); }

BOOL CHtmlCtrl::CreateAt(CWnd* parent, const RECT& rect, UINT id)
{
    m_pOwner = parent;
    if (!CWnd::Create(nullptr, u"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect, parent, id))
        return FALSE;
    m_view = web::CreateWebView(m_hWnd, web::ViewKind::Browser, this);
    if (!m_view) {
        // Takes the window down again, so a failed call leaves no empty child behind.
        DestroyWindow();
        return FALSE;
    }
    // Applies a SetNoScroll call made before the view existed.
    if (m_nNoScroll)
        m_view->SetScrollBars(false);
    return TRUE;
}

BOOL CHtmlCtrl::Navigate(LPCWSTR url)
{
    // A null address becomes an empty one. Without a view the address is only stored; CreateAt
    // does not load it later.
    m_strUrl = url ? url : u"";
    if (m_view)
        m_view->Navigate(m_strUrl.str());
    return TRUE;
}

void CHtmlCtrl::CallScript(LPCWSTR function, const std::vector<web::ScriptValue>* arguments)
{
    if (m_view && function && *function)
        m_view->CallFunction(function, arguments ? *arguments : std::vector<web::ScriptValue>{});
}

void CHtmlCtrl::SetNoScroll(int on)
{
    m_nNoScroll = on;
    if (m_view)
        m_view->SetScrollBars(on != 1);
}

BOOL CHtmlCtrl::PreTranslateMessage(MSG* msg)
{
    // The owner gets F5 as a posted message, and TRUE keeps the key from being dispatched to the
    // page. Mouse moves below are reported too but go on to the base class.
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_F5 && m_nForwardF5 == 1 && m_pOwner) {
        m_pOwner->PostMessage(WM_WEB_PAGE_LOADED, reinterpret_cast<WPARAM>(m_hWnd), 0);
        return TRUE;
    }
    if (msg->message == WM_MOUSEMOVE && m_pOwner)
        m_pOwner->PostMessage(WM_WEB_PAGE_CLICK, reinterpret_cast<WPARAM>(m_hWnd), 0);
    return CWnd::PreTranslateMessage(msg);
}

void CHtmlCtrl::OnMouseMove(UINT flags, CPoint point)
{
    if (m_pOwner)
        m_pOwner->PostMessage(WM_WEB_PAGE_CLICK, reinterpret_cast<WPARAM>(m_hWnd), 0);
    else
        Default();
}

void CHtmlCtrl::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    // WM_SIZE can arrive while the window is still being created, before there is a view.
    if (m_view)
        m_view->SetGeometry(CRect(0, 0, cx, cy));
}

void CHtmlCtrl::OnDestroy()
{
    m_view.reset();
    CWnd::OnDestroy();
}

void CHtmlCtrl::OnBeforeNavigate2(LPCWSTR url, BOOL*) { m_strUrl = url; }

void CHtmlCtrl::OnCommandStateChange(long command, BOOL enable)
{
    if (command == CSC_NAVIGATEFORWARD)
        m_bCanGoForward = enable;
    else if (command == CSC_NAVIGATEBACK)
        m_bCanGoBack = enable;
}

void CHtmlCtrl::OnTitleChange(LPCWSTR title)
{
    if (!m_pOwner || !title || !*title)
        return;
    // Stored before the message goes out: SendMessage waits for the owner, which gets this
    // object's pointer and can read the new title at once.
    m_strTitle = title;
    m_pOwner->SendMessage(WM_HALL_VIEW_NAVIGATE, reinterpret_cast<WPARAM>(this), 0);
}

void CHtmlCtrl::OnDocumentComplete(LPCWSTR)
{
    if (CWnd* parent = GetParent())
        parent->PostMessage(WM_WEB_POPUP_CLOSE, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

// A status of 403 or 404 is reported, 410, 500 or 0 is not.
void CHtmlCtrl::OnNavigateError(LPCWSTR, DWORD status)
{
    // HTTP client errors up to 404 only; failures below HTTP carry no status.
    if (status > 0 && status <= 404)
        if (CWnd* parent = GetParent())
            parent->PostMessage(WM_WEB_PAGE_EVENT, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

void CHtmlCtrl::OnLoadFinished(bool ok, int httpStatus)
{
    // A failed load runs both handlers, the error first, so the parent can receive two messages
    // for it.
    if (!ok)
        OnNavigateError(m_strUrl, static_cast<DWORD>(httpStatus));
    OnDocumentComplete(m_strUrl);
}

void CHtmlCtrl::OnTitleChanged(const std::u16string& title) { OnTitleChange(title.c_str()); }

void CHtmlCtrl::OnHistoryChanged(bool canGoBack, bool canGoForward)
{
    OnCommandStateChange(CSC_NAVIGATEFORWARD, canGoForward);
    OnCommandStateChange(CSC_NAVIGATEBACK, canGoBack);
}

bool CHtmlCtrl::OnBeforeNavigate(const std::u16string& url, bool)
{
    BOOL cancel = FALSE;
    OnBeforeNavigate2(url.c_str(), &cancel);
    // The handler's flag means stop while the view expects permission, hence the negation; an
    // untouched flag lets the navigation go ahead.
    return !cancel;
}
