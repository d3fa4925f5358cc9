// The popup of the member's safe box page. The open one is kept in a process-wide pointer
// from its construction; the opener clears it after the dialog ends.
#pragma once

#include "dialog_web_popup.h"

constexpr UINT IDD_STORE_MONEY = 328;

class CDialogStoreMoney : public CDialogWebPopup {
    DECLARE_DYNAMIC(CDialogStoreMoney)
public:
    static const DialogResource kTemplate;
    explicit CDialogStoreMoney(CWnd* parent = nullptr);
    ~CDialogStoreMoney() override;
    static CDialogStoreMoney*& Open() { return s_pOpen; }

protected:
    CString PageUrl() override;

private:
    static CDialogStoreMoney* s_pOpen;
};
