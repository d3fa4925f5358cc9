#include "dialog_store_money.h"

#include "web_popup_pages.h"

CDialogStoreMoney* CDialogStoreMoney::s_pOpen = nullptr;

IMPLEMENT_DYNAMIC(CDialogStoreMoney, CDialogWebPopup)

const DialogResource CDialogStoreMoney::kTemplate({IDD_STORE_MONEY, 580, 450, WS_POPUP, u"保险箱", {}});

CDialogStoreMoney::CDialogStoreMoney(CWnd* parent) : CDialogWebPopup(kTemplate, parent, WebPopupStyle{}) { s_pOpen = this; }

// The opener clears the pointer; a pointer left to a dialog that is gone
// would be followed by the next window that looks for it.
CDialogStoreMoney::~CDialogStoreMoney()
{
    if (s_pOpen == this)
        s_pOpen = nullptr;
}

CString CDialogStoreMoney::PageUrl() { return WebPopupPageFor(WebPopupKind::StoreMoney, {}).Url(); }
