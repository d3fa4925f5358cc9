// The popup of the gold-bean exchange page. The open one is kept in a process-wide pointer
// from its construction; the opener clears it after the dialog ends.
#pragma once

#include "dialog_web_popup.h"

constexpr UINT IDD_CHANGE_BEAN = 336;

class CDialogChangeBean : public CDialogWebPopup {
    DECLARE_DYNAMIC(CDialogChangeBean)
public:
    static const DialogResource kTemplate;
    explicit CDialogChangeBean(CWnd* parent = nullptr);
    ~CDialogChangeBean() override;
    static CDialogChangeBean*& Open() { return s_pOpen; }

protected:
    CString PageUrl() override;

private:
    static CDialogChangeBean* s_pOpen;
};
