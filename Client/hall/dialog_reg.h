// The registration page, with a sign that ties the visit to this client
// installation and the hour. The login dialog and the user panel open it.
#pragma once

#include "dialog_web_popup.h"

constexpr UINT IDD_REG = 304;

class CDialogReg : public CDialogWebPopup {
    DECLARE_DYNAMIC(CDialogReg)
public:
    static const DialogResource kTemplate;
    explicit CDialogReg(CWnd* parent = nullptr);

protected:
    CString PageUrl() override;
};
