/*
 * Shows the badge explanation page in a fixed-size web popup with its own loading page. Closing
 * goes through OnCancel, which leaves the window alive and posts a request to the owner.
 */
#include "dialog_icon_explain.h"

#include "web_popup_pages.h"

IMPLEMENT_DYNAMIC(CDialogIconExplain, CDialogWebPopup)

const DialogResource CDialogIconExplain::kTemplate({IDD_ICON_EXPLAIN, 500, 400, WS_POPUP, u"图标说明", {}});

namespace {

WebPopupStyle IconExplainStyle()
{
    WebPopupStyle style;
    style.loadingPage = u"Web\\loading.html";
    style.timerId = 1;
    style.timerMs = 5000;
    style.loadingFlag = true;
    style.fixedSize = {500, 400};
    return style;
}

} // namespace

CDialogIconExplain::CDialogIconExplain(CWnd* parent) : CDialogWebPopup(kTemplate, parent, IconExplainStyle()) {}

BOOL CDialogIconExplain::OnInitDialog()
{
    CDialogWebPopup::OnInitDialog();
    SetWindowText(GetTitleText());
    return TRUE;
}

CString CDialogIconExplain::PageUrl() { return WebPopupPageFor(WebPopupKind::IconExplain, {}).Url(); }

void CDialogIconExplain::GetViewArea(RECT* rect)
{
    // Top and bottom stay as the base class sets them; the sides are replaced by 3-pixel margins,
    // so a client 500 wide gives a view from 3 to 497.
    CDialogWebPopup::GetViewArea(rect);
    CRect client;
    GetClientRect(&client);
    rect->left = client.left + 3;
    rect->right = client.right - 3;
}

void CDialogIconExplain::OnCancel()
{
    if (m_pOwner)
        m_pOwner->PostMessage(WM_BAR_LAYOUT, 0, 0);
}
