// The member's profile page (mode 0) or password page (mode 1). While it
// is open it can be found through GetOpen, so that other windows can close
// it.
#pragma once

#include "dialog_web_popup.h"

constexpr UINT IDD_CHANGE_NAME = 301;

class CDialogChangeName : public CDialogWebPopup {
    DECLARE_DYNAMIC(CDialogChangeName)
public:
    static const DialogResource kTemplate;
    CDialogChangeName(CWnd* parent = nullptr, int mode = 0);
    ~CDialogChangeName() override;
    static CDialogChangeName* GetOpen() { return s_pOpen; }

protected:
    CString PageUrl() override;
    BOOL OnInitDialog() override;
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    int m_nMode;
    static CDialogChangeName* s_pOpen;
};
