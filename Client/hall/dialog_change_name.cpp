/*
 * Shows the profile or password page in a web popup and records the open dialog in a process-wide
 * pointer. The pointer is set before the base class's set-up runs and is cleared when the window
 * is destroyed.
 */
#include "dialog_change_name.h"

#include "web_popup_pages.h"

CDialogChangeName* CDialogChangeName::s_pOpen = nullptr;

IMPLEMENT_DYNAMIC(CDialogChangeName, CDialogWebPopup)

const DialogResource CDialogChangeName::kTemplate({IDD_CHANGE_NAME, 580, 484, WS_POPUP, u"个人资料", {}});

namespace {

// The size repeats the one in kTemplate, so change both together.
WebPopupStyle ChangeNameStyle()
{
    WebPopupStyle style;
    style.timerId = 1;
    style.timerMs = 5000;
    style.loadingFlag = true;
    style.fixedSize = {580, 484};
    return style;
}

} // namespace

BEGIN_MESSAGE_MAP(CDialogChangeName, CDialogWebPopup)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CDialogChangeName::CDialogChangeName(CWnd* parent, int mode)
    : CDialogWebPopup(kTemplate, parent, ChangeNameStyle()), m_nMode(mode)
{
}

CDialogChangeName::~CDialogChangeName()
{
    // Only its own entry is cleared: a dialog opened later may have replaced it.
    if (s_pOpen == this)
        s_pOpen = nullptr;
}

BOOL CDialogChangeName::OnInitDialog()
{
    s_pOpen = this;
    return CDialogWebPopup::OnInitDialog();
}

void CDialogChangeName::OnDestroy()
{
    if (s_pOpen == this)
        s_pOpen = nullptr;
    CDialogWebPopup::OnDestroy();
}

CString CDialogChangeName::PageUrl()
{
    WebPopupValues values;
    values.mode = m_nMode;
    return WebPopupPageFor(WebPopupKind::ChangeName, values).Url();
}
