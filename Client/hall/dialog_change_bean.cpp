#include "dialog_change_bean.h"

#include "web_popup_pages.h"

CDialogChangeBean* CDialogChangeBean::s_pOpen = nullptr;

IMPLEMENT_DYNAMIC(CDialogChangeBean, CDialogWebPopup)

const DialogResource CDialogChangeBean::kTemplate({IDD_CHANGE_BEAN, 580, 450, WS_POPUP, u"兑换金豆", {}});

CDialogChangeBean::CDialogChangeBean(CWnd* parent) : CDialogWebPopup(kTemplate, parent, WebPopupStyle{}) { s_pOpen = this; }

// The opener clears the pointer; a pointer left to a dialog that is gone
// would be followed by the next window that looks for it.
CDialogChangeBean::~CDialogChangeBean()
{
    if (s_pOpen == this)
        s_pOpen = nullptr;
}

CString CDialogChangeBean::PageUrl() { return WebPopupPageFor(WebPopupKind::ChangeBean, {}).Url(); }
