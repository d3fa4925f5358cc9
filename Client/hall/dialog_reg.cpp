/*
 * Opens the registration page in a web popup, whose address carries a sign made from the machine
 * id, the partner id and the time.
 */
#include "dialog_reg.h"

#include "global_data.h"
#include "web_popup_pages.h"

IMPLEMENT_DYNAMIC(CDialogReg, CDialogWebPopup)

const DialogResource CDialogReg::kTemplate({IDD_REG, 600, 520, WS_POPUP, u"免费注册", {}});

CDialogReg::CDialogReg(CWnd* parent) : CDialogWebPopup(kTemplate, parent, WebPopupStyle{}) {}

CString CDialogReg::PageUrl()
{
    WebPopupValues values;
    // The time is taken at each call, so the sign is not fixed when the dialog is constructed.
    values.registerSign = RegisterSign(MakeRegisterRecord(static_cast<int>(g_GlobalData.MachineId),
                                                          g_GlobalData.GetPartnerId(), g_GlobalData.Now()));
    return WebPopupPageFor(WebPopupKind::Register, values).Url();
}
