// The about box of the update program, from its system menu.
#pragma once

#include "cdialog.h"

class CAboutDlg : public CDialog {
public:
    static constexpr const char16_t* kVersionText = u"update 1.0 版";
    static const DialogResource kTemplate;

    explicit CAboutDlg(CWnd* parent = nullptr);
    ~CAboutDlg() override;

protected:
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    HICON m_hIcon;
};
