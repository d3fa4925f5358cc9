/*
 * Hosts a sign-in page whose window size, view area and scrolling depend on the mode.
 * CreatePageView reads the mode while the page is being set up, so SetMode must come before the
 * window is created. The object deletes itself in PostNcDestroy and therefore has to be allocated
 * with new.
 */
#include "dialog_other_login.h"

IMPLEMENT_DYNAMIC(CDialogOtherLogin, CDialogWebPopup)

namespace {

constexpr int kWidth = 580;

WebPopupStyle OtherLoginStyle(int mode)
{
    WebPopupStyle style;
    style.timerMs = 0;
    // Mode 1 gives 610 x 438, every other value 580 x 638.
    style.fixedSize = mode == 1 ? CSize(kWidth + 30, 438) : CSize(kWidth, 638);
    return style;
}

} // namespace

const DialogResource CDialogOtherLogin::kTemplate({IDD_OTHER_LOGIN, kWidth, 638, WS_POPUP, u"QQ", {}});

CDialogOtherLogin::CDialogOtherLogin(CWnd* parent) : CDialogWebPopup(kTemplate, parent, OtherLoginStyle(0))
{
    m_bFrameIconCaption = false;
}

void CDialogOtherLogin::SetMode(int mode)
{
    m_nMode = mode;
    m_style = OtherLoginStyle(mode);
}

BOOL CDialogOtherLogin::CreatePageView()
{
    if (m_nMode == 1)
        m_pageView.SetNoScroll(1);
    return CDialogWebPopup::CreatePageView();
}

void CDialogOtherLogin::GetViewArea(RECT* rect)
{
    CRect client;
    GetClientRect(&client);
    *rect = CRect(client.left + 1, client.top + GetCaptionHeight() + 5, client.right - 1,
                  client.top + (m_nMode == 1 ? 405 : 605));
}

void CDialogOtherLogin::OnCancel()
{
    // SendMessage returns once the parent has handled it, so the parent hears of the closing while
    // this window still exists.
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_SIGNIN_POPUP_CLOSED, 0, 0);
    DestroyWindow();
}

void CDialogOtherLogin::PostNcDestroy()
{
    CDialogWebPopup::PostNcDestroy();
    // No member may be touched after this.
    delete this;
}
